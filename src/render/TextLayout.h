#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace cf {

class FontAtlas;

// Places a label's characters and inline sprites in its rectangle: lines break at '\n' and,
// when a line would overflow the rectangle, at the last space before it; lines are fontSize
// apart and aligned as the label asks. A single word wider than the rectangle overflows it
// rather than breaking mid-word.
class TextLayout {
public:
    struct Quad {
        Rect rect;  // in the label's local units
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        int sprite = -1;  // >= 0: the inline sprite, drawn in place of a glyph
    };

    static void Lay(const std::vector<TextRun>& runs, float fontSize, TextAlignment alignment,
                    const Rect& box, FontAtlas& atlas, std::vector<Quad>& out);
    // The width a single line of these runs takes, in the same units as fontSize.
    static float Width(const std::vector<TextRun>& runs, float fontSize, FontAtlas& atlas);

    // An inline sprite is this many line heights square and advances a little more.
    static constexpr float spriteSize = 0.95f;
    static constexpr float spriteAdvance = 1.05f;
};

}  // namespace cf
