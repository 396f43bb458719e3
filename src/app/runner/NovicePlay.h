#pragma once

#include <deque>
#include <optional>

#include "app/runner/Playstyle.h"

namespace cf {

// A first-time player. It sees the game a quarter of a second late: every stick movement answers
// what was on the screen 250 ms before, as a newcomer's thumb follows their eyes (deciding only
// every 250 ms would make half its reactions quicker than that). It does not kite: enemies are
// not its concern. It pushes the stick all the way towards the nearest core in sight and, with
// none, wanders in wide arcs that change their side every little while. It takes the first
// upgrade offered; in the build phase it buys a cell whenever it can, as the skilled bot does.
class NovicePlay : public Playstyle {
public:
    int readingFrames() const override;
    std::optional<UpgradeType> Choose(const std::vector<UpgradeType>& offered,
                                      const std::array<int, upgradeTypeCount>& levels,
                                      float health) override;
    glm::vec3 Steer(const Player& player, const Location& location, float health,
                    float now) override;
    void Begin() override;

private:
    struct Seen {
        float time;
        glm::vec3 way;
    };

    // Where the novice wants to go on what it sees now.
    glm::vec3 Intent(const Player& player, const Location& location, float now);
    glm::vec3 Wander(const Player& player, float now);

    // Intents not yet acted on, oldest first; the front is the one acted on now.
    std::deque<Seen> pending;
    glm::vec3 acting{0.0f};
    // The wander's heading in degrees while it wanders; none while it follows a core.
    std::optional<float> heading;
    float wanderStart = 0;
    float lastTime = 0;
};

}  // namespace cf
