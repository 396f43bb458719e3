#pragma once

#include "engine/core/Component.h"

namespace cf {

class Canvas;
class Transform;

// The settings panel, opened from the status bar; the game stands still while it is open. For
// now it opens and closes: the switches and sliders come with the settings themselves.
class Settings : public Component {
public:
    void Awake() override;

    // The status bar's button plays the click itself.
    void Show();
    // The panel's close button; does nothing until the panel is fully open.
    void Hide();
    // Closes at once (progress reset); the enabled state is left as it was.
    void ForceHide();

    // Set in the scene.
    Canvas* canvas = nullptr;
    Transform* panel = nullptr;
};

}  // namespace cf
