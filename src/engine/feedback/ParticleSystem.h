#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace cf {

enum class ParticleShape {
    Sphere,      // every direction
    Hemisphere,  // every direction above the ground plane's horizon
    Ring,        // flat, outwards in the ground plane (the explosion's ring)
};

// Bursts of short-lived particles in world space: the system emits at its position and the
// particles fly on where the system moves afterwards. Emit calls are counted by the system's
// name (the field that holds it: "kill", "electroHit", ...) for the state's `effects`. Particles
// run on game time, so a pause freezes them. Each system draws its own random numbers from a
// generator seeded once from the scene's, so the game's sequence does not depend on how many
// particles a burst has.
class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 startColor{1.0f};
        float startSize = 0.0f;
        float age = 0.0f;
        float lifetime = 1.0f;

        float life() const { return age / lifetime; }  // 0 at birth, 1 at death
    };
    // What a burst may override of the system's own settings.
    struct EmitParams {
        std::optional<glm::vec3> position;  // world; default: the system's position
        std::optional<glm::vec4> startColor;
        std::optional<float> startSize;
    };

    std::string name;  // counted under this; empty: the object's name
    glm::vec4 startColor{1.0f};
    float startSize = 0.3f;               // world units across
    glm::vec2 startLifetime{0.4f, 0.8f};  // seconds, drawn between the two
    glm::vec2 startSpeed{2.0f, 5.0f};     // units per second, drawn between the two
    float gravity = 5.0f;                 // units per second² downwards
    float drag = 1.0f;                    // fraction of speed lost per second
    ParticleShape shape = ParticleShape::Sphere;
    bool fadeOut = true;     // alpha falls to 0 over the lifetime
    bool shrink = true;      // size falls to 0 over the lifetime
    float growth = 1.0f;     // without shrink: the size at the end of life, times startSize
    int burstCount = 20;     // what Play emits
    int maxParticles = 500;  // the oldest go first beyond this
    // Non-zero: the system's own seed, and the scene's sequence is left alone. A system that
    // only decorates (added after others) takes one, so the game, its tests and recorded
    // replays play on as before it came.
    uint64_t seed = 0;

    void Awake() override;
    void Update() override;

    // Nothing while the system is disabled or its object inactive.
    void Emit(int count);
    void Emit(int count, const EmitParams& params);
    // One burst of burstCount with the system's own settings.
    void Play() { Emit(burstCount); }
    void Clear() { live.clear(); }

    const std::vector<Particle>& particles() const { return live; }
    // A particle's colour and size as drawn now.
    glm::vec4 ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    std::string recordName() const;

private:
    glm::vec3 Direction();

    Random generator;
    std::vector<Particle> live;
};

}  // namespace cf
