#include "organs/EnemyBow.h"

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "organs/Arrow.h"

namespace cf {

namespace {

// The bow's pulse as it looses.
constexpr glm::vec3 shotPunch{0.25f, 0.25f, 0.25f};

}  // namespace

void EnemyBow::Shoot() {
    const float quarter = cooldown / 4;
    shooting = TweenManager::Of(scene()).NewSequence();
    shooting.SetTarget(*this);
    Cell* target = armed() ? FindTarget(transform()) : nullptr;
    if (!target) {
        shooting.AppendInterval(quarter);
    } else {
        Transform& body = model->transform();
        if (!arrow) {
            arrow = GetArrow();
            body.SetLocalScale(glm::vec3(0));
            shooting.Append(Tweens::Scale(body, 1.0f, 2 * quarter));
        }
        shooting.Append(Tweens::PunchScale(body, shotPunch, quarter, 1, 1));
        // The aim is held by the bow, not the callback: a capture this size would cost an
        // allocation per shot, and a bow has one shot under way at a time.
        aim = target;
        shooting.AppendCallback([this] {
            Cell* cell = aim.get();
            if (!arrow || !IsTarget(cell)) return;
            arrow->Shoot(*cell);
            arrow = nullptr;
        });
        shooting.Append(Tweens::Scale(body, 1.0f, quarter).SetEase(Ease::OutBack));
    }
    shooting.AppendCallback([this] { Shoot(); });
}

}  // namespace cf
