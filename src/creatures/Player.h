#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "creatures/Creature.h"
#include "interface/UpgradeType.h"

namespace cf {

class Grid;
class Health;
class Info;
class ParticleSystem;
class PlayerCell;
class Transform;

// The player's creature. Its body is a set of player cells on a hexagonal grid in the horizontal
// plane of model, built cell by cell by the build mode, then linked and prepared for play. It
// keeps the free places where organs can go, steers by the stick, turns its model towards the
// steering direction, gains experience and levels, attaches the chosen organs, and bursts when
// its shared health runs out.
class Player : public Creature {
public:
    // Parent of every cell and organ; only it turns. Cell positions are local to it.
    Transform* model = nullptr;
    // Snaps the build mode's drawing to cells; hidden when play starts.
    Grid* grid = nullptr;
    // Points drawn farther than 1.25 × this from the creature are ignored by the build mode.
    float gridRadius = 4.5f;
    // Free places for organs: on top of cells and around them.
    std::vector<Transform*> tops;
    std::vector<Transform*> sides;

    // Played when an upgrade is attached.
    ParticleSystem* upgradeEffect = nullptr;
    // The bar and the shared health pool.
    Health* health = nullptr;
    // Towards the next level.
    int experience = 0;
    // 0 before play starts.
    int level = 0;
    // Level-ups up to this level are granted one after another at the start of play.
    int startLevel = 1;
    // Steering in world axes, y always 0, length 0 to 1.
    glm::vec3 direction{0};
    // While set, hits on the cells are ignored.
    bool immortal = false;
    // Blocks further level-ups once the level is won.
    bool isWinner = false;
    // This try, for the result screens: cores picked up, the money they paid, and the game time
    // at which play began (negative before).
    int coresTaken = 0;
    int moneyEarned = 0;
    float playStart = -1;

    // Experience needed to leave the current level: 4 at level 0, then 2 more per level.
    int maxExperience() const { return level * 2 + 4; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // Body (build phase). point is in model's local space.
    void AddCell(glm::vec3 point);
    // Removes the newest cell; does nothing on an empty body.
    void RemoveLast();
    // Cell i follows cell j from now on. A link that would leave the cells, link the first cell,
    // or close a loop is refused: the cells always hang as a tree from the first one.
    void ConnectCells(int i, int j);
    // Merges the side places, centres the body on the first cell and fills the health bar.
    void Prepare();
    void MergeSides();
    // Every cell and organ back to the pool, the places forgotten, level and experience to 0.
    void Clear();

    // Play phase.
    void Play();
    void AddExperience(int value, bool levelUp);
    void LevelUp();
    // Attaches one organ of the kind to a free place of its sort; without one, nothing happens.
    void Upgrade(UpgradeType type, bool hasEffect);
    void OnDamage(int damage);
    void Kill();
    void Destroy();

private:
    void AddPlaces(PlayerCell& cell);
    bool CheckSide(const Transform& side) const;
    Transform* BestSide(float forwardDot) const;
    void Turn();
    PlayerCell* CellAt(int index) const;
    static Info* StatusBar();

    glm::vec3 angles{0};
    float angle = 0;
    float targetAngle = 0;
    float angleVelocity = 0;
};

}  // namespace cf
