#pragma once

namespace cf {

class Fail;
class Info;
class Scene;
class Win;

// The status bar and the two result screens, laid out for a 9:16 phone at the
// 1080×1920 reference (canvas units from the screen's centre, y up). Each builder makes one root
// object and returns its component; build them in the order of the scene's start.
class StatusScreens {
public:
    // Money with the coin, the level, "Boss N" with the boss bar, the experience bar under them
    // and the settings gear at the right, along the top edge.
    static Info& StatusBar(Scene& scene);
    // How far the status bar reaches down from the screen's top edge, in canvas units: what it
    // covers of the world.
    static constexpr float barDepth = 360;
    // Centred panels with one large centred button: win.Next, fail.Retry.
    static Win& WinScreen(Scene& scene);
    static Fail& FailScreen(Scene& scene);
};

}  // namespace cf
