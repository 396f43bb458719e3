#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace cf {

class Transform;

// The first-run guide: places in the level the creature must walk into, one after another, with
// the number reached saved so it resumes where it stopped. The scene has no places yet, so the
// guide counts as finished and switches itself off before its first frame.
class Tutorial : public Component {
public:
    void Start() override;

    // The saved number of places already reached.
    int index() const;
    bool isComplete() const;

    // Set in the scene: the places, in order.
    std::vector<Transform*> positions;

private:
    void Hide();
};

}  // namespace cf
