#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace cf {

class GameObject;
class Game;
class Info;
class Location;
class Player;
class Text;

// The hidden developer panel for testing on the device, with keyboard shortcuts for testing on a
// desktop: money, levels, creative mode, immortality, the ads flag, the camera zoom, a
// frames-per-second label and enemies on demand. It only calls other parts' own operations.
class Cheats : public Component {
public:
    // Set with the scene: the panel's root, hidden at start.
    GameObject* menu = nullptr;
    // Set with the scene; its component is switched off at start.
    Text* fps = nullptr;
    // Set with the scene: each toggle's state.
    Text* creative = nullptr;
    Text* immortal = nullptr;
    Text* ads = nullptr;
    // Set with the scene: why the last action did nothing, empty when it did what it says.
    Text* notice = nullptr;
    // Taps on the hidden button that open the panel the first time; one after that.
    int maxCounter = 10;
    // The camera zoom the two size buttons change, 1 to 50.
    int zoomSize = 0;
    // Set with the scene: what SpawnEnemy spawns, by index.
    std::vector<Template> enemyPrefabs;
    // Taps counted so far; in memory only.
    int counter = 0;
    // The build's debug flag (--debug): the first tap opens the panel. Handed over by the session.
    bool debugBuild = false;

    void Awake() override;
    void Update() override;

    Game* game() const;
    Info* info() const;
    Location* location() const;
    Player* player() const;

    // The hidden button.
    void Show();
    void Hide();
    void Retry();
    void ResetProgress();
    void Money(int amount);
    void Upgrade();
    void Next();
    void Back();
    void Fps();
    void Creative();
    void SetImmortal();
    void Ads();
    void SizeMinus();
    void SizePlus();
    // Needs a creature with cells to aim at: in the build phase the body is only drawn, and an
    // enemy prepared against no cell would have no health and no worth.
    void SpawnEnemy(int enemyIndex);

    // Whether the panel is open.
    bool isShown() const;

private:
    void ApplyZoom() const;
    void Tell(const std::string& text);
    void ToggleMenu();
    void Shortcuts();
};

}  // namespace cf
