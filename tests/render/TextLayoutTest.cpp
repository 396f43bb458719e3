#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/FontAtlas.h"
#include "render/IconArt.h"
#include "render/TextLayout.h"

namespace cf {
namespace {

// Built on first use and then shared, so the font is loaded once for all the tests.
FontAtlas& Atlas() {
    static FontAtlas atlas(CELLFORGE_FONT);
    return atlas;
}

std::vector<TextLayout::Quad> Lay(const std::string& text, TextAlignment alignment,
                                  Rect box = {{-500, -100}, {500, 100}}) {
    std::vector<TextLayout::Quad> quads;
    TextLayout::Lay(Text::Parse(text), 50, alignment, box, Atlas(), quads);
    return quads;
}

// Counts distinct heights among the quads. Centres less than 25 apart, half the font size, count
// as one line, since tall and low letters have different centres.
int Lines(const std::vector<TextLayout::Quad>& quads) {
    std::vector<float> tops;
    for (const auto& quad : quads) {
        bool known = false;
        for (float top : tops)
            known = known || std::abs(top - quad.rect.center().y) < 25;
        if (!known) tops.push_back(quad.rect.center().y);
    }
    return static_cast<int>(tops.size());
}

TEST(TextLayout, AlignsLinesInTheBox) {
    const auto left = Lay("Play", TextAlignment::Left);
    const auto centre = Lay("Play", TextAlignment::Center);
    const auto right = Lay("Play", TextAlignment::Right);
    const auto top = Lay("Play", TextAlignment::Top);
    const auto bottom = Lay("Play", TextAlignment::BottomLeft);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_NEAR(left.front().rect.min.x, -500, 10);
    EXPECT_NEAR(right.back().rect.max.x, 500, 10);
    // The left and right edges of a centred line are mirror images, so they add up to about 0.
    EXPECT_NEAR(centre.front().rect.min.x + centre.back().rect.max.x, 0, 10);
    EXPECT_NEAR(centre.front().rect.center().y, 0, 15);
    EXPECT_GT(top.front().rect.min.y, 40);
    EXPECT_LT(bottom.front().rect.max.y, -40);
}

TEST(TextLayout, BreaksAtNewlinesAndAtSpacesPastTheWidth) {
    EXPECT_EQ(Lines(Lay("one\ntwo", TextAlignment::Center)), 2);
    EXPECT_EQ(Lines(Lay("one two three four", TextAlignment::Center)), 1);
    const Rect narrow{{-150, -200}, {150, 200}};
    const auto wrapped = Lay("one two three four", TextAlignment::Center, narrow);
    // Only a lower bound, since the exact number of lines depends on the font's widths; the loop
    // checks that each quad stays inside.
    EXPECT_GE(Lines(wrapped), 2);
    for (const auto& quad : wrapped) {
        EXPECT_GE(quad.rect.min.x, narrow.min.x - 5);
        EXPECT_LE(quad.rect.max.x, narrow.max.x + 5);
    }
    // A word wider than the box overflows instead of breaking.
    EXPECT_EQ(Lines(Lay("Unbreakableword", TextAlignment::Center, {{-50, -50}, {50, 50}})), 1);
}

TEST(TextLayout, ASpriteTakesAGlyphsPlaceInTheLine) {
    const auto quads = Lay("<sprite=0>150", TextAlignment::Left);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].sprite, 0);
    EXPECT_NEAR(quads[0].rect.width(), TextLayout::spriteSize * 50, 1e-3);
    EXPECT_LT(quads[0].rect.max.x, quads[1].rect.min.x + 5);
    // Centred on the digits, give or take a few units.
    EXPECT_NEAR(quads[0].rect.center().y, quads[1].rect.center().y, 6);
}

TEST(TextLayout, DecodesUtf8AndDrawsUnknownCharactersAsQuestionMarks) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // A well-formed sequence gives one code point: é is C3 A9, so 3 * 64 + 0x29 = 0xE9. In the
    // overlong and surrogate cases each byte gives its own U+FFFD, which is why two bytes yield
    // two and three yield three.
    for (const Case& c : {Case{"aé€", {'a', 0xE9, 0x20AC}},
                          {"\xF0\x9F\x98\x80", {0x1F600}},
                          {"\xC3", {0xFFFD}},                             // cut short
                          {"\xC0\xAF", {0xFFFD, 0xFFFD}},                 // overlong
                          {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}}) {  // a surrogate
        EXPECT_EQ(FontAtlas::Decode(c.text), c.codepoints) << c.text;
    }
    const FontAtlas::Glyph& question = Atlas().GlyphFor('?');
    const FontAtlas::Glyph& missing = Atlas().GlyphFor(0x4E2D);  // CJK: not in DejaVu
    // The same place in the atlas means the same picture, so the missing character is drawn as the
    // question mark.
    EXPECT_EQ(missing.uvMin, question.uvMin);
    EXPECT_TRUE(Atlas().GlyphFor('W').visible);
    EXPECT_FALSE(Atlas().GlyphFor(' ').visible);
    // A space draws nothing but must still move the pen, or words would run together.
    EXPECT_GT(Atlas().GlyphFor(' ').advance, 0.0f);
}

TEST(IconArt, EveryIconHasAnInsideAndAnOutside) {
    for (const std::string& name : IconArt::Names()) {
        const std::vector<uint8_t> texels = IconArt::Draw(name, 64);
        ASSERT_EQ(texels.size(), 64u * 64u) << name;
        const auto inside =
            std::count_if(texels.begin(), texels.end(), [](uint8_t t) { return t > 128; });
        // Of 4096 texels, more than 204 and fewer than 3072 must be inside, which rules out both a
        // blank tile and a filled one.
        EXPECT_GT(inside, 64 * 64 / 20) << name;
        EXPECT_LT(inside, 64 * 64 * 3 / 4) << name;
        // The field fades to nothing before the tile's edge.
        EXPECT_EQ(texels.front(), 0) << name;
    }
    EXPECT_TRUE(IconArt::Draw("no such icon", 64).empty());
}

}  // namespace
}  // namespace cf
