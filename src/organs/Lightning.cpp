#include "organs/Lightning.h"

#include <algorithm>

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "organs/Effect.h"
#include "organs/Flight.h"

namespace cf {

namespace {

// How far each turning point of a jump is thrown off the straight way.
constexpr float jag = 2;

}  // namespace

Lightning::Lightning() {
    // Made with the copy in the pool, so its first trip out costs no allocation: one owner
    // hears it hide.
    onHide.reserve(1);
}

void Lightning::OnTriggerEnter(Collider& other) {
    Cell* cell = other.gameObject().GetComponent<Cell>();
    if (!cell || cell->team == team) return;
    const glm::vec3 point = transform().position();
    cell->TakeDamage(damage, point);
    if (Effect* effect = Effect::active()) effect->ElectroHit(point);
}

void Lightning::Shoot(const Cell& target, float duration) {
    Transform& self = transform();
    Sequence jump = TweenManager::Of(scene()).NewSequence();
    jump.SetTarget(self);
    Flight::Launch(self);
    if (coll) coll->SetEnabled(true);
    SetTrail(true);
    --bounces;
    const glm::vec3 start = self.position();
    const glm::vec3 end = target.transform().position();
    const int legs = std::max(chains, 1);
    const float leg = duration / static_cast<float>(legs);
    for (int i = 1; i < legs; ++i) {
        const float along =
            std::clamp(static_cast<float>(i) / static_cast<float>(legs), 0.0f, 1.0f);
        const glm::vec3 point = start + (end - start) * along + jag * random().OnUnitSphere();
        jump.Append(Tweens::Move(self, point, leg));
    }
    jump.Append(Tweens::Move(self, end, leg));
    jump.AppendCallback([this] { Hide(); });
}

void Lightning::Hide() {
    if (coll) coll->SetEnabled(false);
    if (bounces >= 0) {
        // The electro starts the next jump from inside the call, which lights the trail again.
        SetTrail(false);
        onHide.raise(this);
        return;
    }
    const float fade = trail ? trail->time : 0;
    Tweens::Scale(transform(), 0.0f, fade).OnComplete([this] {
        SetTrail(false);
        transform().SetLocalScale(glm::vec3(1));
        if (bounces < 0) onHide.raise(this);
    });
}

void Lightning::SetTrail(bool on) {
    if (trail) trail->emitting = on;
}

}  // namespace cf
