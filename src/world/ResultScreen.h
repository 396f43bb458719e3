#pragma once

#include <string>

#include "engine/core/Component.h"

namespace cf {

class Button;
class Canvas;
class Text;
class Transform;

// What the win and loss screens share: a panel with one button that pops in when the level ends
// and, once pressed, pops out and starts the next build phase. The component's own enabled state
// is the input gate: presses count only while it is on, so a second press while closing is lost.
class ResultScreen : public Component {
public:
    void Awake() override;

    void Show();
    void Hide();
    // Closes at once, without the button's step (a level's teardown).
    void ForceHide();

    // Set in the scene.
    Canvas* canvas = nullptr;
    Transform* panel = nullptr;
    // How the try went: game time, kills, cores and the money they paid.
    Text* results = nullptr;

    // The results line of the current try, translated; empty without a creature.
    std::string ResultsLine() const;

protected:
    // The screen's only button, which grows in after the panel.
    virtual Transform* buttonTransform() const = 0;
    // The game flow's next step, once the panel has shrunk away.
    virtual void Closed() = 0;
    // The button's action.
    void Press();
    // The screen's sound and whatever else it says, as it opens.
    virtual void Announce() = 0;
};

}  // namespace cf
