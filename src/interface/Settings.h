#pragma once

#include "engine/core/Component.h"

namespace cf {

class Canvas;
class Image;
class Slider;
class Transform;

// The settings panel, opened from the status bar: vibration and sound switches, the camera zoom
// and the game speed. The game stands still while it is open. Every change is saved at once,
// applied at once (the speed when the game next unpauses) and reported to analytics. The buttons
// and sliders do nothing until the panel is fully open, which is when the component is enabled.
class Settings : public Component {
public:
    void Awake() override;

    // The status bar's button plays the click itself.
    void Show();
    void Hide();
    // Closes at once (progress reset); the enabled state is left as it was.
    void ForceHide();
    void ToggleVibro();
    void ToggleSound();
    // The music starts or stops at once.
    void ToggleMusic();
    // Plays the click and nothing else: when to ask for a rating is Rate's.
    void Rate();
    // The sliders' value-change handlers.
    void ChangeZoom();
    void ChangeSpeed();

    // Set in the scene.
    Canvas* canvas = nullptr;
    Transform* panel = nullptr;
    // Shown exactly while their setting is on.
    Image* vibroOn = nullptr;
    Image* soundOn = nullptr;
    Image* musicOn = nullptr;
    // Whole values 0 to 2: indices into View.zooms and Game.timeScales.
    Slider* zoom = nullptr;
    Slider* speed = nullptr;

private:
    void ShowMarks();
    // The sliders show the saved values; a drag while the panel is not open is put back.
    void ShowSaved();
    void Click();
};

}  // namespace cf
