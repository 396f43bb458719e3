#pragma once

#include <string>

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
    // testLanguage, when not empty, translates the scene into that language instead of the
    // device's (the command line's --lang).
    static Game& Build(Scene& scene, const std::string& testLanguage = "");
    // Reads the content tables again and restarts the current level on them, keeping the saved
    // progress. On a broken table the ContentError is thrown and the game goes on unchanged.
    static void Reload();
};

}  // namespace cf
