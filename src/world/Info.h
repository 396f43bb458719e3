#pragma once

#include <string>

#include "engine/core/Component.h"

namespace cf {

class Banner;
class Canvas;
class Mark;
class Slider;
class Text;
class Transform;

// The status bar over the game: money, the player's level, the location number with the boss bar,
// the experience bar and the settings button. Money is added and purchases are checked through it,
// with feedback for both.
class Info : public Component {
public:
    void Awake() override;

    void UpdateMoney();
    void UpdateBoss();
    void SetLevel(int level);
    // value may be negative: a purchase pays through here after CheckMoney.
    void AddMoney(int value);
    // Changes nothing when the money suffices; otherwise refuses with feedback and a shake.
    bool CheckMoney(int count);
    void Settings();
    // Both bars expect max above 0.
    void SetBoss(int value, int max);
    void SetExperience(int value, int max);
    // "Boss!" over the game for a moment.
    void ShowBossBanner();

    // Set in the scene.
    Canvas* canvas = nullptr;
    Slider* boss = nullptr;
    Slider* experience = nullptr;
    Transform* settings = nullptr;
    // Its parent holds the money display as a whole.
    Text* moneyLabel = nullptr;
    Text* levelLabel = nullptr;
    Text* bossLabel = nullptr;
    // The game's one target marker: the boss's, lent to the tutorial.
    Mark* bossMark = nullptr;
    Banner* bossBanner = nullptr;
    // Seconds of unscaled time the banner stays: long enough to read, short enough to leave the
    // fight in view.
    float bossBannerTime = 0;

private:
    void AnimateBar(Slider& bar, int value, int max);

    std::string moneyText;
};

}  // namespace cf
