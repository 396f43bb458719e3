#include "render/TextLayout.h"

#include <cstdint>

#include "render/FontAtlas.h"

namespace cf {

namespace {

// A character or a sprite, as laid out along a line.
struct Item {
    uint32_t codepoint = 0;  // 0 for a sprite
    int sprite = -1;
    float advance = 0;  // line units, kerning with the next item included
};

std::vector<Item> Items(const std::vector<TextRun>& runs, FontAtlas& atlas) {
    std::vector<Item> items;
    uint32_t previous = 0;
    for (const TextRun& run : runs) {
        if (run.isSprite()) {
            items.push_back({0, run.sprite, TextLayout::spriteAdvance});
            previous = 0;
            continue;
        }
        for (uint32_t codepoint : FontAtlas::Decode(run.text)) {
            if (codepoint == '\n') {
                items.push_back({'\n', -1, 0});
                previous = 0;
                continue;
            }
            // Kerning moves this character towards the previous one: it shortens that advance.
            if (previous) items.back().advance += atlas.Kerning(previous, codepoint);
            items.push_back({codepoint, -1, atlas.GlyphFor(codepoint).advance});
            previous = codepoint;
        }
    }
    return items;
}

// Splits items into lines [first, last), breaking at newlines and, past maxWidth, at spaces.
std::vector<std::pair<size_t, size_t>> Lines(const std::vector<Item>& items, float maxWidth) {
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].codepoint == '\n') {
            lines.push_back({start, i});
            start = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        width += items[i].advance;
        if (items[i].codepoint == ' ') lastSpace = i;
        if (width > maxWidth && lastSpace != SIZE_MAX && items[i].codepoint != ' ') {
            lines.push_back({start, lastSpace});
            start = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            for (size_t k = start; k <= i; ++k)
                width += items[k].advance;
        }
    }
    lines.push_back({start, items.size()});
    return lines;
}

float LineWidth(const std::vector<Item>& items, size_t first, size_t last) {
    // Trailing spaces do not push a centred or right-aligned line off centre.
    while (last > first && items[last - 1].codepoint == ' ')
        --last;
    float width = 0;
    for (size_t i = first; i < last; ++i)
        width += items[i].advance;
    return width;
}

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
    if (fontSize <= 0) return;
    const std::vector<Item> items = Items(runs, atlas);
    // An unsized box does not wrap.
    const float maxWidth = box.width() > 0 ? box.width() / fontSize : 1e30f;
    const auto lines = Lines(items, maxWidth);
    const float blockHeight = static_cast<float>(lines.size()) * fontSize;
    const float v = Vertical(alignment);
    // The block's top edge: flush with the box's top, bottom, or centred between.
    const float top = box.max.y - (box.height() - blockHeight) * (1.0f - v);
    const float h = Horizontal(alignment);
    for (size_t line = 0; line < lines.size(); ++line) {
        const auto [first, last] = lines[line];
        const float width = LineWidth(items, first, last) * fontSize;
        float pen = box.min.x + (box.width() - width) * h;
        const float baseline =
            top - static_cast<float>(line) * fontSize - atlas.ascent() * fontSize;
        for (size_t i = first; i < last; ++i) {
            const Item& item = items[i];
            if (item.sprite >= 0) {
                // Centred on the middle of the capitals, about 0.36 of a line above the baseline.
                const float side = spriteSize * fontSize;
                const glm::vec2 centre(pen + 0.5f * spriteAdvance * fontSize,
                                       baseline + 0.36f * fontSize);
                out.push_back({{centre - 0.5f * side, centre + 0.5f * side}, {}, {}, item.sprite});
            } else {
                const FontAtlas::Glyph& glyph = atlas.GlyphFor(item.codepoint);
                if (glyph.visible) {
                    const glm::vec2 at = glm::vec2(pen, baseline) + glyph.offset * fontSize;
                    out.push_back(
                        {{at, at + glyph.extent * fontSize}, glyph.uvMin, glyph.uvMax, -1});
                }
            }
            pen += item.advance * fontSize;
        }
    }
}

float TextLayout::Width(const std::vector<TextRun>& runs, float fontSize, FontAtlas& atlas) {
    const std::vector<Item> items = Items(runs, atlas);
    return LineWidth(items, 0, items.size()) * fontSize;
}

}  // namespace cf
