#include "organs/Shield.h"

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "interface/Upgrade.h"
#include "organs/Arrow.h"
#include "world/Enemy.h"

namespace cf {

namespace {

constexpr float widthStep = 0.2f;
// How far the model is pressed back by a push, along its local z.
constexpr float recoilDepth = -0.6f;
constexpr float useTime = 0.25f;

}  // namespace

void Shield::OnEnable() {
    // A level torn down mid-recoil stops the sequence that would have opened the shield again:
    // it comes back from the pool open and in place.
    if (coll) coll->SetEnabled(true);
    if (model) {
        Transform& plate = model->transform();
        const glm::vec3 at = plate.localPosition();
        plate.SetLocalPosition({at.x, at.y, 0});
    }
}

void Shield::Use(Creature* owner) {
    Organ::Use(owner);
    if (const Upgrade* levels = PlayerLevels(owner)) shieldWidth = levels->shieldWidth();
    if (model) Tweens::Scale(model->transform(), scale(), useTime).SetEase(Ease::OutBack);
}

void Shield::OnDamage(Collider& other) {
    if (Arrow* arrow = other.gameObject().GetComponent<Arrow>()) {
        arrow->Hide();
        return;
    }
    if (!other.gameObject().GetComponent<Cell>()) return;
    // Only an enemy's body is knocked away: a cell without one (scenery, the creature's own
    // body) is left alone and keeps the shield open.
    Rigidbody* body = other.attachedRigidbody();
    Enemy* enemy = body ? body->gameObject().GetComponent<Enemy>() : nullptr;
    if (!enemy) return;
    body->AddForce(transform().forward() * force);
    const float quarter = cooldown / 4;
    const glm::vec3 size = scale();
    if (coll) coll->SetEnabled(false);
    enemy->SetEnabled(false);
    Sequence recoil = TweenManager::Of(scene()).NewSequence();
    recoil.SetTarget(*this);
    if (model) {
        Transform& plate = model->transform();
        TweenManager::Of(scene()).Kill(&plate);
        plate.SetLocalScale(size);
        recoil.Append(Tweens::PunchScale(plate, {size.x / 2, size.y / 2, 0.5f}, quarter, 10, 1)
                          .SetEase(Ease::OutBack));
        recoil.Join(Tweens::LocalMove(plate, Axis::Z, recoilDepth, quarter).SetEase(Ease::OutBack));
        recoil.AppendInterval(quarter);
        recoil.Append(Tweens::LocalMove(plate, Axis::Z, 0, quarter).SetEase(Ease::Linear));
    } else {
        recoil.AppendInterval(3 * quarter);
    }
    recoil.AppendCallback([this, stunned = Handle<Enemy>(enemy)] {
        if (coll) coll->SetEnabled(true);
        if (Enemy* pushed = stunned.get()) pushed->SetEnabled(true);
    });
}

glm::vec3 Shield::scale() const {
    const float w = 1 + widthStep * static_cast<float>(shieldWidth);
    return {w, w, 1};
}

}  // namespace cf
