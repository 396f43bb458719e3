#pragma once

#include <string>

#include "world/ResultScreen.h"

namespace cf {

// The screen after a lost level; its button builds the same location again.
class Fail : public ResultScreen {
public:
    void Retry();

    // Set in the scene.
    Button* retry = nullptr;
    // One line on what would help next time.
    Text* hint = nullptr;

    // The hint for this loss: buy a cell when the money would pay for one, else keep moving.
    static std::string Hint();

protected:
    Transform* buttonTransform() const override;
    void Announce() override;
    void Closed() override;
};

}  // namespace cf
