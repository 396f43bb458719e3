/*
 * Takes a grenade through flight, blast and shrinking, each stage started when the tween before it
 * completes. The collider stays on from Shoot until Hide, so the same trigger handler deals the
 * damage of both flight and blast. Trail, colours and scale are restored before the owner hears of
 * the end.
 */
#include "organs/Grenade.h"

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "organs/Effect.h"
#include "organs/Flight.h"

namespace cf {

namespace {

// Whatever the distance.
constexpr float flightTime = 1;
constexpr float blastTime = 0.25f;

}  // namespace

Grenade::Grenade() {
    // Made with the copy in the pool, so its first trip out costs no allocation: one owner
    // hears it hide.
    onHide.reserve(1);
}

void Grenade::OnTriggerEnter(Collider& other) {
    Cell* cell = other.gameObject().GetComponent<Cell>();
    if (!cell || cell->team == team) return;
    // Read before the damage, so that hitting a cell already dead does not count as another kill.
    const bool alive = cell->health > 0;
    cell->TakeDamage(damage, transform().position());
    if (alive && cell->health <= 0 && team == Team::Player)
        if (Effect* effect = Effect::active()) effect->GrenadeKill();
}

void Grenade::Shoot(const Cell& target) {
    Transform& self = transform();
    Flight::Launch(self);
    if (coll) coll->SetEnabled(true);
    SetTrail(true);
    // The landing point is read once here; a target that moves on is not followed.
    Tweens::Jump(self, target.transform().position(), static_cast<float>(jumpPower), 1, flightTime)
        .SetEase(Ease::Linear)
        .OnComplete([this] { Explode(); });
}

void Grenade::Explode() {
    if (Effect* effect = Effect::active()) effect->Explosion(transform().position());
    SetBurning(true);
    Tweens::PunchScale(transform(), glm::vec3(explosionRadius), blastTime, 1, 1).OnComplete([this] {
        Hide();
    });
}

void Grenade::Hide() {
    if (coll) coll->SetEnabled(false);
    // Shrinking lasts as long as the trail's own time, or no time without a trail.
    const float fade = trail ? trail->time : 0;
    Tweens::Scale(transform(), 0.0f, fade).OnComplete([this] {
        SetTrail(false);
        SetBurning(false);
        transform().SetLocalScale(glm::vec3(1));
        // Raised last, because the cannon puts the grenade into the pool from inside this call.
        onHide.raise(this);
    });
}

void Grenade::SetBurning(bool on) {
    if (meshes.empty()) gameObject().GetComponentsInChildren(meshes, true);
    for (MeshRenderer* mesh : meshes) {
        if (on) {
            mesh->SetColor("_Color", fireColor);
            mesh->SetFloat("_Glow", fireGlow);
        } else {
            mesh->ClearProperties();
        }
    }
}

void Grenade::SetTrail(bool on) {
    if (trail) trail->emitting = on;
}

}  // namespace cf
