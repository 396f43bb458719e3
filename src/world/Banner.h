#pragma once

#include <string>

#include "engine/core/Component.h"

namespace cf {

class Text;

// A line of text that pops in over the game and pops out again: the boss's arrival, the
// first-run hints. It animates itself on unscaled time, without tweens, so neither a pause nor a
// level's teardown (which stops every tween) can leave it half shown. While hidden its label is
// empty and its object scaled to nothing.
class Banner : public Component {
public:
    static constexpr float popTime = 0.3f;

    // Set in the scene. message is the English text, translated each time the banner shows.
    Text* label = nullptr;
    std::string message;

    void Awake() override;
    void Update() override;

    // For seconds of unscaled time, then away; 0 or less: until Hide.
    void Show(float seconds = 0);
    // Pops out; nothing when hidden or already leaving.
    void Hide();
    bool isShown() const { return shown; }

private:
    void Clear();

    bool shown = false;
    float shownAt = 0;
    float leaveAt = 0;  // 0: not set
};

}  // namespace cf
