#pragma once

#include <string>

#include "engine/core/SceneSystem.h"

namespace cf {

// What the platform tells about the device the game runs on. The app fills it in before the
// scene's content is built; headless runs leave it empty.
class Device : public SceneSystem {
public:
    using SceneSystem::SceneSystem;

    // The user's preferred language as the system reports it: an ISO 639 code ("de"), perhaps
    // with a region or script ("pt_BR", "zh-Hant"); empty when unknown.
    std::string language;
};

}  // namespace cf
