#include "world/Location.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/Mark.h"
#include "organs/Bow.h"
#include "organs/Detect.h"
#include "organs/Effect.h"
#include "world/Core.h"
#include "world/Enemy.h"
#include "world/Info.h"
#include "world/Tile.h"

namespace cf {

namespace {

// Seconds between the repeating calls that keep the ground and far enemies around the player.
constexpr float moveTilesRate = 0.5f;
constexpr float moveEnemiesRate = 0.7f;
// The player's starting point stays clear: obstacles of the centre tile's first layer keep this
// far from its centre lines.
constexpr glm::vec2 centerOffset{8, 14};
// Scenery jumps to the player once it is this far away.
constexpr float layersRange = 400;
// Tweens a crowd runs beside its cores' flights: per enemy, and for the creature's weapons, its
// screens and the status bar.
constexpr size_t tweensPerEnemy = 1;
constexpr size_t tweensBesideCrowd = 256;
// The cores a crowd forced past the location's limit has out at once, per enemy of its room.
constexpr double coresPerForcedEnemy = 0.25;

// Widened: a hand-edited location index must not overflow on its way to a cap.
long long Index() {
    return Data::location();
}

template <class T>
void EraseFirst(std::vector<T*>& list, const T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

void Location::Awake() {
    ArrangeTiles();
    InvokeRepeating(&Location::MoveTiles, moveTilesRate, moveTilesRate);
    InvokeRepeating(&Location::MoveEnemies, moveEnemiesRate, moveEnemiesRate);
    timer = interval * static_cast<float>(startCount());
    ReserveStock();
}

void Location::Update() {
    timer += deltaTimer();
    if (timer > interval) {
        timer -= interval;
        Spawn();
    }
}

Player* Location::player() const {
    Game* game = Game::active();
    return game ? game->player.get() : nullptr;
}

int Location::startCount() const {
    return static_cast<int>(std::min(Index() + 20, 40LL));
}

int Location::maxExperience() const {
    return static_cast<int>(std::min(Index() * 25 + 150, 1000LL));
}

int Location::maxEnemies() const {
    if (Data::creative()) return 200;
    return static_cast<int>(std::min(Index() * 10 + 40, 150LL));
}

float Location::deltaTimer() const {
    const Player* current = player();
    const float level = current ? static_cast<float>(current->level) : 0.0f;
    return time().deltaTime * (static_cast<float>(Index()) * 0.25f + level);
}

void Location::Spawn() {
    Player* current = player();
    if (!current || enemyPrefabs.empty()) return;
    const int kinds = std::min(current->level / 4 + 1, static_cast<int>(enemyPrefabs.size()));
    const Template& prefab = enemyPrefabs[random().Range(0, kinds)];
    glm::vec3 direction = random().OnUnitSphere();
    direction.y = 0;
    direction = Maths::Normalized(direction);
    const glm::vec3 origin = current->transform().position();
    Enemy* enemy = TrySpawn(prefab, origin + range * direction, false);
    if (!enemy) return;

    experience = std::clamp(experience + enemy->experience(), 0, maxExperience());
    SetBoss(experience, maxExperience());
    if (experience != maxExperience()) return;

    SetEnabled(false);
    Enemy* boss = TrySpawn(bossPrefab, origin + range * glm::vec3(0, 0, 1), true);
    if (!boss) return;
    // After TrySpawn's OnEnemyKill: the boss drops its cores and goes back to the pool before
    // the level is won.
    boss->onKill.add(this, &Location::OnBossKill);
    boss->onDamage.add(this, &Location::OnBossDamage);
    currentBoss = boss;
    if (Mark* mark = BossMark()) mark->Show(&boss->transform(), MarkStyle::Boss);
    if (Effect* effect = Effect::active()) effect->BossArrival();
    Game* game = Game::active();
    if (game && game->info) game->info->ShowBossBanner();
}

Enemy* Location::TrySpawn(const Template& prefab, glm::vec3 position, bool force) {
    if (!force && static_cast<int>(enemies.size()) > maxEnemies()) return nullptr;
    Pool* pool = Pool::active();
    Enemy* enemy = pool ? pool->Get<Enemy>(prefab.id, &transform()) : nullptr;
    if (!enemy) return nullptr;
    Transform& place = enemy->transform();
    place.SetPosition(position);
    // A spawner's grow-in may have been cut short when the last level was torn down.
    place.SetLocalScale(glm::vec3(1));
    Player* current = player();
    if (current) place.SetForward(current->transform().position() - position);
    RoomForCrowd(current);
    enemy->onKill.add(this, &Location::OnEnemyKill);
    enemy->Prepare(current);
    enemies.push_back(enemy);
    return enemy;
}

size_t Location::CrowdRoom() const {
    return std::max(static_cast<size_t>(maxEnemies()), enemies.size()) + 1;
}

void Location::RoomForCrowd(Player* current) {
    const size_t crowd = CrowdRoom();
    if (current) RoomForWatchers(*current);
    if (crowd <= roomedCrowd) return;
    // Within the limits, the room the level's stock was made for; past them a quarter more than
    // the crowd has, so that a crowd forced up one spawn at a time takes its room in a few steps.
    const bool forced = crowd > allowedCrowd;
    roomedCrowd = forced ? crowd + crowd / 4 : allowedCrowd;
    // Room for the cores such a crowd leaves on the ground, taken as the watchers' room is.
    if (cores.capacity() < roomedCrowd) cores.reserve(2 * roomedCrowd);
    if (forced) {
        const size_t forcedCores = ReserveFor(roomedCrowd);
        // Once a second every core on the ground flies to the creature as its child: room for
        // all that the pool was made for, where CollectCores would grow it at each new peak.
        if (current)
            current->transform().ReserveChildren(current->transform().children().size() +
                                                 forcedCores + static_cast<size_t>(maxEnemies()));
    }
    // A crowd packs deeper round the creature the larger it is: any of its cells may stand in
    // the creature's reach.
    if (current)
        if (Detect* detect = current->gameObject().GetComponentInChildren<Detect>())
            detect->RoomFor(roomedCrowd * enemyCells);
}

void Location::ReserveStock() {
    Pool* pool = Pool::active();
    if (!pool) return;
    // Unforced spawns stop one past the limit.
    const int crowd = maxEnemies() + 1;
    std::map<std::string, int> copies;
    for (const Template& prefab : enemyPrefabs)
        copies.try_emplace(prefab.id, static_cast<int>(std::ceil(crowd * MostShare(prefab.id))));
    copies.try_emplace(bossPrefab.id, 1);
    std::map<std::string, int> shots;
    sighted = 0;
    for (const auto& [id, count] : copies) {
        pool->Reserve(id, count);
        // An archer's bow expects its arrows as it comes into play, and its sight watches the
        // creature's cells.
        if (const auto* sample = dynamic_cast<const Enemy*>(pool->Lying(id)))
            for (const Organ* organ : sample->organs)
                if (const auto* bow = dynamic_cast<const Bow*>(organ)) {
                    shots[bow->arrowPrefab.id] += count * bow->ArrowsHeld();
                    if (id != bossPrefab.id) sighted += MostShare(id);
                }
    }
    for (const auto& [id, count] : shots)
        pool->Reserve(id, count);
    // A full crowd dies at a win and leaves its cores and the boss's on the ground: as many as
    // the table's kinds are worth on average.
    double cores = 0;
    enemyCells = 1;
    for (const Template& prefab : enemyPrefabs)
        if (const auto* sample = dynamic_cast<const Enemy*>(pool->Lying(prefab.id))) {
            cores += crowd * sample->Worth() / static_cast<double>(enemyPrefabs.size());
            enemyCells = std::max(enemyCells, sample->cells.size());
        }
    if (const auto* boss = dynamic_cast<const Enemy*>(pool->Lying(bossPrefab.id)))
        cores += boss->Worth();
    allowedCrowd = static_cast<size_t>(crowd);
    allowedCores = cores;
    roomedCrowd = 0;
    ReserveFor(allowedCrowd);
}

size_t Location::ReserveFor(size_t crowd) {
    // Within the limits: what the whole allowed crowd and the boss leave at a win. A crowd forced
    // past them never dies at once: the cores it has out at a time are those its kills of the
    // last moments left before the creature gathered them, at most about 0.17 a head in a crowd
    // packed round the creature. Half as many again, and a room that is itself a quarter above
    // the crowd, leave a steady fight well short of running the pool dry.
    const bool forced = crowd > allowedCrowd;
    const size_t coreCount =
        std::max(static_cast<size_t>(std::ceil(allowedCores)),
                 forced ? static_cast<size_t>(std::ceil(coresPerForcedEnemy * crowd)) : 0);
    if (Pool* pool = Pool::active()) pool->Reserve("Core", static_cast<int>(coreCount));
    // Every core in play runs one tween at a time, and so does each enemy beside the breathing
    // its kind shares (at most about 0.8 a head, the rest idle); the creature's weapons and
    // screens come on top. Within the limits the tweens' own growth reaches that before steady
    // play, and making them ahead would hold memory a player's levels never use.
    if (forced) {
        TweenManager::Of(scene()).Reserve(coreCount + tweensPerEnemy * crowd + tweensBesideCrowd);
        // Bullet's blocks likewise: the cores on the ground and their pairs with the crowd, and
        // the crowd's own entries.
        scene().system<Physics>().ReserveBullet(coreCount, crowd, enemyCells);
    }
    // A collider for each enemy cell and core, each in a contact or an overlap at a time. Bullet
    // sees an enemy as one body: a crowd packed round the creature gives it at most about 0.7
    // pairs a body and core, and far fewer bodies pressed in its solver.
    scene().system<Physics>().Reserve(crowd * enemyCells + coreCount, crowd + coreCount);
    return coreCount;
}

double Location::MostShare(const std::string& id) const {
    // Spawn and the spawners draw evenly from the first few kinds of the table, and a new kind
    // joins as the level rises: the first kind alone makes the opening burst.
    double most = 0;
    int count = 0;
    for (size_t open = 1; open <= enemyPrefabs.size(); ++open) {
        count += enemyPrefabs[open - 1].id == id ? 1 : 0;
        most = std::max(most, static_cast<double>(count) / static_cast<double>(open));
    }
    return most;
}

void Location::RoomForWatchers(Player& current) const {
    // Every enemy watches the creature's first cell die, and an archer each cell it sees, as do
    // the creature and the detector on the other side: room for twice that many, taken at the
    // first spawn of a level and again only if a forced crowd outgrows it. The first cell is
    // another pooled cell in every level: one that was first before gives the crowd's room back,
    // or every cell of a growing body would come to hold it; a crowd that merely thins keeps it.
    const size_t crowd = CrowdRoom();
    const size_t seers = static_cast<size_t>(std::ceil(static_cast<double>(crowd) * sighted)) + 2;
    for (size_t i = 0; i < current.cells.size(); ++i) {
        Cell* cell = current.cells[i];
        if (!cell) continue;
        const size_t watchers = i == 0 ? crowd + seers : seers;
        if (cell->onKill.capacity() < watchers)
            cell->onKill.reserve(2 * watchers);
        else if (cell->onKill.capacity() > 4 * watchers)
            cell->onKill.fit(2 * watchers);
    }
}

void Location::OnEnemyKill(Enemy* enemy) {
    enemy->onKill.remove(this, &Location::OnEnemyKill);
    if (const Player* current = player(); current && !current->isWinner) ++kills;
    const glm::vec3 position = enemy->transform().position();
    for (int i = 0; i < enemy->experience(); ++i)
        DropCore(position);
    EraseFirst(enemies, enemy);
    if (Pool* pool = Pool::active()) pool->Put(*enemy);
}

void Location::OnBossDamage(Enemy* boss) {
    SetBoss(boss->health(), boss->maxHealth());
}

void Location::OnBossKill(Enemy* boss) {
    // The boss goes back to the pool: a later level's location must not hear its next death.
    boss->onKill.remove(this, &Location::OnBossKill);
    boss->onDamage.remove(this, &Location::OnBossDamage);
    currentBoss.reset();
    if (Mark* mark = BossMark()) mark->Hide();
    SetBoss(0, boss->maxHealth());
    if (Game* game = Game::active()) game->Win();
}

void Location::DropCore(glm::vec3 position) {
    Pool* pool = Pool::active();
    Core* core = pool ? pool->Get<Core>("Core", &transform()) : nullptr;
    if (!core) return;
    core->transform().SetPosition(position);
    core->onHide.add(this, &Location::OnCoreHide);
    core->Drop();
    cores.push_back(core);
}

void Location::OnCoreHide(Core* core) {
    core->onHide.remove(this, &Location::OnCoreHide);
    EraseFirst(cores, core);
    if (Pool* pool = Pool::active()) pool->Put(*core);
}

void Location::CollectCores() {
    Player* current = player();
    if (!current) return;
    // Every core flies in as a child of the creature: room for these and for what a crowd of the
    // location's size drops next.
    current->transform().ReserveChildren(current->transform().children().size() + cores.size() +
                                         static_cast<size_t>(maxEnemies()));
    while (!cores.empty()) {
        Core* core = cores.front();
        core->Collect(current, false, random().Range(0.0f, 1.0f));
        EraseFirst(cores, core);
    }
}

void Location::KillEnemies() {
    while (!enemies.empty()) {
        Enemy* enemy = enemies.front();
        enemy->Kill();
        EraseFirst(enemies, enemy);
    }
}

void Location::Destroy() {
    Clear();
    scene().Destroy(gameObject());
}

void Location::Clear() {
    while (!enemies.empty()) {
        Enemy* enemy = enemies.front();
        enemy->onKill.remove(this, &Location::OnEnemyKill);
        EraseFirst(enemies, enemy);
    }
    while (!cores.empty()) {
        Core* core = cores.front();
        core->onHide.remove(this, &Location::OnCoreHide);
        EraseFirst(cores, core);
    }
    experience = 0;
    SetBoss(0, maxExperience());
}

Mark* Location::BossMark() {
    Game* game = Game::active();
    return game && game->info ? game->info->bossMark : nullptr;
}

void Location::SetBoss(int value, int max) const {
    Game* game = Game::active();
    if (game && game->info) game->info->SetBoss(value, max);
}

void Location::ArrangeTiles() {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const size_t index = static_cast<size_t>(3 * i + j);
            if (index >= tiles.size() || !tiles[index]) continue;
            Transform& tile = tiles[index]->transform();
            tile.SetPosition(
                {tileSize * static_cast<float>(i - 1), 0, tileSize * static_cast<float>(j - 1)});
            TurnRandomly(tile);
            if (index == 4 && !tiles[index]->offsets.empty())
                tiles[index]->offsets[0] = centerOffset;
        }
    }
}

Tile* Location::GetNearest(glm::vec3 point) const {
    Tile* nearest = nullptr;
    float best = Maths::infinity;
    for (Tile* tile : tiles) {
        if (!tile) continue;
        const glm::vec3 offset = tile->transform().position() - point;
        const float distance = glm::dot(offset, offset);
        if (distance < best) {
            best = distance;
            nearest = tile;
        }
    }
    return nearest;
}

void Location::MoveTiles() {
    const Player* current = player();
    if (!current) return;
    const glm::vec3 position = current->transform().position();
    const glm::vec3 fromCenter = position - center;
    if (glm::dot(fromCenter, fromCenter) > tileSize * tileSize) {
        if (const Tile* nearest = GetNearest(position)) center = nearest->transform().position();
        auto shift = [this](float delta) {
            if (delta > 1.5f * tileSize) return -3 * tileSize;
            if (delta < -1.5f * tileSize) return 3 * tileSize;
            return 0.0f;
        };
        for (Tile* tile : tiles) {
            if (!tile) continue;
            Transform& place = tile->transform();
            const glm::vec3 at = place.position();
            const float shiftX = shift(at.x - center.x);
            const float shiftZ = shift(at.z - center.z);
            if (shiftX == 0 && shiftZ == 0) continue;
            place.SetPosition(at + glm::vec3(shiftX, 0, shiftZ));
            TurnRandomly(place);
        }
    }
    if (layers) {
        const glm::vec3 fromLayers = position - layers->position();
        if (glm::dot(fromLayers, fromLayers) > layersRange * layersRange)
            layers->SetPosition(position);
    }
}

void Location::MoveEnemies() {
    const Player* current = player();
    if (!current) return;
    const glm::vec3 position = current->transform().position();
    const float limit = maxRange();
    for (Enemy* enemy : enemies) {
        Transform& place = enemy->transform();
        const glm::vec3 toPlayer = position - place.position();
        if (glm::dot(toPlayer, toPlayer) <= limit * limit) continue;
        place.SetPosition(position + toPlayer / factor);
        place.SetForward(-toPlayer);
    }
}

void Location::TurnRandomly(Transform& tile) {
    tile.SetEulerAngles({0, 90.0f * static_cast<float>(random().Range(0, 4)), 0});
}

}  // namespace cf
