#pragma once

namespace cf {

class Effect;
class Info;
class Mark;
class ParticleSystem;
class Scene;
class TrailRenderer;
struct EffectValues;
struct ParticleValues;
struct TrailValues;

// The scene's feedback, built once and then tuned from the effects table: the one Effect with its
// bursts and sounds, and the looks that go with it elsewhere (the camera's kick, the marker's
// styles, the boss banner's time). Tuning again after a reload gives the running scene the new
// table without rebuilding what callers hold on to.
class EffectTemplates {
public:
    static Effect& Build(Scene& scene);
    // The Effect's bursts, music and camera kick.
    static void Tune(Effect& effect, const EffectValues& values);
    static void Tune(Mark& mark, const EffectValues& values);
    static void Tune(Info& info, const EffectValues& values);
    static void Tune(ParticleSystem& system, const ParticleValues& values);
    static void Tune(TrailRenderer& trail, const TrailValues& values);
};

}  // namespace cf
