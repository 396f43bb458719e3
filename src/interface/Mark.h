#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Rect.h"

namespace cf {

class Canvas;
class Image;

// What the marker points at: the tutorial's next place, or the boss, which must read as a
// threat at a glance (another colour and a crown).
enum class MarkStyle { Guide, Boss };

// The on-screen marker that points at one target in the world. While the target is inside a
// padded inner rectangle of the screen the marker stays invisible; outside it, an arrow pulses
// at that rectangle's edge, turned towards the target. A guide's place, which carries its own
// arrow and ring, needs no marker anywhere it can be seen: on the screen and not under the
// status bar. The status bar holds the game's only one:
// the boss borrows it when it comes, the tutorial for each of its places.
class Mark : public Component {
public:
    // Set in the scene: enabled only while the target is off screen.
    Canvas* canvas = nullptr;
    // Set in the scene: turned about its z axis towards the target.
    Transform* arrow = nullptr;
    Handle<Transform> target;
    // Between the screen's edges and the inner rectangle, horizontal (x) and vertical (y), in
    // the canvas's reference units: 100 and 300 pixels on a 540x960 screen.
    glm::vec3 padding{200, 600, 0};
    // Canvas units at the screen's top that another screen covers (the status bar): a guide's
    // place there is not seen.
    float coveredTop = 0;
    // Set in the scene: the arrow's picture, tinted by style, and the boss's badge, shown only
    // for the boss.
    Image* arrowImage = nullptr;
    Image* badge = nullptr;
    glm::vec4 guideColor{1.0f};
    glm::vec4 bossColor{1.0f};

    void Awake() override;
    void Update() override;

    // Points at target and starts the pulse unless one runs; the per-frame update decides
    // whether it shows.
    void Show(Transform* value, MarkStyle style = MarkStyle::Guide);
    void Hide();

    // The arrow's turn, in degrees about z, for a target seen at offset pixels from the screen's
    // centre (its depth ignored): 0 straight up, negative to the right.
    static float ArrowAngle(glm::vec3 offset);

private:
    void Pulse();
    glm::vec3 ScreenPoint(const Transform& seen) const;
    glm::vec3 ToCanvas(glm::vec3 screen) const;

    // Reads the screen as it is now: the window may be resized at any time.
    void FollowScreen();

    Rect rect;
    // The screen but what coveredTop hides, in pixels.
    Rect uncovered;
    MarkStyle style = MarkStyle::Guide;
    // The padding in pixels on the screen as it is now.
    glm::vec2 edge{0.0f};
    glm::vec3 center{0.0f};
    glm::vec3 screenSize{0.0f};
    glm::vec3 angles{0.0f};
    glm::vec3 point{0.0f};
    Tween pulse;
};

}  // namespace cf
