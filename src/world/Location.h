#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

namespace cf {

class Core;
class Enemy;
class Mark;
class Player;
class Tile;
class Transform;

// The world of one level, created by Game from a location template for every build phase and
// destroyed with everything under it when the level is left. It spawns enemies on a circle around
// the player at a rate that grows with the player's level and the location index, fills the boss
// bar with the experience of every enemy its timer brings in and sends the boss when the bar is
// full. It keeps the live enemies and the cores on the ground, and keeps the nine ground tiles
// and far enemies around the player. Its object is the parent of every enemy, core and shot in
// flight, so destroying it removes them all.
class Location : public Component {
public:
    // Radius of the spawn circle around the player, and the boss's distance when it comes.
    float range = 30;
    // Spawn timer that one spawn consumes.
    float interval = 2;
    // Set on the template: the ordinary kinds, easiest first, each also a pool prefab.
    std::vector<Template> enemyPrefabs;
    // Set on the template: its isBoss is set.
    Template bossPrefab;
    // Primed when the location is created.
    float timer = 0;
    // Boss bar progress, always within 0 .. maxExperience.
    int experience = 0;
    // Enemies the player's creature has killed this try (the win's clean-up does not count).
    int kills = 0;
    // Live enemies made by TrySpawn in spawn order, the boss included. Plain pointers hold: an
    // enemy leaves the list before it goes back to the pool, and is destroyed only with the
    // location's object after Clear has emptied the list.
    std::vector<Enemy*> enemies;
    // Edge length of one ground tile.
    float tileSize = 60;
    // Set on the template: scenery that follows the player in jumps of 400 units.
    Transform* layers = nullptr;
    // Set on the template: the nine ground tiles.
    std::vector<Tile*> tiles;
    // Cores dropped and not yet collected, in drop order.
    std::vector<Core*> cores;

    void Awake() override;
    void Update() override;

    Player* player() const;
    // Enemies of the opening burst.
    int startCount() const;
    // The boss bar's full mark.
    int maxExperience() const;
    // The live-enemy limit of unforced spawns.
    int maxEnemies() const;
    // Spawn timer gained this frame; game time, so pausing and the game speed apply.
    float deltaTimer() const;
    // Enemies farther than this from the player are brought back.
    float maxRange() const { return factor * range; }
    // The distance by which a tile jumps.
    glm::vec2 step() const { return {3 * tileSize, 3 * tileSize}; }
    // The boss while it lives; none before it comes and after it dies.
    Enemy* boss() const { return currentBoss.get(); }

    // Places an enemy of the template's kind at position facing the player and prepares it.
    // Unless force is set, refused (none) while more than maxEnemies enemies live.
    Enemy* TrySpawn(const Template& prefab, glm::vec3 position, bool force);
    void DropCore(glm::vec3 position);
    // Every core on the ground flies to the player, without level-ups.
    void CollectCores();
    void KillEnemies();
    // Lets go of the enemies and cores and destroys the world with everything under it.
    void Destroy();
    // The tile nearest to point, ties to the earlier one; none without tiles.
    Tile* GetNearest(glm::vec3 point) const;
    // Repeating: re-lays the tiles around the player once it has left the centre tile.
    void MoveTiles();
    // Repeating: enemies too far from the player reappear on its other side.
    void MoveEnemies();

private:
    // The crowd the location allows, or has when forced past it, and one more.
    size_t CrowdRoom() const;
    // The creature's cells' kill lists have room for the crowd's watchers.
    void RoomForWatchers(Player& current) const;
    // Room for the crowd of CrowdRoom(), taken at a level's first spawn and again only when a
    // forced crowd outgrows it by a quarter: the watchers', the creature's targets, the cores'
    // list and stock, the tweens and the physics step's lists.
    void RoomForCrowd(Player* current);
    // The pool holds what a game played within the limits can have out at once.
    void ReserveStock();
    // The cores, tweens and physics lists a crowd of that size needs; the cores made for it.
    size_t ReserveFor(size_t crowd);
    // The most of the crowd that kind can make up: of the kinds open at any level, its share.
    double MostShare(const std::string& id) const;
    void Spawn();
    void Clear();
    void ArrangeTiles();
    void OnEnemyKill(Enemy* enemy);
    void OnBossKill(Enemy* enemy);
    void OnBossDamage(Enemy* enemy);
    void OnCoreHide(Core* core);
    void SetBoss(int value, int max) const;
    static Mark* BossMark();
    // A quarter turn of 0, 90, 180 or 270 degrees, drawn uniformly.
    void TurnRandomly(Transform& tile);

    Handle<Enemy> currentBoss;
    // The most of the crowd that watches every cell of the creature it sees: the archers' share.
    double sighted = 0;
    // Taken by ReserveStock from the kinds' templates: the crowd the location allows, the cores
    // that crowd and the boss leave, and the most cells an enemy of the table has.
    size_t allowedCrowd = 0;
    double allowedCores = 0;
    size_t enemyCells = 1;
    // The crowd the room was last taken for.
    size_t roomedCrowd = 0;
    glm::vec3 center{0.0f};
    float factor = 1.25f;
};

}  // namespace cf
