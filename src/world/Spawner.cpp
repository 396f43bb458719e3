/*
 * Runs an endless spawn cycle as a chain of tween sequences: each lasts cooldown seconds, calls
 * SpawnEnemy, then calls Spawn to build the next. The first cycle waits on a timer, so disabling
 * has to cancel both the timer and the running sequence. The current location supplies the
 * templates and may refuse an enemy; the cycle goes on all the same.
 */
#include "world/Spawner.h"

#include <algorithm>

#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "organs/Effect.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {

namespace {

// A new enemy pops from half size to full in this long.
constexpr float growTime = 0.25f;
constexpr float startScale = 0.5f;

}  // namespace

void Spawner::OnEnable() {
    if (spawnPoint) spawnPoint->SetLocalScale(glm::vec3(0));
    Invoke(&Spawner::Spawn, delay);
}

void Spawner::OnDisable() {
    CancelInvoke(&Spawner::Spawn);
    spawning.Kill();
}

Player* Spawner::player() const {
    Game* game = Game::active();
    return game ? game->player.get() : nullptr;
}

Location* Spawner::location() const {
    Game* game = Game::active();
    return game ? game->location.get() : nullptr;
}

void Spawner::Spawn() {
    spawning = TweenManager::Of(scene()).NewSequence();
    spawning.SetTarget(*this);
    if (spawnPoint)
        spawning.Append(Tweens::Scale(*spawnPoint, 1.0f, cooldown).SetEase(Ease::InBounce));
    else
        spawning.AppendInterval(cooldown);
    // The enemy comes first because SpawnEnemy puts the marker back to zero, from where the next
    // cycle's tween grows it again.
    spawning.AppendCallback([this] { SpawnEnemy(); });
    spawning.AppendCallback([this] { Spawn(); });
}

void Spawner::SpawnEnemy() {
    Location* world = location();
    if (!world || world->enemyPrefabs.empty() || !spawnPoint) return;
    // One more kind joins every three locations, up to the length of the list: index 2 gives 2 / 3
    // + 1 = 1 kind, index 7 gives 3. Range leaves out its upper end, so the pick stays inside the
    // list.
    const long long byIndex = Data::location() / 3 + 1;
    const int kinds = static_cast<int>(
        std::min<long long>(byIndex, static_cast<long long>(world->enemyPrefabs.size())));
    const Template& prefab = world->enemyPrefabs[random().Range(0, kinds)];
    spawnPoint->SetLocalScale(glm::vec3(0));
    const glm::vec3 point = spawnPoint->position();
    Enemy* enemy = world->TrySpawn(prefab, point, false);
    if (!enemy) return;
    enemy->transform().SetLocalScale(glm::vec3(startScale));
    Tweens::Scale(enemy->transform(), 1.0f, growTime).SetEase(Ease::OutBack);
    // The burst falls back to white and size 1 when no cell is set.
    if (Effect* effect = Effect::active())
        effect->Damage(point, cell ? cell->killColor : glm::vec4(1), cell ? cell->killSize : 1,
                       HapticImpact::Light);
}

}  // namespace cf
