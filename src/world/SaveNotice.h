#pragma once

#include <string>

#include "engine/core/Component.h"

namespace cf {

class Canvas;
class Text;

// A banner under the status bar that tells the player when progress is not being kept: while the
// disk is full or the save cannot be written (until a write succeeds again), and for a few
// seconds after a damaged save was moved aside. The store keeps trying to save meanwhile.
class SaveNotice : public Component {
public:
    // Set in the scene.
    Canvas* canvas = nullptr;
    Text* label = nullptr;
    // How long the notice of a damaged save stays, in real seconds.
    float movedAsideTime = 6;

    void Awake() override;
    void Update() override;

    // The English text of the notice now shown (the translation table's key), or empty.
    const std::string& shown() const { return key; }

private:
    std::string Wanted();
    void Show(const std::string& text);

    std::string key;
    bool sawMovedAside = false;
    float movedAsideLeft = 0;
};

}  // namespace cf
