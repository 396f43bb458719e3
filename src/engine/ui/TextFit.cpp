#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TextMetrics.h"

namespace cf {

namespace {

// Sizes are tried in steps of this share of the label's own size.
constexpr float step = 0.01f;
// Below this share the text would be unreadable: the last resort, fitting or not.
constexpr float smallest = 0.3f;
// Rounding: a line that reaches the edge to within this many units still fits.
constexpr float slack = 0.01f;

bool Fits(const std::vector<TextFit::Item>& items, float size, glm::vec2 box, size_t maxLines,
          std::vector<TextFit::Line>& lines) {
    TextFit::Lines(items, box.x > 0 ? box.x / size : 0, lines);
    if (lines.size() > maxLines) return false;
    if (box.y > 0 && static_cast<float>(lines.size()) * size > box.y + slack) return false;
    if (box.x <= 0) return true;
    return std::all_of(lines.begin(), lines.end(), [&](const TextFit::Line& line) {
        return line.width * size <= box.x + slack;
    });
}

}  // namespace

void TextFit::Items(const std::vector<TextRun>& runs, std::vector<Item>& out) {
    out.clear();
    std::vector<uint32_t> codepoints;
    uint32_t previous = 0;
    for (const TextRun& run : runs) {
        if (run.isSprite()) {
            out.push_back({0, run.sprite, spriteAdvance});
            previous = 0;
            continue;
        }
        TextMetrics::Decode(run.text, codepoints);
        for (uint32_t codepoint : codepoints) {
            if (codepoint == '\n') {
                out.push_back({'\n', -1, 0});
                previous = 0;
                continue;
            }
            // Kerning moves this character towards the previous one: it shortens that advance.
            if (previous) out.back().advance += TextMetrics::Kerning(previous, codepoint);
            out.push_back({codepoint, -1, TextMetrics::AdvanceOf(codepoint)});
            previous = codepoint;
        }
    }
}

void TextFit::Lines(const std::vector<Item>& items, float maxWidth, std::vector<Line>& out) {
    out.clear();
    const float limit = maxWidth > 0 ? maxWidth : INFINITY;
    auto close = [&](size_t first, size_t last) {
        // Trailing spaces do not push a centred or right-aligned line off centre.
        size_t end = last;
        while (end > first && items[end - 1].codepoint == ' ')
            --end;
        float width = 0;
        for (size_t i = first; i < end; ++i)
            width += items[i].advance;
        out.push_back({first, last, width});
    };
    size_t start = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].codepoint == '\n') {
            close(start, i);
            start = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        width += items[i].advance;
        if (items[i].codepoint == ' ') lastSpace = i;
        if (width > limit && lastSpace != SIZE_MAX && items[i].codepoint != ' ') {
            close(start, lastSpace);
            start = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            for (size_t k = start; k <= i; ++k)
                width += items[k].advance;
        }
    }
    close(start, items.size());
}

float TextFit::Size(const std::vector<TextRun>& runs, float fontSize, glm::vec2 box) {
    if (fontSize <= 0) return fontSize;
    std::vector<Item> items;
    Items(runs, items);
    std::vector<Line> lines;
    // First the lines the box was made for (at least one), shrinking to the limit; then as
    // many lines as the box holds.
    const size_t planned =
        box.y > 0 ? std::max<size_t>(1, static_cast<size_t>(std::floor(box.y / fontSize + 1e-3f)))
                  : SIZE_MAX;
    const int steps = static_cast<int>(std::lround((1.0f - shrinkLimit) / step));
    for (int k = 0; k <= steps; ++k) {
        const float size = fontSize * (1.0f - step * static_cast<float>(k));
        if (Fits(items, size, box, planned, lines)) return size;
    }
    const int last = static_cast<int>(std::lround((1.0f - smallest) / step));
    for (int k = steps; k <= last; ++k) {
        const float size = fontSize * (1.0f - step * static_cast<float>(k));
        if (Fits(items, size, box, SIZE_MAX, lines)) return size;
    }
    return fontSize * smallest;
}

glm::vec2 TextFit::Extent(const std::vector<TextRun>& runs, float size, glm::vec2 box) {
    std::vector<Item> items;
    Items(runs, items);
    std::vector<Line> lines;
    Lines(items, box.x > 0 ? box.x / size : 0, lines);
    float widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    return {widest * size, static_cast<float>(lines.size()) * size};
}

}  // namespace cf
