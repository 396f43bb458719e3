#include "interface/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "flow/Game.h"
#include "organs/Effect.h"

namespace cf {

namespace {

constexpr float pauseTime = 0.25f;
constexpr float unpauseTime = 0.5f;
constexpr float popTime = 0.25f;

}  // namespace

void Settings::Awake() {
    if (canvas) canvas->SetEnabled(false);
}

void Settings::Show() {
    if (Game* game = Game::active()) game->Pause(pauseTime);
    if (canvas) canvas->SetEnabled(true);
    SetEnabled(false);
    if (!panel) return;
    panel->SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(*panel, glm::vec3(1.0f), popTime)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .OnComplete([this] { SetEnabled(true); });
}

void Settings::Hide() {
    if (!enabled()) return;
    if (Effect* effect = Effect::active()) effect->Click();
    SetEnabled(false);
    if (!panel) return;
    Tweens::Scale(*panel, glm::vec3(0.0f), popTime)
        .SetEase(Ease::InBack)
        .SetUnscaled()
        .OnComplete([this] {
            if (Game* game = Game::active()) game->Unpause(unpauseTime);
            if (canvas) canvas->SetEnabled(false);
        });
}

void Settings::ForceHide() {
    if (canvas) canvas->SetEnabled(false);
}

}  // namespace cf
