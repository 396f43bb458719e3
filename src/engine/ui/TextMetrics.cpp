/*
 * Turns UTF-8 into code points and measures them by binary search in the generated tables. Decode
 * yields the code points that AdvanceOf and Kerning take, and both treat one the font lacks as
 * '?', so width and kerning agree. The searches depend on the tables' sort order; an entry out of
 * place could be missed.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

namespace cf {

namespace {

constexpr uint32_t replacement = 0xFFFD;

}  // namespace

bool TextMetrics::Has(uint32_t codepoint) {
    const Advance* end = advances + advanceCount;
    const Advance* found = std::lower_bound(
        advances, end, codepoint, [](const Advance& a, uint32_t c) { return a.codepoint < c; });
    return found != end && found->codepoint == codepoint;
}

float TextMetrics::AdvanceOf(uint32_t codepoint) {
    const Advance* end = advances + advanceCount;
    const Advance* found = std::lower_bound(
        advances, end, codepoint, [](const Advance& a, uint32_t c) { return a.codepoint < c; });
    if (found != end && found->codepoint == codepoint) return found->advance;
    // The fallback recurses once at most: if '?' itself is absent it measures 0.5, which ends the
    // chain.
    return codepoint == '?' ? 0.5f : AdvanceOf('?');
}

float TextMetrics::Kerning(uint32_t left, uint32_t right) {
    // The renderer draws a missing character as '?', so it kerns as one too.
    if (!Has(left)) left = '?';
    if (!Has(right)) right = '?';
    const Pair* end = pairs + pairCount;
    const Pair* found =
        std::lower_bound(pairs, end, Pair{left, right, 0}, [](const Pair& a, const Pair& b) {
            return a.left != b.left ? a.left < b.left : a.right < b.right;
        });
    return found != end && found->left == left && found->right == right ? found->kerning : 0.0f;
}

void TextMetrics::Decode(std::string_view utf8, std::vector<uint32_t>& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = bytes[i];
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // A longer sequence needs i + extra < n: a three-byte lead at 0 with n = 2 is cut short,
        // as 0 + 2 >= 2. For extra = 0 the limit is n + 1, so a single byte passes.
        if (extra < 0 || i + static_cast<size_t>(extra) >= n + (extra == 0)) {
            out.push_back(replacement);
            ++i;
            continue;
        }
        // For é, bytes C3 A9, the mask 0x3F >> 1 = 0x1F leaves 3, and 3 << 6 | 0x29 gives 0xE9.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + static_cast<size_t>(k)];
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = code << 6 | (next & 0x3F);
        }
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || code < smallest[extra] || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(replacement);
            // Skips the lead alone, so the bytes after it are read afresh: E2 82 41 gives two
            // replacements, then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace cf
