#pragma once

#include "world/ResultScreen.h"

namespace cf {

// The screen after a won level; its button moves on to the next location.
class Win : public ResultScreen {
public:
    void Next();

    // Set in the scene.
    Button* next = nullptr;

protected:
    Transform* buttonTransform() const override;
    void Announce() override;
    void Closed() override;
};

}  // namespace cf
