/*
 * Scalar, vector and quaternion helpers built in layers: Repeat wraps angles for DeltaAngle and
 * EulerAngles, Clamp01 bounds the blends, and RotateTowards turns an angular step into a Slerp
 * fraction. Nothing is stored between calls; the smoothing functions keep their state in the
 * caller's velocity, which must be handed back on the next step. Several functions give a fixed
 * result for degenerate input, such as a zero vector or equal range ends.
 */
#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace cf {

float Maths::Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

float Maths::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Maths::InverseLerp(float a, float b, float value) {
    // Equal ends give 0 instead of dividing by zero. A reversed range works too: from 10 to 0, the
    // value 2.5 gives 0.75.
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float Maths::Repeat(float t, float length) {
    // floor wraps negatives upwards, so -30 over 360 gives 330. Rounding can still yield length
    // itself, which EulerAngles turns into 0.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Maths::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Maths::MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 Maths::MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
    glm::vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta / distance * maxDistance;
}

int Maths::RoundToInt(float x) {
    return static_cast<int>(std::nearbyint(x));
}

float Maths::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it. Going from 0 to 10 at rest, with smoothTime 1,
    // deltaTime 0.5 and no speed limit reached, x is 1, decay about 0.368, the result about 2.63
    // and the new velocity about 7.37.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the speed by moving the target nearer; originalTarget keeps the real one for the
    // overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

float Maths::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Restates the target along the shorter way round, so 350 to 10 aims at 370. The result is not
    // wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 Maths::SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    glm::vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float length = glm::length(change);
    // Shortens the whole vector rather than each axis, so the limit keeps the direction of travel.
    if (length > maxChange && length > 0.0f) change = change / length * maxChange;
    target = current - change;
    glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the target as seen from current.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : glm::vec3(0.0f);
    }
    return output;
}

float Maths::Magnitude(glm::vec3 v) {
    return glm::length(v);
}

glm::vec3 Maths::Normalized(glm::vec3 v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

float Maths::Angle(glm::vec3 from, glm::vec3 to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * rad2Deg;
}

float Maths::SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
    float angle = Angle(from, to);
    float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return angle * sign;
}

glm::vec3 Maths::ProjectOnPlane(glm::vec3 v, glm::vec3 normal) {
    float squared = glm::dot(normal, normal);
    if (squared < 1e-12f) return v;
    return v - normal * (glm::dot(v, normal) / squared);
}

glm::quat Maths::AngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(degrees * deg2Rad, Normalized(axis));
}

glm::quat Maths::Euler(glm::vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

glm::vec3 Maths::EulerAngles(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 degrees up or down, y and z turn about the same line, so z is set to 0 and
        // y takes up both: Euler(90, 50, 20) reads back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float degrees = Repeat(radians * rad2Deg, 360.0f);
        return degrees >= 360.0f ? 0.0f : degrees;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat Maths::LookRotation(glm::vec3 forward, glm::vec3 up) {
    glm::vec3 z = Normalized(forward);
    if (z == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 x = glm::cross(up, z);
    // up is zero or nearly parallel to forward, so a world axis well away from z stands in for it.
    if (glm::dot(x, x) < 1e-10f)
        x = glm::cross(glm::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Maths::Angle(glm::quat a, glm::quat b) {
    // q and -q are the same rotation, hence the abs. Turns below about 0.16 degrees count as 0,
    // which makes RotateTowards land exactly on its target.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * rad2Deg;
}

glm::quat Maths::Slerp(glm::quat a, glm::quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

glm::quat Maths::RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, the fraction is 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace cf
