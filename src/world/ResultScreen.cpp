/*
 * Shows the panel that ends a level, takes one press and hands on to the subclass. Show fills the
 * results in, lets the subclass announce itself, then grows the panel and after it the button; the
 * input gate opens when the panel reaches full size. Press goes through Hide, which shuts the gate
 * first, shrinks the panel, and at the end of that tween turns the canvas off and calls Closed.
 */
#include "world/ResultScreen.h"

#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/Game.h"
#include "organs/Effect.h"
#include "world/L10n.h"
#include "world/Location.h"

namespace cf {

namespace {

// Both pops run on unscaled time: the game stands still (time scale 0) after a loss.
constexpr float popTime = 0.25f;

}  // namespace

void ResultScreen::Awake() {
    if (canvas) canvas->SetEnabled(false);
}

std::string ResultScreen::ResultsLine() const {
    Game* game = Game::active();
    const Player* player = game ? game->player.get() : nullptr;
    if (!player) return "";
    const Location* location = game->location.get();
    // A negative playStart counts as no time played. 125 seconds give 125 / 60 = 2 and 125 % 60 =
    // 5, shown as 2:05.
    const int seconds =
        player->playStart < 0 ? 0 : Maths::RoundToInt(time().time - player->playStart);
    const std::string clock = std::to_string(seconds / 60) + (seconds % 60 < 10 ? ":0" : ":") +
                              std::to_string(seconds % 60);
    return L10n::F("Time {0}", {clock}) + "   " +
           L10n::F("Kills {0}", {std::to_string(location ? location->kills : 0)}) + "\n" +
           L10n::F("Cores {0}", {std::to_string(player->coresTaken)}) + "   <sprite=0>+" +
           std::to_string(player->moneyEarned);
}

void ResultScreen::Show() {
    SetEnabled(false);
    if (canvas) canvas->SetEnabled(true);
    if (results) results->SetText(ResultsLine());
    Announce();
    Transform* button = buttonTransform();
    // The button's own tween starts only after the panel's, so it must be shrunk now or it would
    // be seen before its turn.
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

// Plays no shrink and never calls Closed, so the game flow is not moved on from here.
void ResultScreen::ForceHide() {
    SetEnabled(false);
    if (canvas) canvas->SetEnabled(false);
}

}  // namespace cf
