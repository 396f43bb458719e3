#include "organs/Sword.h"

#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Game.h"
#include "interface/Upgrade.h"
#include "organs/Limb.h"

namespace cf {

namespace {

// Each length level makes the blade a fifth longer and reach a fifth further.
constexpr float lengthStep = 0.2f;
// Reach of a sword of length level 0, in world units.
constexpr float baseRange = 3;
// The thrust stretches the model along its forward axis by this much of its length, and back.
constexpr glm::vec3 thrust{0, 0, 1.5f};

}  // namespace

void Sword::OnEnable() {
    // A level torn down mid-sting stops the tweens wherever they were: the sword comes back from
    // the pool at rest, its blade's volume on and swinging.
    RestModel();
    if (coll) coll->SetEnabled(true);
    if (limb) limb->SetEnabled(true);
    Sting();
}

void Sword::Use(Creature* owner) {
    Organ::Use(owner);
    Game* game = Game::active();
    if (game && owner && game->player.get() == owner && game->upgrade)
        swordLength = game->upgrade->swordLength();
    range = baseRange * (1 + lengthStep * static_cast<float>(swordLength));
    if (!model) return;
    // A second growth takes over from wherever the first one has got to.
    growth.Kill();
    growth = Tweens::Scale(model->transform(), scale(), 0.25f).SetEase(Ease::OutBack);
}

void Sword::OnDamage(Collider& other) {
    Cell* cell = other.gameObject().GetComponent<Cell>();
    if (!cell) return;
    cell->TakeDamage(damage, cell->transform().position());
}

void Sword::Sting() {
    const float quarter = cooldown / 4;
    sting = TweenManager::Of(scene()).NewSequence();
    sting.SetTarget(*this);
    Cell* target = FindTarget(transform());
    if (!target || !model) {
        sting.AppendInterval(quarter);
    } else {
        Transform& blade = model->transform();
        sting.AppendCallback([this] {
            if (limb) limb->SetEnabled(false);
        });
        sting.Append(Tweens::LookAt(blade, target->transform().position(), quarter));
        // The thrust stretches the blade from its level's length and ends there: a growth still
        // running would leave the blade at whatever scale the thrust started from.
        sting.AppendCallback([this] { growth.Kill(true); });
        sting.Append(Tweens::PunchScale(blade, thrust, quarter, 1, 1).SetEase(Ease::Linear));
        sting.AppendCallback([this, quarter] {
            if (limb) limb->Activate(quarter);
        });
        sting.AppendCallback([this] {
            if (coll) coll->SetEnabled(false);
        });
        sting.AppendInterval(quarter);
        sting.AppendCallback([this] {
            if (coll) coll->SetEnabled(true);
        });
        sting.AppendInterval(quarter);
    }
    sting.AppendCallback([this] { Sting(); });
}

glm::vec3 Sword::scale() const {
    return glm::vec3(1 + lengthStep * static_cast<float>(swordLength));
}

}  // namespace cf
