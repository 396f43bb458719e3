#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Text.h"

namespace cf {

// How a label's text sits in its box, by the font's own measures (TextMetrics): lines break at
// '\n' and, when a line would overflow the box, at the last space before it; a word wider than
// the box stays whole. A label too long for its box shrinks, down to 70 % of its size, keeping
// to the lines the box was made for; only then does it wrap onto more lines, shrinking further
// if even that is needed, so no text runs past its box in any language. The renderer draws the
// lines this gives.
class TextFit {
public:
    // A character or an inline sprite along a line; advance in line units, with the kerning
    // towards the next character.
    struct Item {
        uint32_t codepoint = 0;  // 0 for a sprite
        int sprite = -1;
        float advance = 0;
    };
    // Items [first, last) of a line; width in line units, trailing spaces left out.
    struct Line {
        size_t first = 0, last = 0;
        float width = 0;
    };

    static constexpr float shrinkLimit = 0.7f;
    // An inline sprite advances a little more than a line height.
    static constexpr float spriteAdvance = 1.05f;

    static void Items(const std::vector<TextRun>& runs, std::vector<Item>& out);
    // maxWidth in line units; 0 or less: no width limit.
    static void Lines(const std::vector<Item>& items, float maxWidth, std::vector<Line>& out);
    // The size the label is drawn at in a box of this size (canvas units): fontSize when it fits,
    // else the largest that does. A box without width or height sets no limit that way.
    static float Size(const std::vector<TextRun>& runs, float fontSize, glm::vec2 box);
    // The block the lines take at size, width and height, in the size's units.
    static glm::vec2 Extent(const std::vector<TextRun>& runs, float size, glm::vec2 box);
};

}  // namespace cf
