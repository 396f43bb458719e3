/*
 * Runs the cannon as a tween sequence that renews itself: Shoot builds one run, and the last
 * callback of that run calls Shoot again. The grenade field carries a loaded shot over between
 * runs, so a run without a target keeps it and the next one skips loading. Once fired, the grenade
 * comes back only through its onHide event, which returns it to the pool.
 */
#include "organs/Cannon.h"

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Pool.h"
#include "interface/Upgrade.h"
#include "organs/Grenade.h"

namespace cf {

namespace {

constexpr glm::vec3 loadPunch{0.1f, 0.1f, 0.1f};
// The squat before the shot.
constexpr glm::vec3 squat{1.2f, 1.2f, 0.8f};

}  // namespace

void Cannon::OnEnable() {
    // At rest after a level torn down mid-run, with a grenade cut short in its growth full size.
    if (model) model->transform().SetLocalScale(glm::vec3(1));
    if (grenade) grenade->transform().SetLocalScale(glm::vec3(1));
    Shoot();
}

void Cannon::OnDisable() {
    // The run's callbacks capture this, so it must end with the cannon.
    shooting.Kill();
}

void Cannon::Use(Creature* owner) {
    Organ::Use(owner);
    if (const Upgrade* levels = PlayerLevels(owner))
        explosionRadiusRate = levels->explosionRadius();
}

void Cannon::Shoot() {
    // At cooldown 2 a quarter is 0.5 s: loading takes 1 s, the squat and the recovery 0.5 s each.
    const float quarter = cooldown / 4;
    shooting = TweenManager::Of(scene()).NewSequence();
    shooting.SetTarget(*this);
    if (!model) {
        shooting.AppendInterval(quarter).AppendCallback([this] { Shoot(); });
        return;
    }
    Transform& body = model->transform();
    if (!grenade) {
        grenade = GetGrenade();
        if (grenade) {
            Transform& shell = grenade->transform();
            shell.SetLocalScale(glm::vec3(0));
            shooting.Append(Tweens::Scale(shell, 1.0f, 2 * quarter));
            shooting.Join(Tweens::PunchScale(body, loadPunch, 2 * quarter, 2, 1));
        }
    }
    // Chosen while the run is being built, so after loading and squat the choice is three quarters
    // old.
    Cell* target = FindTarget(transform());
    if (!target) {
        shooting.AppendInterval(quarter);
    } else {
        shooting.Append(Tweens::Scale(body, squat, quarter).SetEase(Ease::OutSine));
        shooting.AppendCallback([this, aim = Handle<Cell>(target)] {
            Cell* cell = aim.get();
            // By now the cell may be gone or the grenade unloaded; a grenade not fired stays for
            // the next run.
            if (!grenade || !IsTarget(cell)) return;
            grenade->Shoot(*cell);
            grenade = nullptr;
        });
        shooting.Append(Tweens::Scale(body, 1.0f, quarter).SetEase(Ease::OutBack));
    }
    shooting.AppendCallback([this] { Shoot(); });
}

void Cannon::Unload() {
    if (Grenade* loaded = grenade) {
        grenade = nullptr;
        OnGrenadeHide(loaded);
    }
}

Grenade* Cannon::GetGrenade() {
    Pool* pool = Pool::active();
    if (!pool || !parentPos) return nullptr;
    Grenade* shot = pool->Get<Grenade>("Grenade", parentPos);
    if (!shot) return nullptr;
    shot->transform().SetLocalPosition(glm::vec3(0));
    // Level 0 gives 1, level 1 about 1.33 and level 3 gives 2.
    shot->explosionRadius = static_cast<float>(explosionRadiusRate) / 3 + 1;
    shot->onHide.add(this, &Cannon::OnGrenadeHide);
    return shot;
}

void Cannon::OnGrenadeHide(Grenade* shot) {
    shot->onHide.remove(this, &Cannon::OnGrenadeHide);
    if (Pool* pool = Pool::active()) pool->Put(*shot);
}

}  // namespace cf
