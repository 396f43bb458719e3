/*
 * Opens and closes the settings panel and passes each change on to the saved data, the running
 * game and analytics. Show pauses the game and grows the panel, and the end of that tween enables
 * the component. The enabled flag is the lock the handlers check first, so input during either
 * animation changes nothing. Hide drops the lock at once, but releases the pause only after the
 * panel has shrunk.
 */
#include "interface/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/View.h"
#include "organs/Effect.h"
#include "services/Analytics.h"

namespace cf {

namespace {

constexpr float pauseTime = 0.25f;
constexpr float unpauseTime = 0.5f;
constexpr float popTime = 0.25f;
constexpr float zoomTime = 0.5f;

// Switches the image's whole game object, so anything parented under it appears and disappears
// too.
void Mark(Image* image, bool on) {
    if (image) image->gameObject().SetActive(on);
}

// Analytics::Event takes a number here, so a switch is reported as 1 or 0.
float Flag(bool on) {
    return on ? 1.0f : 0.0f;
}

}  // namespace

void Settings::Awake() {
    if (canvas) canvas->SetEnabled(false);
}

void Settings::Show() {
    if (Game* game = Game::active()) game->Pause(pauseTime, PauseHolder::Settings);
    if (canvas) canvas->SetEnabled(true);
    ShowMarks();
    ShowSaved();
    // Reopening a panel that is already enabled locks its controls again until the new tween
    // completes.
    SetEnabled(false);
    if (!panel) return;
    // A close still under way must not shut the panel that opens now.
    TweenManager::Of(scene()).Kill(panel);
    panel->SetLocalScale(glm::vec3(0.0f));
    // Unscaled, because the game is already pausing and the panel must still open.
    Tweens::Scale(*panel, glm::vec3(1.0f), popTime)
        .SetEase(Ease::OutBack)
        .SetUnscaled()
        .OnComplete([this] { SetEnabled(true); });
}

void Settings::Hide() {
    if (!enabled()) return;
    Click();
    // Disabled before the tween starts, so a second press while the panel shrinks stops at the
    // check above.
    SetEnabled(false);
    if (!panel) return;
    Tweens::Scale(*panel, glm::vec3(0.0f), popTime)
        .SetEase(Ease::InBack)
        .SetUnscaled()
        .OnComplete([this] {
            if (Game* game = Game::active()) game->Unpause(unpauseTime, PauseHolder::Settings);
            if (canvas) canvas->SetEnabled(false);
        });
}

// Skips the click, the tween and the Unpause call that Hide makes.
void Settings::ForceHide() {
    if (canvas) canvas->SetEnabled(false);
}

void Settings::ToggleVibro() {
    if (!enabled()) return;
    // Before the change: switching vibration on is silent, switching it off gives a last pulse.
    Click();
    const bool on = !Data::vibro();
    Data::SetVibro(on);
    Mark(vibroOn, on);
    Analytics::Event("Settings", "Vibro", Flag(on));
}

void Settings::ToggleSound() {
    if (!enabled()) return;
    Click();
    const bool on = !Data::sound();
    Data::SetSound(on);
    Mark(soundOn, on);
    Analytics::Event("Settings", "Sound", Flag(on));
}

void Settings::ToggleMusic() {
    if (!enabled()) return;
    Click();
    const bool on = !Data::music();
    Data::SetMusic(on);
    Mark(musicOn, on);
    if (Effect* effect = Effect::active()) effect->UpdateMusic();
    Analytics::Event("Settings", "Music", Flag(on));
}

void Settings::Rate() {
    if (!enabled()) return;
    Click();
}

void Settings::ChangeZoom() {
    if (!enabled() || !zoom) {
        ShowSaved();
        return;
    }
    Click();
    // Rounds to a whole step: a slider at 1.6 saves 2.
    Data::SetZoom(Maths::RoundToInt(zoom->value()));
    if (View* view = View::active()) view->SetZoom(Data::zoom(), zoomTime);
    Analytics::Event("Settings", "Zoom", static_cast<float>(Data::zoom()));
}

void Settings::ChangeSpeed() {
    if (!enabled() || !speed) {
        ShowSaved();
        return;
    }
    Click();
    Data::SetSpeed(Maths::RoundToInt(speed->value()));
    // The panel keeps the game paused: the new speed arrives with the unpause that closes it.
    if (Game* game = Game::active()) game->SetSpeed(Data::speed());
    Analytics::Event("Settings", "Speed", static_cast<float>(Data::speed()));
}

void Settings::ShowMarks() {
    Mark(vibroOn, Data::vibro());
    Mark(soundOn, Data::sound());
    Mark(musicOn, Data::music());
}

void Settings::ShowSaved() {
    // Without notifying, since a notification would run ChangeZoom, which calls back here while
    // the component is disabled.
    if (zoom) zoom->SetValueWithoutNotify(static_cast<float>(Data::zoom()));
    if (speed) speed->SetValueWithoutNotify(static_cast<float>(Data::speed()));
}

void Settings::Click() {
    if (Effect* effect = Effect::active()) effect->Click();
}

}  // namespace cf
