/*
 * Carries an arrow through one trip from the bow and back. Prepare resets it, Shoot frees it from
 * the bow and tweens it along a level line, and hits or the end of the range lead to Hide. The
 * collider's enabled state marks an arrow in flight, and onHide is raised only after the shrink,
 * when the arrow is ready for reuse.
 */
#include "organs/Arrow.h"

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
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

void Burst(glm::vec3 point) {
    if (Effect* effect = Effect::active()) effect->ArrowHit(point);
}

}  // namespace

Arrow::Arrow() {
    // Made with the copy in the pool, so its first trip out costs no allocation: one owner
    // hears it hide.
    onHide.reserve(1);
}

void Arrow::Awake() {
    SetTrail(false);
}

void Arrow::OnTriggerEnter(Collider& other) {
    Cell* cell = other.gameObject().GetComponent<Cell>();
    if (!cell || cell->team == team) return;
    const glm::vec3 point = transform().position();
    cell->TakeDamage(damage, point);
    Burst(point);
    // With through at 2, the arrow hurts three cells: two hits use up the passes and the third
    // stops it.
    if (through > 0) {
        --through;
        return;
    }
    TweenManager::Of(scene()).Kill(&transform());
    Hide();
}

void Arrow::Prepare(int passes) {
    through = passes;
    // Keeps the waiting arrow from hurting cells that touch the bow.
    if (coll) coll->SetEnabled(false);
    Transform& self = transform();
    self.SetLocalRotation(glm::quat(1, 0, 0, 0));
    self.SetLocalPosition(glm::vec3(0));
    self.SetLocalScale(glm::vec3(1));
}

void Arrow::Shoot(const Cell& target) {
    Transform& self = transform();
    glm::vec3 direction = target.transform().position() - self.position();
    // Dropping the height keeps the flight level, whatever the target's own height.
    direction.y = 0;
    direction = Maths::Normalized(direction);
    const glm::vec3 start = self.position();
    const glm::vec3 end = start + direction * range;
    // Off the bow's body before the volume switches on, so it never counts as part of it.
    Flight::Launch(self);
    if (coll) coll->SetEnabled(true);
    // Equal points give no direction to face, so the rotation is then left alone.
    if (end != start) self.LookAt(end);
    SetTrail(true);
    Tweens::Move(self, end, speed).SetSpeedBased().SetEase(Ease::Linear).OnComplete([this] {
        if (!inPool()) Hide();
    });
}

void Arrow::Hide() {
    Burst(transform().position());
    if (coll) {
        // Hide may be called again during the shrink; returning here keeps a second shrink, and a
        // second onHide, from starting.
        if (!coll->enabled()) return;
        coll->SetEnabled(false);
    }
    TweenManager::Of(scene()).Kill(&transform());
    // The shrink lasts as long as the trail's own time, so the trail can run out before the arrow
    // is handed back.
    const float fade = trail ? trail->time : 0;
    Tweens::Scale(transform(), 0.0f, fade).OnComplete([this] {
        // Trail and scale are restored before onHide, since its listener may put the arrow into
        // the pool at once.
        SetTrail(false);
        transform().SetLocalScale(glm::vec3(1));
        onHide.raise(this);
    });
}

void Arrow::SetTrail(bool on) {
    if (trail) trail->emitting = on;
}

}  // namespace cf
