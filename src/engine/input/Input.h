#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/input/Touch.h"

namespace cf {

enum class PointerAction { Down, Move, Up };

// This frame's input snapshot: touches, mouse, keys and the screen size. The app (from SDL
// events) or a script feeds it between frames; what is fed shows from the next frame on, when
// BeginFrame folds it into the snapshot before any component runs. Edges last one frame: a key
// fed before frame N is pressed in frame N only, and a button or finger that went down in frame N
// reports its release no earlier than frame N + 1, so a tap that starts and ends between two
// frames is still seen as a down and then an up. Screen pixels, origin at the bottom-left.
class Input : public SceneSystem {
public:
    static constexpr int buttonCount = 3;  // left, right, middle

    explicit Input(Scene& scene) : SceneSystem(scene) {}

    // Before the event system, which reads the snapshot in the same hook.
    int order() const override { return -200; }
    void BeginFrame() override;

    // Feeding. SetPointer drives the mouse: Down presses `button`, Up releases it, Move only
    // moves; without a position the pointer stays where it was last fed.
    void SetPointer(PointerAction action, std::optional<glm::vec2> position = {}, int button = 0);
    // A finger: Began starts it, Moved/Stationary move it, Ended/Canceled lift it. A finger fed
    // only as Moved or Stationary is taken to have begun there.
    void SetTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // Key names are case-insensitive ("a", "space", "left", "f1"). PressKey is a one-frame
    // press; HoldKey sets whether a key is held from the next frame on, with no press of its own.
    void PressKey(const std::string& name);
    void HoldKey(const std::string& name, bool held);
    // Lets go of every held key, or of the gamepad's stick and buttons (the window loses focus,
    // the controller is unplugged).
    void ReleaseKeys();
    void ReleasePad();
    // A gamepad: the left stick's raw value (-1..1 each way, y up, held until fed again) and its
    // buttons by their controller names ("a", "b", "start", "dpup"), pressed and held as keys are.
    void SetPadStick(glm::vec2 value);
    void PressPadButton(const std::string& name);
    void HoldPadButton(const std::string& name, bool held);
    // Takes effect at once: cameras and canvases read it as they lay out.
    void SetScreenSize(int width, int height);

    // The snapshot.
    glm::vec2 mousePosition() const { return mouse; }
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // In the order the fingers began; an ended finger is listed for the frame it ends in.
    const std::vector<Touch>& touches() const { return fingers; }
    int touchCount() const { return static_cast<int>(fingers.size()); }
    const Touch& GetTouch(int index) const { return fingers.at(index); }
    bool GetKeyDown(const std::string& name) const;
    bool GetKey(const std::string& name) const;
    glm::vec2 padStick() const { return stick; }
    bool GetPadButtonDown(const std::string& name) const;
    bool GetPadButton(const std::string& name) const;
    glm::ivec2 screenSize() const { return screen; }
    int screenWidth() const { return screen.x; }
    int screenHeight() const { return screen.y; }

    // The primary button as fed so far, frames not yet run included (a script's `draw` asks
    // whether it must press first).
    bool isPointerFedDown() const { return fedDown[0]; }
    glm::vec2 fedPointerPosition() const { return fedMouse; }

private:
    struct Feed {
        bool isTouch = false;
        PointerAction action = PointerAction::Move;
        int button = 0;
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        std::optional<glm::vec2> position;
    };
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void AgeSnapshot();
    // Applies one feed; false when it must wait for the next frame (it would undo an edge this
    // frame already shows).
    bool Apply(const Feed& feed);
    bool ApplyPointer(const Feed& feed);
    bool ApplyTouch(const Feed& feed);
    Touch* FindFinger(int fingerId);

    std::vector<Feed> pending;
    std::vector<std::string> pendingKeys;
    std::vector<std::pair<std::string, bool>> pendingHolds;
    std::vector<std::string> pendingPadButtons;
    std::vector<std::pair<std::string, bool>> pendingPadHolds;
    glm::vec2 pendingStick{0.0f};

    glm::vec2 mouse{0.0f};
    Button buttons[buttonCount];
    std::vector<Touch> fingers;
    std::vector<std::string> keys;
    std::vector<std::string> heldKeys;
    std::vector<std::string> padButtons;
    std::vector<std::string> heldPadButtons;
    glm::vec2 stick{0.0f};
    glm::ivec2 screen{540, 960};

    bool fedDown[buttonCount] = {};
    glm::vec2 fedMouse{0.0f};
};

}  // namespace cf
