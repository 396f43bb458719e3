/*
 * Creates the scene's Effect object with its particle systems and sounds, and copies the effects
 * table into it and into other feedback parts. The two steps are separate: Build sets names, clips
 * and seeds but no looks, so a Tune has to follow. The Tune overloads write into existing objects,
 * which lets them run again on a live scene, and the Effect overload passes its bursts on to the
 * ParticleSystem one. The camera kick is not made here and must be attached to the Effect before
 * tuning to get its values.
 */
#include "content/EffectTemplates.h"

#include <string>

#include "content/ContentTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "interface/CameraKick.h"
#include "interface/Mark.h"
#include "organs/Effect.h"
#include "world/Info.h"

namespace cf {

namespace {

ParticleSystem& Particles(Scene& scene, Transform& parent, const std::string& name) {
    GameObject& object = scene.CreateObject(name, &parent);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.name = name;
    return system;
}

// The name identifies the source and the clip names what it plays, so the two differ: "clickSound"
// plays "click".
AudioSource& Sound(Scene& scene, Transform& parent, const std::string& name,
                   const std::string& clip) {
    GameObject& object = scene.CreateObject(name, &parent);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.name = name;
    source.clip = clip;
    return source;
}

}  // namespace

// The builder ignores the parent it is given, so the Effect becomes a root object. It puts the
// component on that root, which is why the result is dereferenced without a test.
Effect& EffectTemplates::Build(Scene& scene) {
    Template effects{"Effect", 0, [](Scene& s, Transform*) -> GameObject& {
                         GameObject& root = s.CreateObject("Effect");
                         Effect& effect = root.AddComponent<Effect>();
                         Transform& at = root.transform();
                         effect.kill = &Particles(s, at, "kill");
                         effect.electroHit = &Particles(s, at, "electroHit");
                         effect.explosionFlash = &Particles(s, at, "explosionFlash");
                         effect.explosion = &Particles(s, at, "explosion");
                         effect.explosionSmoke = &Particles(s, at, "explosionSmoke");
                         effect.arrowHit = &Particles(s, at, "arrowHit");
                         // The flash and the smoke only decorate: their own seeds leave the
                         // scene's random sequence, and with it every replay, as it was before
                         // they came.
                         effect.explosionFlash->seed = 0xF1A5;
                         effect.explosionSmoke->seed = 0x5307E;

                         effect.clickSound = &Sound(s, at, "clickSound", "click");
                         effect.moneySound = &Sound(s, at, "moneySound", "money");
                         effect.noMoneySound = &Sound(s, at, "noMoneySound", "noMoney");
                         effect.failSound = &Sound(s, at, "failSound", "fail");
                         effect.confettiSound = &Sound(s, at, "confettiSound", "confetti");
                         effect.stackSound = &Sound(s, at, "stackSound", "stack");
                         effect.popSound = &Sound(s, at, "popSound", "pop");
                         effect.hitSound = &Sound(s, at, "hitSound", "hit");
                         effect.levelUpSound = &Sound(s, at, "levelUpSound", "levelUp");
                         effect.bossSound = &Sound(s, at, "bossSound", "boss");
                         effect.music = &Sound(s, at, "music", "music");
                         // Music is the one source here that repeats. Nothing in the build starts
                         // it.
                         effect.music->loop = true;
                         return root;
                     }};
    return *scene.Instantiate<Effect>(effects);
}

void EffectTemplates::Tune(Effect& effect, const EffectValues& values) {
    // Pairs each burst with its table entry; the names don't all match, as explosion takes its
    // look from ring. A burst added to Build needs a row here too, or it keeps its default look.
    const std::pair<ParticleSystem*, const ParticleValues*> systems[] = {
        {effect.kill, &values.kill},
        {effect.electroHit, &values.electroHit},
        {effect.explosionFlash, &values.flash},
        {effect.explosion, &values.ring},
        {effect.explosionSmoke, &values.smoke},
        {effect.arrowHit, &values.arrowHit},
    };
    // A missing system is skipped. Dereferencing both halves of the pair selects the overload for
    // a single ParticleSystem.
    for (const auto& [system, look] : systems)
        if (system) Tune(*system, *look);
    effect.flashLift = values.flashLift;
    // The comparison keeps a reload from disturbing the music: with the same volume the loop plays
    // on, while a change from 0.4 to 0.6 stops and restarts it.
    if (effect.music && effect.music->volume != values.musicVolume) {
        effect.music->volume = values.musicVolume;
        // The loop's voice takes its volume when it starts: a running one starts again.
        if (effect.music->isPlaying()) {
            effect.music->Stop();
            effect.music->Play();
        }
    }
    // Null when the camera has no kick component; the rest of the tuning still applies.
    if (effect.cameraKick) {
        effect.cameraKick->duration = values.kickDuration;
        effect.cameraKick->strength = values.kickStrength;
    }
}

void EffectTemplates::Tune(Mark& mark, const EffectValues& values) {
    mark.guideColor = values.guideMarker;
    mark.bossColor = values.bossMarker;
    // Show tints the arrow by style; until then it is the guide's.
    if (mark.arrowImage) mark.arrowImage->color = values.guideMarker;
    // Coloured whether or not it is showing, so it has the right look once it is enabled.
    if (mark.badge) mark.badge->color = values.bossBadge;
}

void EffectTemplates::Tune(Info& info, const EffectValues& values) {
    info.bossBannerTime = values.bossBannerTime;
}

void EffectTemplates::Tune(ParticleSystem& system, const ParticleValues& values) {
    // With perBurst set, the table's colour and size are ignored and the system keeps its current
    // ones, which leaves them to whoever fires the burst.
    if (!values.perBurst) {
        system.startColor = values.color;
        system.startSize = values.size;
    }
    system.startLifetime = values.lifetime;
    system.startSpeed = values.speed;
    system.gravity = values.gravity;
    system.drag = values.drag;
    system.shape = values.shape;
    system.shrink = values.shrink;
    system.growth = values.growth;
    // Zero means "leave as it is", not "no particles": a system tuned to 12 and then tuned again
    // with 0 still has 12.
    if (values.burst > 0) system.burstCount = values.burst;
}

// The trail narrows to nothing at its far end, whatever its starting width.
void EffectTemplates::Tune(TrailRenderer& trail, const TrailValues& values) {
    trail.time = values.time;
    trail.startWidth = values.width;
    trail.endWidth = 0;
    trail.startColor = values.color;
    // The end keeps the start's red, green and blue and drops just the alpha, so the tail fades
    // out without shifting in hue.
    trail.endColor = {values.color.x, values.color.y, values.color.z, 0};
    trail.minVertexDistance = values.spacing;
}

}  // namespace cf
