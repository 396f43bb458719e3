#pragma once

namespace cf {

class Scene;
class Settings;

// The settings panel over every game screen, laid out for a 9:16 phone at the 1080×1920
// reference: the sound and vibration switches, the zoom and speed sliders with their end
// captions, and the rate and close buttons. The rating rule (Rate) sits on the same object.
class SettingsScreen {
public:
    static Settings& Build(Scene& scene);
};

}  // namespace cf
