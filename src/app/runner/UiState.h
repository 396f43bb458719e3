#pragma once

#include <nlohmann/json.hpp>

namespace cf {

class Scene;

// The state's `screens`, `labels` and `effects`: what the player sees of the UI and what the
// game's feedback did, read from the UI model and the feedback log.
class UiState {
public:
    // Every named canvas: whether it is shown.
    static nlohmann::ordered_json Screens(const Scene& scene);
    // Every named label's text, by screen then field ("info.moneyLabel" → info: {moneyLabel}).
    static nlohmann::ordered_json Labels(const Scene& scene);
    // sounds and bursts by name (every source and system in the scene listed, from 0), haptics
    // by kind.
    static nlohmann::ordered_json Effects(const Scene& scene);
};

}  // namespace cf
