#include "app/runner/State.h"

#include "engine/core/Scene.h"
#include "flow/Data.h"
#include "services/Analytics.h"
#include "services/AnalyticsRecorder.h"

namespace cf {

namespace {

nlohmann::ordered_json Clock(const Scene& scene) {
    nlohmann::ordered_json clock;
    clock["frame"] = scene.time.frameCount;
    clock["time"] = scene.time.time;
    clock["unscaledTime"] = scene.time.unscaledTime;
    clock["timeScale"] = scene.time.timeScale;
    return clock;
}

// Every saved key by name, as stored (booleans as 1 and 0), with the defaults of a first start.
nlohmann::ordered_json Saved() {
    struct Key {
        const char* name;
        int defaultValue;
    };
    static constexpr Key keys[] = {{"Size", 3},  {"Location", 0},   {"Money", 0},
                                   {"Speed", 0}, {"Zoom", 1},       {"Sound", 1},
                                   {"Vibro", 1}, {"Creative", 0},   {"Ads", 1},
                                   {"Time", 0},  {"RateShowed", 0}, {"Tutorial", 0}};
    nlohmann::ordered_json saved;
    for (const Key& key : keys)
        saved[key.name] = Data::Get(key.name, key.defaultValue);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (glm::vec3 p : Data::GetVectors("Points"))
        points.push_back({p.x, p.y, p.z});
    saved["Points"] = points;
    saved["Indices"] = Data::GetInts("Indices");
    return saved;
}

// Every event sent, in order; empty when the events go to a log instead of the recorder.
nlohmann::ordered_json SentEvents() {
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    if (auto* recorder = dynamic_cast<const AnalyticsRecorder*>(&Analytics::sink()))
        for (const auto& sent : recorder->events)
            events.push_back({{"id", sent.id}, {"value", sent.value}});
    return events;
}

}  // namespace

nlohmann::ordered_json State::Of(const Scene& scene) {
    nlohmann::ordered_json state = Clock(scene);
    state["saved"] = Saved();
    state["analytics"] = SentEvents();
    return state;
}

}  // namespace cf
