#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cf {

// The game font's measures, without the font: advances and kerning in line units (a line of
// text is 1 high), generated from the font file at build time (tools/fontmetrics). The
// simulation lays labels out with them, headless as in the window, and the renderer places its
// glyphs by the same numbers, so what a test measures is what a player sees.
class TextMetrics {
public:
    struct Advance {
        uint32_t codepoint;
        float advance;
    };
    struct Pair {
        uint32_t left, right;
        float kerning;
    };

    // A character the font lacks measures (and is drawn) as '?'.
    static float AdvanceOf(uint32_t codepoint);
    // How much closer right sits to left than their advances say (negative: closer).
    static float Kerning(uint32_t left, uint32_t right);
    static bool Has(uint32_t codepoint);
    static float ascent() { return ascentShare; }

    // "é" and friends: decodes UTF-8, with U+FFFD for malformed bytes.
    static void Decode(std::string_view utf8, std::vector<uint32_t>& out);

private:
    // Generated, sorted by code point (pairs by left, then right).
    static const Advance advances[];
    static const size_t advanceCount;
    static const Pair pairs[];
    static const size_t pairCount;
    static const float ascentShare;
};

}  // namespace cf
