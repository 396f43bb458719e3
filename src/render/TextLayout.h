#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace cf {

class FontAtlas;

// Places a label's characters and inline sprites in its rectangle, in the lines TextFit breaks
// them into (by the font's generated measures, so the window draws what a headless test
// measured): lines fontSize apart, aligned as the label asks.
class TextLayout {
public:
    struct Quad {
        Rect rect;  // in the label's local units
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        int sprite = -1;  // >= 0: the inline sprite, drawn in place of a glyph
    };

    static void Lay(const std::vector<TextRun>& runs, float fontSize, TextAlignment alignment,
                    const Rect& box, FontAtlas& atlas, std::vector<Quad>& out);

    // An inline sprite is this many line heights square and advances a little more.
    static constexpr float spriteSize = 0.95f;
    static constexpr float spriteAdvance = TextFit::spriteAdvance;
};

}  // namespace cf
