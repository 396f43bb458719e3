#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace cf {

// Vector and angle helpers in the conventions game code is written against: angles in degrees,
// +Z forward, +Y up, Euler angles applied Z, then X, then Y, reported in [0, 360).
class Maths {
public:
    static constexpr float pi = 3.14159265358979f;
    static constexpr float deg2Rad = pi / 180.0f;
    static constexpr float rad2Deg = 180.0f / pi;
    static constexpr float infinity = 1e30f;

    static float Clamp01(float x);
    static float Lerp(float a, float b, float t);  // t clamped to [0, 1]
    static float InverseLerp(float a, float b, float value);
    static float Repeat(float t, float length);
    static float DeltaAngle(float current, float target);  // in [-180, 180]
    static float MoveTowards(float current, float target, float maxDelta);
    static glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
    // Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(float x);

    // Critically damped smoothing towards target; velocity is the caller's running state.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    static glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                                float smoothTime, float maxSpeed, float deltaTime);

    static float Angle(glm::vec3 from, glm::vec3 to);  // unsigned, degrees
    static float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
    static glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 normal);
    static float Magnitude(glm::vec3 v);
    static glm::vec3 Normalized(glm::vec3 v);  // zero stays zero

    static glm::quat Euler(glm::vec3 degrees);
    static glm::vec3 EulerAngles(glm::quat q);
    static glm::quat AngleAxis(float degrees, glm::vec3 axis);
    // The rotation whose +Z faces forward with +Y as close to up as it can be; identity for zero.
    static glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
    static float Angle(glm::quat a, glm::quat b);
    static glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
    static glm::quat Slerp(glm::quat a, glm::quat b, float t);  // shortest arc, t clamped
};

}  // namespace cf
