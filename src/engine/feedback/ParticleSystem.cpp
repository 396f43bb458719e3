/*
 * Emits bursts, moves and ages the live particles each frame, and works out their drawn colour and
 * size on demand. New particles go to the back and removals keep the order, so the front of the
 * list is the earliest emitted and the cap trims from there. Awake seeds the generator that Emit
 * and Direction draw from, so the order of the draws decides how a burst looks.
 */
#include "engine/feedback/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"

namespace cf {

void ParticleSystem::Awake() {
    generator.SetSeed(seed != 0 ? seed : random().Next());
}

void ParticleSystem::Update() {
    const float dt = time().deltaTime;
    if (dt <= 0.0f || live.empty()) return;
    // Clamped so a long frame cannot reverse the motion: drag 1 and dt 1.5 give 0, not -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& particle : live) {
        particle.age += dt;
        particle.velocity.y -= gravity * dt;
        particle.velocity *= keep;
        particle.position += particle.velocity * dt;
    }
    // Runs after the ageing, so the particles left have a life() below 1.
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(int count) {
    Emit(count, EmitParams{});
}

void ParticleSystem::Emit(int count, const EmitParams& params) {
    if (!isActiveAndEnabled() || count <= 0) return;
    // Once per call, whatever the count.
    scene().system<FeedbackLog>().CountBurst(recordName());
    const glm::vec3 origin = params.position.value_or(transform().position());
    // A negative maxParticles means no cap.
    if (maxParticles >= 0) {
        const size_t keep = static_cast<size_t>(maxParticles);
        const size_t burst = static_cast<size_t>(count);
        // Room for as many as the system keeps, at its first burst: a busy fight reaches that.
        if (live.capacity() == 0) live.reserve(std::max(keep, burst));
        // The oldest make way before the burst rather than after it, so a full list never grows
        // in the middle of a fight, whatever the size of the burst that finds it full.
        if (live.size() + burst > keep) {
            // With 490 live, a burst of 20 and a cap of 500, 10 go. A burst of 600 would ask for
            // 590, more than there are, so the min stops at 490.
            const size_t overflow = std::min(live.size(), live.size() + burst - keep);
            live.erase(live.begin(), live.begin() + static_cast<long>(overflow));
        }
    }
    for (int i = 0; i < count; ++i) {
        Particle particle;
        particle.position = origin;
        particle.velocity = Direction() * generator.Range(startSpeed.x, startSpeed.y);
        particle.startColor = params.startColor.value_or(startColor);
        particle.startSize = params.startSize.value_or(startSize);
        // The floor keeps life() from dividing by zero.
        particle.lifetime = std::max(generator.Range(startLifetime.x, startLifetime.y), 1e-3f);
        live.push_back(particle);
    }
    // Still over the cap only when the burst alone exceeds it: 600 against 500 loses its first
    // 100.
    if (maxParticles >= 0 && static_cast<int>(live.size()) > maxParticles)
        live.erase(live.begin(), live.end() - maxParticles);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& particle) const {
    glm::vec4 color = particle.startColor;
    if (fadeOut) color.w *= 1.0f - Maths::Clamp01(particle.life());
    return color;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float life = Maths::Clamp01(particle.life());
    // Growth 3 without shrink gives twice startSize at half life.
    return shrink ? particle.startSize * (1.0f - life)
                  : particle.startSize * (1.0f + (growth - 1.0f) * life);
}

std::string ParticleSystem::recordName() const {
    return name.empty() ? gameObject().name : name;
}

glm::vec3 ParticleSystem::Direction() {
    switch (shape) {
        case ParticleShape::Sphere:
            return generator.OnUnitSphere();
        case ParticleShape::Hemisphere: {
            glm::vec3 direction = generator.OnUnitSphere();
            // Folding the lower half upwards needs no second draw.
            direction.y = std::abs(direction.y);
            return direction;
        }
        case ParticleShape::Ring: {
            const float angle = generator.Range(0.0f, 2.0f * Maths::pi);
            return {std::cos(angle), 0.0f, std::sin(angle)};
        }
    }
    return generator.OnUnitSphere();
}

}  // namespace cf
