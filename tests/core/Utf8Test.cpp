/*
 * Runs a table of valid and broken byte strings through Utf8::Repair, checking the returned count,
 * the text changed in place, and that a second pass finds nothing more to replace.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace cf {
namespace {

TEST(Utf8, ValidTextStaysAndEachBadSequenceBecomesOneReplacement) {
    const std::string r = Utf8::replacement;
    struct Case {
        const char* name;
        std::string text;
        std::string repaired;
        // Counts bad sequences, not bytes: the four bytes F4 90 80 80 give one replacement, while
        // FE FF gives two, as neither byte can belong to a sequence.
        size_t replaced;
    };
    const Case cases[] = {
        {"ASCII, accents, CJK and an emoji", "Play Paramètres 玩 😀", "Play Paramètres 玩 😀", 0},
        {"a Latin-1 byte", "Spi\xFClen", "Spi" + r + "len", 1},
        {"a stray continuation byte", "a\x80z", "a" + r + "z", 1},
        {"a sequence cut short, then more text", "\xE2\x82z", r + "z", 1},
        {"a sequence cut short at the end", "ok\xF0\x9F", "ok" + r, 1},
        {"an overlong slash", "\xC0\xAF", r, 1},
        {"a surrogate", "\xED\xA0\x80", r, 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r, 1},
        {"bytes never used", "\xFE\xFF", r + r, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        EXPECT_EQ(Utf8::Repair(text), c.replaced);
        EXPECT_EQ(text, c.repaired);
        EXPECT_EQ(Utf8::Repair(text), 0u) << "a repaired text is valid";
    }
}

}  // namespace
}  // namespace cf
