#include "creatures/Cell.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "organs/Effect.h"

namespace cf {

namespace {

// How long a hit flashes the cell, in seconds of game time.
constexpr float glowTime = 0.15f;
// One breath in or out, in seconds of game time; each cell starts up to a second late.
constexpr float breathTime = 0.5f;
constexpr float breathDelayMax = 1.0f;
// Who hears a cell die: its own creature and the detector of the other side that has it in reach.
constexpr size_t killWatchers = 2;

}  // namespace

Cell::Cell() {
    // Made with the cell, so being seen or hit for the first time in a fight costs no allocation;
    // only its creature hears it hit.
    onKill.reserve(killWatchers);
    onDamage.reserve(1);
}

void Cell::OnDisable() {
    // Teardown may come after the tweens are gone; a scene that never tweened has none to stop.
    if (auto* tweens = scene().findSystem<TweenManager>()) tweens->Kill(&transform());
}

void Cell::Prepare() {
    health = maxHealth;
    // The flash's property exists from the start: the first hit then allocates nothing.
    SetGlow(0);
    transform().SetLocalScale({1, 1, 1 - deltaScale});
    if (deltaScale > std::numeric_limits<float>::denorm_min()) {
        // Every enemy cell breathes: a crowd's thousands of breaths go in one pass.
        Tweens::ScaleLoop(transform(), {1, 1, 1 + deltaScale}, breathTime, Ease::InOutSine,
                          LoopType::Yoyo, random().Range(0.0f, breathDelayMax));
    }
}

void Cell::TakeDamage(int damage, glm::vec3 point) {
    if (health == 0) return;
    if (Effect* effect = Effect::active())
        effect->Damage(point, killColor, killSize, HapticImpact::Light);
    onDamage.raise(damage);
    health -= damage;
    if (health < 0) health = 0;
    if (health == 0)
        Kill();
    else
        GlowOn();
}

void Cell::Kill() {
    health = 0;
    if (Effect* effect = Effect::active())
        effect->Kill(transform().position(), killColor, killSize);
    onKill.raise(this);
}

void Cell::GlowOn() {
    CancelInvoke(&Cell::GlowOff);
    SetGlow(1);
    Invoke(&Cell::GlowOff, glowTime);
}

void Cell::GlowOff() {
    SetGlow(0);
}

void Cell::SetGlow(float value) {
    // Only "_Glow" changes, so a colour set on the same renderer survives the flash.
    for (MeshRenderer* model : models)
        if (model) model->SetFloat("_Glow", value);
}

}  // namespace cf
