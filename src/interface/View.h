#pragma once

#include <array>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace cf {

class Camera;
class Transform;

// The camera rig. The rig follows the player's creature with smoothing (and may turn to face a
// second target); the camera, a child of the rig, is animated between a top-down build pose and a
// tilted play pose, and zooms among three steps chosen in the settings.
class View : public Component {
public:
    static View* active();

    // Set in the scene.
    Camera* cam = nullptr;
    // What the rig follows; empty: it stays where it is. The player's creature sets it.
    Handle<Transform> move;
    float moveTime = 0.25f;
    // What the rig turns to face; empty: it never turns.
    Handle<Transform> look;
    float lookTime = 0.5f;
    // Fields of view in degrees, or orthographic half-heights in world units; the saved "Zoom"
    // picks one.
    std::array<int, 3> zooms = {18, 20, 22};

    void Awake() override;
    void Update() override;

    // Unscaled, so a change made in the paused settings panel shows at once. An index outside
    // zooms is clamped into it.
    void SetZoom(int index, float duration);
    // Both run on game time and call onComplete when the camera has arrived.
    void SchemeMode(std::function<void()> onComplete, float duration);
    void PlayMode(std::function<void()> onComplete, float duration);

    // Shakes the camera's rotation around its pose, fading out. A shake still running is first
    // brought back to where it started, so overlapping shakes never take a shaken rotation for
    // the pose.
    void Shake(float duration, float strength, int vibrato, float randomness);

private:
    void Pose(glm::vec3 eulerAngles, glm::vec3 localPosition, std::function<void()> onComplete,
              float duration);

    glm::vec3 moveVelocity{0.0f};
    glm::vec3 lookVelocity{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    Tween shake;
};

}  // namespace cf
