/*
 * Runs the level-up choice from pause to resume. Show opens the screen or queues the request; Open
 * refreshes the list of kinds, pauses the game and draws the cards. Select or Cores applies the
 * choice and calls Hide, whose shrink ends in Closed, and that opens the next queued choice or
 * resumes play. The component's enabled flag serves as the input lock, on only between the panel's
 * arrival and the first press, while the canvas's flag tells whether a showing is still in
 * progress.
 */
#include "interface/Upgrade.h"

#include <algorithm>
#include <string>

#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/Game.h"
#include "organs/Effect.h"
#include "services/Analytics.h"
#include "world/Info.h"
#include "world/L10n.h"

namespace cf {

namespace {

// The screen runs while the game is frozen, so both panel moves are on unscaled time.
constexpr float panelTime = 0.25f;
constexpr float pauseTime = 0.25f;
constexpr float unpauseTime = 0.5f;

// UpdateAvailables takes these kinds off the list while the creature's sides are empty; topKinds
// does the same for its tops.
constexpr UpgradeType sideKinds[] = {UpgradeType::Move,  UpgradeType::Turn,    UpgradeType::Shield,
                                     UpgradeType::Sword, UpgradeType::Electro, UpgradeType::Bow,
                                     UpgradeType::Cannon};
constexpr UpgradeType topKinds[] = {UpgradeType::SwordLength, UpgradeType::MultiShot,
                                    UpgradeType::ThroughShot, UpgradeType::MultiShock,
                                    UpgradeType::ShieldWidth, UpgradeType::ExplosionRadius};

void Click() {
    if (Effect* effect = Effect::active()) effect->Click();
}

void SetShown(Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void Upgrade::Awake() {
    if (canvas) canvas->SetEnabled(false);
    StartAvailalbes();
}

Player* Upgrade::player() const {
    Game* game = Game::active();
    return game ? game->player.get() : nullptr;
}

void Upgrade::Show() {
    const Player* body = player();
    Analytics::LevelUp(body ? body->level : 0);
    // Opening again over an open choice would lose it: a burst of cores within its opening gave
    // two levels for one choice.
    if (canvas && canvas->enabled()) {
        // Each Closed takes one off: two level-ups during one showing leave 2 here, and two more
        // screens follow before the game resumes.
        ++queued;
        return;
    }
    Open();
}

// Presses are ignored until the panel has finished growing, because Select and Cores return early
// while the component is disabled.
void Upgrade::Open() {
    SetEnabled(false);
    UpdateAvailables();
    if (Game* game = Game::active()) game->Pause(pauseTime, PauseHolder::Upgrade);

    if (canvas) canvas->SetEnabled(true);
    if (panel) {
        panel->SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(*panel, 1.0f, panelTime)
            .SetEase(Ease::OutBack)
            .SetUnscaled()
            .OnComplete([this] { SetEnabled(true); });
    }

    // Buttons keep their active state between showings, so the cards of the previous draw have to
    // be cleared first.
    for (Button* button : buttons)
        SetShown(button, false);
    if (availables.empty()) {
        if (coresLabel) coresLabel->SetText("<sprite=0>" + std::to_string(coresAmount()));
        SetShown(cores, true);
        return;
    }
    // Up to three distinct kinds. The first two drawn go to the end of the list, second before
    // first; the third stays where it was.
    SetShown(cores, false);
    const UpgradeType a = GetUpgrade();
    Offer(a);
    Remove(a);
    bool drewSecond = false;
    UpgradeType b = a;
    if (!availables.empty()) {
        b = GetUpgrade();
        drewSecond = true;
        Offer(b);
        Remove(b);
    }
    if (!availables.empty()) Offer(GetUpgrade());
    // The drawn kinds were taken out only to keep the cards distinct, and return here. From
    // {Sword, Electro, Bow, Cannon}, drawing Electro and then Sword leaves {Bow, Cannon} for the
    // third card, and the list ends as {Bow, Cannon, Sword, Electro}.
    if (drewSecond) availables.push_back(b);
    availables.push_back(a);
}

// Hide disables the component at once, so a second press during the shrink finds the lock closed
// and raises nothing.
void Upgrade::Select(UpgradeType index) {
    if (!enabled()) return;
    Click();
    ++levels[static_cast<int>(index)];
    // The level is raised first: the weapons the new organ makes re-read it see the new value.
    if (Player* body = player()) body->Upgrade(index, true);
    Hide();
}

void Upgrade::Cores() {
    if (!enabled()) return;
    Click();
    if (Game* game = Game::active(); game && game->info) game->info->AddMoney(coresAmount());
    Hide();
}

void Upgrade::Hide() {
    SetEnabled(false);
    if (!panel) return;
    Tweens::Scale(*panel, 0.0f, panelTime).SetEase(Ease::InBack).SetUnscaled().OnComplete([this] {
        Closed();
    });
}

void Upgrade::Closed() {
    // A waiting choice opens straight away, the game held still between the two.
    if (queued > 0) {
        --queued;
        Open();
        return;
    }
    // The canvas must be off before the LevelUp below: Show queues a request while it is on, and
    // no close would follow to take that request up. From level 1 with a start level of 3, this
    // path runs twice.
    if (canvas) canvas->SetEnabled(false);
    if (Game* game = Game::active()) game->Unpause(unpauseTime, PauseHolder::Upgrade);
    // The opening choices come one after another up to the start level.
    if (Player* body = player(); body && body->level < body->startLevel) body->LevelUp();
}

// Shrinks the panel like Hide, but its completion only switches the canvas off. Closed is not run,
// so neither a queued choice nor another starting level-up follows.
void Upgrade::Withdraw() {
    queued = 0;
    if (!canvas || !canvas->enabled()) return;
    SetEnabled(false);
    if (Game* game = Game::active()) game->Unpause(unpauseTime, PauseHolder::Upgrade);
    if (!panel) {
        canvas->SetEnabled(false);
        return;
    }
    // The opening's arrival would take presses again, a close under way would choose on.
    TweenManager::Of(scene()).Kill(panel);
    Tweens::Scale(*panel, 0.0f, panelTime).SetEase(Ease::InBack).SetUnscaled().OnComplete([this] {
        canvas->SetEnabled(false);
    });
}

void Upgrade::ForceHide() {
    queued = 0;
    SetEnabled(false);
    if (canvas) canvas->SetEnabled(false);
}

// Levels and list are reset together, since kinds such as MultiShot are listed only because of a
// level already taken.
void Upgrade::ResetLevels() {
    StartAvailalbes();
    levels.fill(0);
}

void Upgrade::StartAvailalbes() {
    availables = {UpgradeType::Sword, UpgradeType::Electro, UpgradeType::Bow, UpgradeType::Cannon};
}

// Brings the list in line with the creature's present state, and leaves it as it was when there is
// no creature. Add skips kinds already listed, so running this at each opening creates no
// duplicates. Weapons removed here come back only through StartAvailalbes.
void Upgrade::UpdateAvailables() {
    Player* body = player();
    if (!body) return;
    // Strictly above: at the start level itself the list is not yet widened.
    const bool aboveStart = body->level > body->startLevel;
    if (!body->sides.empty()) {
        if (aboveStart) {
            Add(UpgradeType::Shield);
            Add(UpgradeType::Move);
            Add(UpgradeType::Turn);
        }
    } else {
        for (UpgradeType kind : sideKinds)
            Remove(kind);
    }
    if (body->tops.empty()) {
        for (UpgradeType kind : topKinds)
            Remove(kind);
        return;
    }
    if (!aboveStart) return;
    // An enhancement joins once its base kind has been taken. A first Bow choice raises bow() to
    // 1, so the next opening can offer MultiShot and ThroughShot.
    if (sword() > 0) Add(UpgradeType::SwordLength);
    if (bow() > 0) {
        Add(UpgradeType::MultiShot);
        Add(UpgradeType::ThroughShot);
    }
    if (electro() > 0) Add(UpgradeType::MultiShock);
    if (shield() > 0) Add(UpgradeType::ShieldWidth);
    if (cannon() > 0) Add(UpgradeType::ExplosionRadius);
}

// The canvas is checked as well because closing leaves the card buttons active; without that
// check, the last draw would still be reported.
std::vector<UpgradeType> Upgrade::offered() const {
    std::vector<UpgradeType> shown;
    for (int t = 0; t < upgradeTypeCount; ++t)
        if (buttons[t] && canvas && canvas->enabled() && buttons[t]->gameObject().activeSelf())
            shown.push_back(static_cast<UpgradeType>(t));
    return shown;
}

// The list must not be empty; Open checks this before each draw.
UpgradeType Upgrade::GetUpgrade() {
    return availables[random().Range(0, static_cast<int>(availables.size()))];
}

// Keeping entries unique is what lets Remove stop after erasing a single match.
void Upgrade::Add(UpgradeType type) {
    if (std::find(availables.begin(), availables.end(), type) == availables.end())
        availables.push_back(type);
}

void Upgrade::Remove(UpgradeType type) {
    auto found = std::find(availables.begin(), availables.end(), type);
    if (found != availables.end()) availables.erase(found);
}

// Only displays the card; the level itself changes in Select. A kind not yet taken reads "Level 0
// → 1".
void Upgrade::Offer(UpgradeType type) {
    const int t = static_cast<int>(type);
    SetShown(buttons[t], true);
    if (Text* label = levelLabels[t])
        label->SetText(
            L10n::F("Level {0} → {1}", {std::to_string(levels[t]), std::to_string(levels[t] + 1)}));
}

}  // namespace cf
