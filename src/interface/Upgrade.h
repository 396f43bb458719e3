#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "interface/UpgradeType.h"

namespace cf {

class Button;
class Canvas;
class Player;
class Text;
class Transform;

// The screen that pauses play at every level-up of the player's creature and offers up to three
// upgrades drawn from those the creature can take right now, or money when there are none. It
// also owns how often each kind was taken in the current level, which the weapons read.
class Upgrade : public Component {
public:
    // Set in the scene.
    Canvas* canvas = nullptr;
    Transform* panel = nullptr;
    // One option button per kind, indexed by UpgradeType; its press calls Select(kind).
    std::array<Button*, upgradeTypeCount> buttons{};
    // Shown only when nothing can be offered; its press calls Cores().
    Button* cores = nullptr;
    Text* coresLabel = nullptr;
    // On each option card: the kind's level now and after the choice.
    std::array<Text*, upgradeTypeCount> levelLabels{};
    // How many times each kind was taken in the current level.
    std::array<int, upgradeTypeCount> levels{};

    // The money the money button gives.
    int coresAmount() const { return 50; }
    Player* player() const;

    int sword() const { return Level(UpgradeType::Sword); }
    int bow() const { return Level(UpgradeType::Bow); }
    int shield() const { return Level(UpgradeType::Shield); }
    int electro() const { return Level(UpgradeType::Electro); }
    int move() const { return Level(UpgradeType::Move); }
    int turn() const { return Level(UpgradeType::Turn); }
    int swordLength() const { return Level(UpgradeType::SwordLength); }
    int shieldWidth() const { return Level(UpgradeType::ShieldWidth); }
    int multiShot() const { return Level(UpgradeType::MultiShot); }
    int throughShot() const { return Level(UpgradeType::ThroughShot); }
    int multiShock() const { return Level(UpgradeType::MultiShock); }
    int cannon() const { return Level(UpgradeType::Cannon); }
    int explosionRadius() const { return Level(UpgradeType::ExplosionRadius); }

    void Awake() override;

    // Called by the creature's level-up once its level has been raised. A level reached while a
    // choice is on screen waits for its own choice, which opens as this one closes.
    void Show();
    // The buttons; only the first press of a showing counts.
    void Select(UpgradeType index);
    void Cores();
    void Hide();
    // Closes without the effects of a choice, and forgets the choices waiting: the creature died
    // or won.
    void Withdraw();
    // Closes at once, without animation or effects (a level's teardown).
    void ForceHide();
    // Whenever a level is left.
    void ResetLevels();
    void StartAvailalbes();
    void UpdateAvailables();

    // The kinds that may be offered at the next level-up, in order.
    const std::vector<UpgradeType>& available() const { return availables; }
    // The kinds whose buttons are shown, in button order.
    std::vector<UpgradeType> offered() const;

private:
    int Level(UpgradeType type) const { return levels[static_cast<int>(type)]; }
    UpgradeType GetUpgrade();
    void Add(UpgradeType type);
    void Remove(UpgradeType type);
    void Offer(UpgradeType type);
    void Open();
    void Closed();

    std::vector<UpgradeType> availables;
    // Level-ups still owed a choice.
    int queued = 0;
};

}  // namespace cf
