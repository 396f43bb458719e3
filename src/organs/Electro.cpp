/*
 * Runs charging, aiming and release as a tween sequence that rebuilds itself, and steers the bolts
 * after they have left. Shoot launches the charged bolt and lets go of the field, so a new one can
 * charge while the old one still chains. From then on the bolt reports through onHide after each
 * jump, and OnLightningHide either launches it again or gives it back to the pool.
 */
#include "organs/Electro.h"

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Pool.h"
#include "interface/Upgrade.h"
#include "organs/Lightning.h"

namespace cf {

namespace {

// The charge: the electro hums with a growing bolt.
constexpr glm::vec3 chargePunch{0.25f, 0.25f, 0.25f};
constexpr glm::vec3 drawn{1.25f, 1.25f, 0.5f};
// A ready bolt sits this far in front of parentPos.
constexpr glm::vec3 boltOffset{0, 0, 0.35f};

}  // namespace

void Electro::OnEnable() {
    RestModel();
    Shoot();
}

void Electro::OnDisable() {
    shooting.Kill();
}

void Electro::Use(Creature* owner) {
    Organ::Use(owner);
    // A bolt already charged keeps the count it was given in GetLightning.
    if (const Upgrade* levels = PlayerLevels(owner)) maxBounces = levels->multiShock();
}

void Electro::Shoot() {
    const float quarter = cooldown / 4;
    shooting = TweenManager::Of(scene()).NewSequence();
    shooting.SetTarget(*this);
    if (!model) {
        shooting.AppendInterval(quarter).AppendCallback([this] { Shoot(); });
        return;
    }
    Transform& body = model->transform();
    if (!lightning) {
        lightning = GetLightning();
        if (lightning) shooting.Append(Tweens::PunchScale(body, chargePunch, 2 * quarter, 3, 1));
    }
    Cell* target = FindTarget(transform());
    if (!target) {
        shooting.AppendInterval(quarter);
    } else {
        shooting.Append(
            Tweens::LookAt(body, target->transform().position(), quarter).SetEase(Ease::OutSine));
        shooting.Join(Tweens::Scale(body, drawn, quarter).SetEase(Ease::OutSine));
        shooting.AppendCallback([this, quarter, aim = Handle<Cell>(target)] {
            Cell* cell = aim.get();
            // The bolt may have been unloaded or the cell lost during the turn; an unfired bolt
            // stays ready.
            if (!lightning || !IsTarget(cell)) return;
            lightning->Shoot(*cell, quarter);
            lightning = nullptr;
        });
        // The identity rotation turns the model back to face along its parent.
        shooting.Append(
            Tweens::LocalRotate(body, glm::quat(1, 0, 0, 0), quarter).SetEase(Ease::OutBack));
        shooting.Join(Tweens::Scale(body, glm::vec3(1), quarter).SetEase(Ease::OutBack));
    }
    shooting.AppendCallback([this] { Shoot(); });
}

void Electro::Unload() {
    if (Lightning* charged = lightning) {
        // Cleared first, so the release callback finds no bolt to fire.
        lightning = nullptr;
        GiveBack(charged);
    }
}

Lightning* Electro::GetLightning() {
    Pool* pool = Pool::active();
    if (!pool || !parentPos) return nullptr;
    Lightning* bolt = pool->Get<Lightning>("Lightning", parentPos);
    if (!bolt) return nullptr;
    // Each jump lowers this at its start: with 2 it goes 1, 0, -1, which makes three jumps.
    bolt->bounces = maxBounces;
    bolt->transform().SetLocalPosition(boltOffset);
    bolt->onHide.add(this, &Electro::OnLightningHide);
    return bolt;
}

void Electro::OnLightningHide(Lightning* bolt) {
    // Below zero the last jump is done. With jumps left but no cell found from where the bolt is,
    // it also goes back.
    if (bolt->bounces >= 0) {
        if (Cell* next = FindTarget(bolt->transform())) {
            bolt->Shoot(*next, cooldown / 4);
            return;
        }
    }
    GiveBack(bolt);
}

void Electro::GiveBack(Lightning* bolt) {
    // Pairs with the add in GetLightning; a pooled bolt left subscribed would still call this
    // electro on its next trip.
    bolt->onHide.remove(this, &Electro::OnLightningHide);
    if (Pool* pool = Pool::active()) pool->Put(*bolt);
}

}  // namespace cf
