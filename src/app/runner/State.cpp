#include "app/runner/State.h"

#include "engine/core/Scene.h"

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

}  // namespace

nlohmann::ordered_json State::Of(const Scene& scene) {
    nlohmann::ordered_json state = Clock(scene);
    return state;
}

}  // namespace cf
