#include "app/runner/Session.h"

#include <chrono>

#include "app/runner/State.h"
#include "content/GameScene.h"
#include "engine/core/Device.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/store/SqliteStore.h"
#include "flow/Data.h"
#include "services/Analytics.h"
#include "services/AnalyticsLog.h"
#include "services/Cheats.h"
#include "services/LoggedRecorder.h"

namespace cf {

namespace {

// The page's state is what the browser test reads, as a headless run's is the scripts'.
#ifdef __EMSCRIPTEN__
constexpr bool keepsEventsInState = true;
#else
constexpr bool keepsEventsInState = false;
#endif

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

Session::Session(const Options& options) : launch(options) {
    // Headless runs without a data folder keep their saves in memory, so tests never share one.
    if (options.dataDir.empty())
        Data::Reset();
    else
        Data::Use(SqliteStore::OpenIn(options.dataDir));
    if (options.location) Data::SetLocation(*options.location);
    // Headless runs keep their events for the state dump; the data folder, where one is named,
    // holds the log as well.
    Analytics::Reset();
    if (!options.dataDir.empty()) {
        const std::string log = options.dataDir + "/analytics.jsonl";
        if (options.headless || keepsEventsInState)
            Analytics::Use(std::make_unique<LoggedRecorder>(log));
        else
            Analytics::Use(std::make_unique<AnalyticsLog>(log));
    }
    world = std::make_unique<Scene>(options.seed ? *options.seed : ClockSeed());
    // Before any content is built: canvases and cameras lay out for this screen.
    world->system<Input>().SetScreenSize(options.width, options.height);
    world->system<Device>().language = options.deviceLanguage;
    GameScene::Build(*world, options.lang);
    if (Cheats* cheats = world->FindObjectOfType<Cheats>(true)) cheats->debugBuild = options.debug;
}

Session::~Session() = default;

void Session::Step(float dt) {
    world->Frame(dt);
    ++stepped;
    if (afterStep) afterStep();
}

nlohmann::ordered_json Session::State() const {
    return cf::State::Of(*world);
}

}  // namespace cf
