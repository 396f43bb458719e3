#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace cf {

// The rule of the rating request: it may be shown when the saved play time has just reached one
// of the listed times, and once for each of them. Showing the request itself is the platform's
// (a store's review dialog); the game only keeps the rule and what was shown.
class Rate : public Component {
public:
    // True while the saved "Time" is one of levels and past the time of the last request.
    bool canShow() const;
    // Records the request as shown at the current play time.
    void Show();

    // Set in the scene: play times in seconds. "Time" counts in tens, so only multiples of 10
    // can ever match.
    std::vector<int> levels;
};

}  // namespace cf
