#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Vibration.h"

namespace cf {

// How a rotation tween turns. Fast: each Euler axis the short way round (at most 180 degrees).
// Beyond360: the raw difference of the angles, so 0 -> 720 turns twice. Quaternion: the shortest
// arc between the two orientations, carried past either end where the ease leaves [0, 1].
enum class RotateMode : uint8_t { Fast, Beyond360, Quaternion };

// Which components a vector tween owns; the others are left to other writers.
enum class Axis : uint8_t { X = 1, Y = 2, Z = 4, All = 7 };

// What one tween animates, through getters and setters: every property tween (transforms, floats,
// UI values, the time scale) is one of these kinds. The start value is read by Capture when the
// tween starts up, never at creation.
class TweenValue {
public:
    enum class Kind : uint8_t { Float, Vector, Euler, Quaternion, Vibration, Path, Jump };

    // Reads the start, resolves a relative end and the change; look-at, path and jump bases too.
    void Capture(bool relative);
    // The distance a speed-based tween covers: units, degrees, or the path's length.
    float Distance() const;
    // Writes the value at fraction x in [0, 1] of one cycle of length duration.
    void Write(float x, Ease ease, float duration);
    // Drops captured callables and waypoints; keeps buffers for the next tween in this slot.
    void Reset();

    // What a write reads first, so it shares cache lines with the tween's clock.
    Kind kind = Kind::Float;
    RotateMode rotateMode = RotateMode::Fast;
    uint8_t axes = static_cast<uint8_t>(Axis::All);
    bool additive = false;     // adds the change in offset each write instead of owning the value
    bool fixedStart = false;   // a virtual float: start was given at creation
    bool writesEuler = false;  // a vibration of Euler angles rather than of a vector
    bool lookAt = false;       // an Euler tween whose end faces lookPoint from where it starts
    glm::vec3 start{0.0f};
    glm::vec3 change{0.0f};
    std::function<void(float)> setFloat;
    std::function<void(glm::vec3)> setVector;
    std::function<void(glm::quat)> setRotation;

    std::function<float()> getFloat;
    std::function<glm::vec3()> getVector;
    std::function<glm::quat()> getRotation;
    glm::vec3 end{0.0f};  // end value, or the offset of a relative tween; Euler angles in degrees
    glm::quat startRotation{1, 0, 0, 0};
    glm::quat endRotation{1, 0, 0, 0};
    glm::vec3 lookPoint{0.0f};
    float jumpHeight = 0;
    int jumpCount = 1;
    int pathResolution = 10;
    std::vector<glm::vec3> waypoints;
    Vibration vibration;

private:
    void CaptureEuler(bool relative);
    void WriteVector(glm::vec3 offset);
    glm::vec3 JumpAt(float u) const;

    CatmullRomPath path;
    glm::vec3 writtenOffset{0.0f};  // the offset an additive tween has added so far
};

}  // namespace cf
