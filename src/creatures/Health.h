#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace cf {

class CanvasGroup;
class Slider;
class Text;

// The player's shared health pool and its bar: a label, a bar that jumps to the new value and a
// slower one that follows after a pause, and a group that shows the bar fully after a hit and
// fades it back to faint when nothing happens. Its tweens run on game time.
class Health : public Component {
public:
    CanvasGroup* group = nullptr;
    Slider* sliderSlow = nullptr;
    Slider* slider = nullptr;
    // "{value}/{max}".
    Text* label = nullptr;
    // Always within 0 .. max.
    int value = 0;
    // One point per cell of the body.
    int max = 0;

    void OnDisable() override;

    // Full health of the given size, the bar shown faintly.
    void SetMax(int newMax);
    // Adds delta (negative for a hit), clamped to 0 .. max.
    void Change(int delta);

private:
    void UpdateLabel();
    Tween SlideTo(Slider& bar, float fraction, float duration);
    // Back to faint, after a pause.
    void Fade();
};

}  // namespace cf
