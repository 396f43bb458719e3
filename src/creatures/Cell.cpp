#include "creatures/Cell.h"

#include "engine/core/GameObject.h"

namespace cf {

namespace {

// How long a hit flashes the cell, in seconds of game time.
constexpr float glowTime = 0.15f;

}  // namespace

void Cell::OnDisable() {}

void Cell::Prepare() {
    health = maxHealth;
    transform().SetLocalScale({1, 1, 1 - deltaScale});
}

void Cell::TakeDamage(int damage, glm::vec3 point) {
    (void)point;
    if (health == 0) return;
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
    (void)value;
}

}  // namespace cf
