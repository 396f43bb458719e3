#pragma once

namespace cf {

class Hints;
class Mark;
class Scene;
class Tutorial;

// The first-run guide and the target marker it shares with the boss. Build the marker with the
// status bar, which holds it, and the tutorial last among the long-lived objects.
class GuideScreens {
public:
    // A full-screen canvas under the status bar holding the pulsing edge arrow.
    static Mark& Marker(Scene& scene);
    // Three places to walk to from the start, each in a lane of the centre tile that obstacles
    // keep clear; a spinning arrow over a ring on the ground marks the current one.
    static Tutorial& Guide(Scene& scene);
    // The first-run hint lines of the build mode and the first fight.
    static Hints& FirstRunHints(Scene& scene);
};

}  // namespace cf
