#include "world/Core.h"

#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Game.h"
#include "world/Location.h"

namespace cf {

namespace {

// The hop out of a killed enemy: at most this far, this high, this long.
constexpr float dropDistance = 3;
constexpr float dropHeight = 2;
constexpr float dropTime = 0.25f;
// The flight ends this far above the player's origin, after this long.
constexpr glm::vec3 collectPoint{0, 1, 0};
constexpr float collectTime = 0.25f;
// The final shrink ends at this scale.
constexpr float hiddenScale = 0.5f;

}  // namespace

Core::Core() {
    // Made with the copy in the pool, so its first trip out costs no allocation: one owner
    // hears it hide.
    onHide.reserve(1);
}

void Core::Awake() {
    if (coll) coll->SetEnabled(false);
    SetTrail(false);
}

void Core::OnTriggerEnter(Collider& other) {
    if (Player* player = other.gameObject().GetComponentInParent<Player>())
        Collect(player, true, 0);
}

void Core::Drop() {
    collecting = false;
    hasPaid = false;
    SetTrail(true);
    Game* game = Game::active();
    if (game && game->location) transform().SetParent(&game->location->transform(), true);
    transform().SetLocalScale(glm::vec3(1));
    const glm::vec3 v = random().OnUnitSphere();
    const glm::vec3 at = transform().position();
    const glm::vec3 target{at.x + dropDistance * v.x, 0, at.z + dropDistance * v.z};
    Tweens::Jump(transform(), target, dropHeight, 1, dropTime).OnComplete([this] {
        if (coll) coll->SetEnabled(true);
    });
}

void Core::Collect(Player* player, bool levelUp, float delay) {
    if (!player || collecting) return;
    collecting = true;
    if (coll) coll->SetEnabled(false);
    // A core still hopping (the win sequence may collect it mid-air) stops where it is.
    TweenManager::Of(scene()).Kill(&transform());
    transform().SetParent(&player->transform(), true);
    // Held by the core, not the callback: a capture this size would cost an allocation per core.
    collector = player;
    collectLevelsUp = levelUp;
    Tweens::LocalMove(transform(), collectPoint, collectTime)
        .SetEase(Ease::InBack)
        .SetDelay(delay)
        .OnComplete([this] {
            hasPaid = true;
            if (Player* reached = collector.get())
                reached->AddExperience(experience, collectLevelsUp);
            Hide();
        });
}

void Core::Hide() {
    const float shrinkTime = trail ? trail->time : 0;
    Tweens::Scale(transform(), hiddenScale, shrinkTime).OnComplete([this] {
        SetTrail(false);
        transform().SetLocalScale(glm::vec3(1));
        onHide.raise(this);
    });
}

void Core::SetTrail(bool on) {
    if (!trail) return;
    // A reused core must not streak from where it last lay.
    trail->Clear();
    trail->SetEnabled(on);
}

}  // namespace cf
