/*
 * Turns runs of text into positioned quads: runs become items, items are broken into lines, and a
 * pen walks each line from left to right. Advances and line widths are in units of the font size
 * and are scaled by it on the way to the box's units. Y grows upwards, so later lines sit lower.
 * Quads are appended to the output, which is not cleared first.
 */
#include "render/TextLayout.h"

#include "engine/ui/TextFit.h"
#include "engine/ui/TextMetrics.h"
#include "render/FontAtlas.h"

namespace cf {

namespace {

// Share of a line's spare width left on its left side: 0 hugs the left edge, 1 the right.
float Horizontal(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft:
            return 0.0f;
        case TextAlignment::TopRight:
        case TextAlignment::Right:
        case TextAlignment::BottomRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

float Vertical(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight:
            return 1.0f;
        case TextAlignment::BottomLeft:
        case TextAlignment::Bottom:
        case TextAlignment::BottomRight:
            return 0.0f;
        default:
            return 0.5f;
    }
}

}  // namespace

void TextLayout::Lay(const std::vector<TextRun>& runs, float fontSize, TextAlignment alignment,
                     const Rect& box, FontAtlas& atlas, std::vector<Quad>& out) {
    // The wrap width is divided by the size below, so zero must not get further.
    if (fontSize <= 0) return;
    std::vector<TextFit::Item> items;
    TextFit::Items(runs, items);
    std::vector<TextFit::Line> lines;
    // An unsized box does not wrap.
    TextFit::Lines(items, box.width() > 0 ? box.width() / fontSize : 0, lines);
    const float blockHeight = static_cast<float>(lines.size()) * fontSize;
    // For a box 100 high and two lines of size 20, 60 is spare: the block starts 0, 30 or 60 below
    // the box's top for 1, 0.5 and 0.
    const float v = Vertical(alignment);
    // The block's top edge: flush with the box's top, bottom, or centred between.
    const float top = box.max.y - (box.height() - blockHeight) * (1.0f - v);
    const float h = Horizontal(alignment);
    for (size_t line = 0; line < lines.size(); ++line) {
        const TextFit::Line& at = lines[line];
        // A line wider than the box has negative spare width, so when centred it spills equally
        // past both sides.
        float pen = box.min.x + (box.width() - at.width * fontSize) * h;
        const float baseline =
            top - static_cast<float>(line) * fontSize - TextMetrics::ascent() * fontSize;
        for (size_t i = at.first; i < at.last; ++i) {
            const TextFit::Item& item = items[i];
            if (item.sprite >= 0) {
                // Centred on the middle of the capitals, about 0.36 of a line above the baseline.
                const float side = spriteSize * fontSize;
                // Centring within the advance, not the square, splits the difference between the
                // two evenly.
                const glm::vec2 centre(pen + 0.5f * spriteAdvance * fontSize,
                                       baseline + 0.36f * fontSize);
                out.push_back({{centre - 0.5f * side, centre + 0.5f * side}, {}, {}, item.sprite});
            } else {
                const FontAtlas::Glyph& glyph = atlas.GlyphFor(item.codepoint);
                if (glyph.visible) {
                    const glm::vec2 corner = glm::vec2(pen, baseline) + glyph.offset * fontSize;
                    out.push_back(
                        {{corner, corner + glyph.extent * fontSize}, glyph.uvMin, glyph.uvMax, -1});
                }
            }
            // The pen moves even when no quad was added, so an invisible glyph still takes up its
            // width.
            pen += item.advance * fontSize;
        }
    }
}

}  // namespace cf
