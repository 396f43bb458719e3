#pragma once

#include "world/ResultScreen.h"

namespace cf {

// The screen after a lost level; its button builds the same location again.
class Fail : public ResultScreen {
public:
    void Retry();

    // Set in the scene.
    Button* retry = nullptr;

protected:
    Transform* buttonTransform() const override;
    void Closed() override;
};

}  // namespace cf
