#include "engine/tween/TweenValue.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Maths.h"

namespace cf {

namespace {

// Below this many degrees an axis counts as not turning when choosing between an end and its twin.
constexpr float stillAngle = 1e-3f;

int TurningAxes(glm::vec3 delta) {
    int count = 0;
    for (int i = 0; i < 3; ++i)
        if (std::abs(delta[i]) > stillAngle) ++count;
    return count;
}

glm::vec3 ShortDelta(glm::vec3 from, glm::vec3 to) {
    return {Maths::DeltaAngle(from.x, to.x), Maths::DeltaAngle(from.y, to.y),
            Maths::DeltaAngle(from.z, to.z)};
}

// The shortest arc from a to b, carried on past b (or back past a) where t leaves 0..1, so Back
// and other overshooting eases swing a rotation as they swing a position.
glm::quat Turn(glm::quat a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

glm::vec3 KeepSignMod360(glm::vec3 angles) {
    return {std::fmod(angles.x, 360.0f), std::fmod(angles.y, 360.0f), std::fmod(angles.z, 360.0f)};
}

}  // namespace

void TweenValue::Capture(bool relative) {
    writtenOffset = glm::vec3(0.0f);
    switch (kind) {
        case Kind::Float:
            if (!fixedStart) start = glm::vec3(getFloat(), 0, 0);
            change = glm::vec3(relative ? end.x : end.x - start.x, 0, 0);
            break;
        case Kind::Vector:
        case Kind::Jump: {
            start = getVector();
            glm::vec3 full = relative ? end : end - start;
            for (int i = 0; i < 3; ++i)
                change[i] = (axes & (1 << i)) ? full[i] : 0.0f;
            break;
        }
        case Kind::Euler:
            CaptureEuler(relative);
            break;
        case Kind::Quaternion:
            startRotation = getRotation();
            change = glm::vec3(0.0f);
            break;
        case Kind::Vibration:
            if (writesEuler) {
                startRotation = getRotation();
                start = Maths::EulerAngles(startRotation);
            } else {
                start = getVector();
            }
            break;
        case Kind::Path:
            start = getVector();
            path.Build(start, waypoints, pathResolution);
            break;
    }
    if (kind == Kind::Quaternion && relative) endRotation = startRotation * endRotation;
}

void TweenValue::CaptureEuler(bool relative) {
    startRotation = getRotation();
    start = Maths::EulerAngles(startRotation);
    if (lookAt) {
        const glm::vec3 direction = lookPoint - getVector();
        end = glm::dot(direction, direction) > 1e-12f
                  ? Maths::EulerAngles(Maths::LookRotation(direction))
                  : start;
    }
    if (relative) {
        change = end;
        return;
    }
    if (rotateMode == RotateMode::Beyond360) {
        change = end - start;
        return;
    }
    const glm::vec3 target = KeepSignMod360(end);
    change = ShortDelta(start, target);
    // (x, y, z) and (180 - x, y + 180, z + 180) are one orientation; when the start was read back
    // in the other form, the twin turns about a single axis where the end itself would wobble
    // about all three.
    const glm::vec3 twin =
        KeepSignMod360({180.0f - target.x, target.y + 180.0f, target.z + 180.0f});
    const glm::vec3 twinChange = ShortDelta(start, twin);
    if (TurningAxes(change) > 1 && TurningAxes(twinChange) <= 1) change = twinChange;
}

float TweenValue::Distance() const {
    switch (kind) {
        case Kind::Float:
            return std::abs(change.x);
        case Kind::Quaternion:
            return Maths::Angle(startRotation, endRotation);
        case Kind::Path:
            return path.length();
        default:
            return glm::length(change);
    }
}

void TweenValue::Write(float x, Ease ease, float duration) {
    switch (kind) {
        case Kind::Float: {
            const float offset = change.x * EaseValue(ease, x);
            if (additive) {
                setFloat(getFloat() + offset - writtenOffset.x);
                writtenOffset.x = offset;
            } else {
                setFloat(start.x + offset);
            }
            break;
        }
        case Kind::Vector:
            WriteVector(change * EaseValue(ease, x));
            break;
        case Kind::Euler:
            setRotation(Maths::Euler(start + change * EaseValue(ease, x)));
            break;
        case Kind::Quaternion:
            setRotation(Turn(startRotation, endRotation, EaseValue(ease, x)));
            break;
        case Kind::Vibration: {
            // Each segment carries its own ease; the tween's ease does not apply.
            const float t = x * duration;
            if (x >= 1.0f) {
                if (writesEuler)
                    setRotation(startRotation);
                else
                    setVector(start);
                break;
            }
            const glm::vec3 offset = vibration.OffsetAt(t);
            if (writesEuler)
                setRotation(Maths::Euler(start + offset));
            else
                setVector(start + offset);
            break;
        }
        case Kind::Path:
            setVector(path.PointAt(path.ParameterAt(EaseValue(ease, x))));
            break;
        case Kind::Jump:
            setVector(JumpAt(EaseValue(ease, x)));
            break;
    }
}

void TweenValue::WriteVector(glm::vec3 offset) {
    if (additive) {
        setVector(getVector() + offset - writtenOffset);
        writtenOffset = offset;
        return;
    }
    if (axes == static_cast<uint8_t>(Axis::All)) {
        setVector(start + offset);
        return;
    }
    glm::vec3 value = getVector();
    for (int i = 0; i < 3; ++i)
        if (axes & (1 << i)) value[i] = start[i] + offset[i];
    setVector(value);
}

glm::vec3 TweenValue::JumpAt(float u) const {
    // Each hop is the parabola 4h v(1 - v) over its share v of the way; the height difference to
    // the end is eased out, so a hop onto a ledge rises fast and lands softly.
    const float hops = static_cast<float>(jumpCount);
    const float v = u * hops - std::floor(u * hops);
    const float arc = u >= 1.0f ? 0.0f : 4.0f * jumpHeight * v * (1.0f - v);
    return {start.x + change.x * u, start.y + arc + change.y * u * (2.0f - u),
            start.z + change.z * u};
}

void TweenValue::Reset() {
    getFloat = nullptr;
    setFloat = nullptr;
    getVector = nullptr;
    setVector = nullptr;
    getRotation = nullptr;
    setRotation = nullptr;
    waypoints.clear();
    kind = Kind::Float;
    rotateMode = RotateMode::Fast;
    axes = static_cast<uint8_t>(Axis::All);
    additive = fixedStart = writesEuler = lookAt = false;
    end = lookPoint = start = change = writtenOffset = glm::vec3(0.0f);
    endRotation = startRotation = glm::quat(1, 0, 0, 0);
    jumpHeight = 0;
    jumpCount = 1;
    pathResolution = 10;
}

}  // namespace cf
