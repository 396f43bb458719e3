/*
 * Turns game events into pulses, sounds and particle bursts, reading the player's settings anew on
 * each call. The public methods mostly combine a few private helpers: Vibro and PlaySpaced limit
 * the rate, Play checks the sound setting, and Burst moves a shared particle system before
 * emitting from it. The rate limits run on game time, and each stamp holds the moment that must
 * pass before the next play, not the moment of the last one.
 */
#include "organs/Effect.h"

#include <glm/common.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/Haptics.h"
#include "engine/feedback/ParticleSystem.h"
#include "flow/Data.h"
#include "interface/CameraKick.h"

namespace cf {

namespace {

Handle<Effect>& cached() {
    static Handle<Effect> effect;
    return effect;
}

// Particles per burst: kills are twice as big as hits.
constexpr int hitCount = 10;
constexpr int killCount = 20;

}  // namespace

Effect* Effect::active() {
    Handle<Effect>& effect = cached();
    Scene* scene = Scene::current();
    // Looks again when the cached effect is gone or belongs to another scene. With no current
    // scene, a cached effect that still exists is returned as it is.
    if (!effect || (scene && &effect->scene() != scene))
        effect = scene ? scene->FindObjectOfType<Effect>(true) : nullptr;
    return effect.get();
}

void Effect::Click() {
    Vibro(HapticImpact::Light);
    Play(clickSound);
}

void Effect::Money() {
    Vibro(HapticImpact::Light);
    PlaySpaced(moneySound, lastMoney, moneyTime);
}

void Effect::NoMoney() {
    Vibro(HapticImpact::Light);
    Play(noMoneySound);
}

void Effect::Damage(glm::vec3 point, glm::vec4 color, float size, HapticImpact impact) {
    Vibro(impact);
    // Hits borrow the kill system and differ by their smaller count.
    Burst(kill, point, hitCount, color, size);
}

void Effect::Kill(glm::vec3 point, glm::vec4 color, float size) {
    Vibro(HapticImpact::Light);
    Burst(kill, point, killCount, color, size);
    PlaySpaced(popSound, lastPop, popTime);
}

void Effect::ElectroHit(glm::vec3 point) {
    Burst(electroHit, point, hitCount);
}

void Effect::Explosion(glm::vec3 point) {
    for (ParticleSystem* part : {explosionFlash, explosion, explosionSmoke}) {
        if (!part) continue;
        // Only the flash is raised; the ring and the smoke start at the point itself.
        const glm::vec3 lift{0, part == explosionFlash ? flashLift : 0, 0};
        part->transform().SetPosition(point + lift);
        part->Play();
    }
}

void Effect::ArrowHit(glm::vec3 point) {
    Burst(arrowHit, point, hitCount);
}

void Effect::Hit() {
    PlaySpaced(hitSound, lastHit, hitTime);
}

void Effect::LevelUp() {
    Play(levelUpSound);
}

void Effect::BossArrival() {
    Vibro(HapticImpact::Medium);
    Play(bossSound);
}

void Effect::Win() {
    Play(confettiSound);
}

void Effect::Fail() {
    Vibro(HapticImpact::Medium);
    Play(failSound);
}

void Effect::Stack() {
    Play(stackSound);
}

void Effect::GrenadeKill() {
    if (!cameraKick) return;
    cameraKick->Kick();
    // Counted only when there is a camera kick to play.
    scene().system<FeedbackLog>().CountKick();
}

void Effect::Start() {
    UpdateMusic();
}

void Effect::UpdateMusic() {
    if (!music) return;
    if (Data::music())
        music->Play();
    else
        music->Stop();
}

void Effect::Vibro(HapticImpact type) {
    if (!Data::vibro()) return;
    // A device without haptics gets no pulse; headless runs report support, so pulses count.
    Haptics& haptics = scene().system<Haptics>();
    if (!haptics.supported()) return;
    const float now = time().time;
    // A pulse at 1.00 s blocks others up to and including 1.05 s. The first one wins whatever its
    // strength, so a Medium pulse right after a Light one is dropped.
    if (now <= lastVibro) return;
    haptics.Pulse(type);
    lastVibro = now + vibroTime;
}

void Effect::PlaySpaced(AudioSource* sound, float& stamp, float spacing) {
    // Checked before the stamp moves, so calls made while muted do not use up the spacing.
    if (!Data::sound()) return;
    const float now = time().time;
    if (now <= stamp) return;
    stamp = now + spacing;
    Play(sound);
}

void Effect::Play(AudioSource* sound) {
    if (Data::sound() && sound) sound->Play();
}

void Effect::Burst(ParticleSystem* system, glm::vec3 point, int count) {
    if (!system) return;
    system->transform().SetPosition(point);
    system->Emit(count);
}

void Effect::Burst(ParticleSystem* system, glm::vec3 point, int count, glm::vec4 color,
                   float size) {
    if (!system) return;
    // One system serves every burst of its kind, following them from place to place.
    system->transform().SetPosition(point);
    // A channel of 0.25 becomes 64/255, about 0.251, and one of 1.2 is cut to 1.
    ParticleSystem::EmitParams params;
    // The burst's colour goes through 8-bit channels, as the particle colours are stored.
    params.startColor = glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f) / 255.0f;
    params.startSize = size;
    system->Emit(count, params);
}

}  // namespace cf
