#include "world/ResultScreen.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "organs/Effect.h"

namespace cf {

namespace {

// Both pops run on unscaled time: the game stands still (time scale 0) after a loss.
constexpr float popTime = 0.25f;

}  // namespace

void ResultScreen::Awake() {
    if (canvas) canvas->SetEnabled(false);
}

void ResultScreen::Show() {
    SetEnabled(false);
    if (canvas) canvas->SetEnabled(true);
    Transform* button = buttonTransform();
    if (button) button->SetLocalScale(glm::vec3(0.0f));
    if (!panel) return;
    panel->SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(*panel, glm::vec3(1.0f), popTime)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .OnComplete([this, button] {
            // Presses count from here, while the button is still growing.
            if (button)
                Tweens::Scale(*button, glm::vec3(1.0f), popTime)
                    .SetEase(Ease::OutBack)
                    .SetUnscaled();
            SetEnabled(true);
        });
}

void ResultScreen::Press() {
    if (!enabled()) return;
    if (Effect* effect = Effect::active()) effect->Click();
    Hide();
}

void ResultScreen::Hide() {
    SetEnabled(false);
    if (!panel) return;
    Tweens::Scale(*panel, glm::vec3(0.0f), popTime)
        .SetEase(Ease::InBack)
        .SetUnscaled()
        .OnComplete([this] {
            if (canvas) canvas->SetEnabled(false);
            Closed();
        });
}

}  // namespace cf
