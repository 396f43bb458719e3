#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cf {

// The interface's icons, drawn as signed-distance images (FontAtlas conventions) from a few
// shapes each: the settings gear, the tutorial's hand, and one per upgrade kind, named as the
// lower-case kind ("sword", "multishot", ...). The coin is not here: the UI shader paints it in
// its own gold, where these take the tint of their Image.
class IconArt {
public:
    static const std::vector<std::string>& Names();
    // size x size texels, rows top-down; empty for an unknown name.
    static std::vector<uint8_t> Draw(const std::string& name, int size);
};

}  // namespace cf
