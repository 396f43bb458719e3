#pragma once

namespace cf {

class Game;
class Scene;

// The whole game scene: every long-lived object in the order the game starts them (Game, Control,
// View, Pool, Effect, Info, the screens Scheme, Upgrade, Settings, Win and Fail, Localization,
// Analytics and the ad hooks, Tutorial) and the developer panel, each with its canvas laid out at
// the 1080×1920 reference, the pool with its templates, and the level worlds and creature the
// game builds each level from. The first build phase begins with the scene's first frame.
class GameScene {
public:
    static Game& Build(Scene& scene);
};

}  // namespace cf
