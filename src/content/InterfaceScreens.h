#pragma once

#include <string>

#include "engine/core/Template.h"
#include "interface/UpgradeType.h"

namespace cf {

class Control;
class Scene;
class Scheme;
class Upgrade;
class View;

// The input, camera and menu objects of the scene, laid out for a 9:16 phone at the 1080×1920
// reference (canvas units from the screen's centre, y up). Each builder makes one root object
// and returns its component; build them in the order of the scene's start.
class InterfaceScreens {
public:
    // The input component and the play phase's stick on a canvas of its own.
    static Control& Stick(Scene& scene);
    // The camera rig with the main camera, which starts in the play pose so that the first
    // build phase opens with the turn to the top-down view.
    static View& CameraRig(Scene& scene);
    // The build screen: the count and cost labels, the grow, clear and play buttons, and the
    // drawing point with its trail and the demonstration hand.
    static Scheme& BuildScreen(Scene& scene);
    // The upgrade screen: one card per upgrade kind and the money card.
    static Upgrade& UpgradeScreen(Scene& scene);

    // The option card's one-line label.
    static std::string CardLabel(UpgradeType type);
    // What the kind does, one short sentence under its name.
    static std::string CardDescription(UpgradeType type);
};

}  // namespace cf
