/*
 * Checks how canvases and rects turn canvas units into screen pixels, which graphics are listed
 * for drawing, and how label text splits into runs. Positions and sizes are given in canvas units
 * and Pixel converts an offset from the screen's centre, so most rect expectations hold at the
 * fixture's own screen size. Where a test resizes the screen under an existing canvas, it runs a
 * frame before reading rects. The text tests need neither screen nor fixture.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace cf {
namespace {

struct LayoutTest : UiFixture, ::testing::Test {};

TEST_F(LayoutTest, ScaleFactorFitsTheReferenceOnEveryScreen) {
    struct Case {
        int width, height;
        float scale;
        glm::vec2 size;  // canvas units
    };
    // The scale is the smaller of width / 1080 and height / 1920, so the whole reference area
    // fits. For 1920x1080 that is min(1.778, 0.5625) = 0.5625, and the canvas width is 1920 /
    // 0.5625 = 3413.33.
    for (Case c : {Case{1080, 1920, 1.0f, {1080, 1920}},
                   {540, 960, 0.5f, {1080, 1920}},
                   {1080, 2400, 1.0f, {1080, 2400}},         // a tall phone: the width decides
                   {1920, 1080, 0.5625f, {3413.33f, 1920}},  // landscape: the height decides
                   {1536, 2048, 1.0667f, {1440, 1920}}}) {   // a tablet, wider than 9:16
        // Set before the canvas is added, as its scale is read with no frame in between.
        input().SetScreenSize(c.width, c.height);
        Canvas& canvas = AddCanvas("screen");
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.size().x, c.size.x, 0.05f) << c.width << "x" << c.height;
        EXPECT_NEAR(canvas.size().y, c.size.y, 0.05f) << c.width << "x" << c.height;
    }
}

TEST_F(LayoutTest, AnchoredElementsFollowTheirEdgeWhenTheScreenChanges) {
    input().SetScreenSize(540, 960);
    Canvas& canvas = AddCanvas("info");
    GameObject& gear = scene->CreateObject("gear", &canvas.transform());
    RectTransform& rect = gear.AddComponent<RectTransform>();
    rect.Place({1, 1}, {-60, -60}, {150, 150}, {1, 1});  // top-right corner, 60 units in
    Frame();
    // At scale 0.5 the 60 units become 30 pixels and the 150 become 75, so the rect lies 105 to 30
    // pixels in from the corner.
    EXPECT_EQ(rect.ScreenRect(), (Rect{{540 - 105, 960 - 105}, {540 - 30, 960 - 30}}));

    input().SetScreenSize(1080, 2400);
    Frame();
    EXPECT_EQ(rect.ScreenRect(), (Rect{{1080 - 210, 2400 - 210}, {1080 - 60, 2400 - 60}}));
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(-60, -60));
    // World positions of UI objects are screen pixels: the pivot sits at the rect's corner.
    EXPECT_NEAR(gear.transform().position().x, 1080 - 60, 1e-3f);
    EXPECT_NEAR(gear.transform().position().y, 2400 - 60, 1e-3f);
}

TEST_F(LayoutTest, StretchedChildrenAndTransformScaleShapeTheScreenRect) {
    Canvas& canvas = AddCanvas("upgrade");
    RectTransform& panel = AddElement(canvas.transform(), {0, 100}, {800, 600}, "panel");
    GameObject& inner = scene->CreateObject("inner", &panel.transform());
    RectTransform& fill = inner.AddComponent<RectTransform>();
    fill.Stretch({20, 20}, {20, 20});
    // The panel covers -400 to 400 across and -200 to 400 up; 20 units come off each side.
    EXPECT_EQ(fill.ScreenRect(), (Rect{Pixel({-380, -180}), Pixel({380, 380})}));

    panel.transform().SetLocalScale({0.5f, 0.5f, 1});  // a tween half way through its pop
    // Scaling works about the panel's centre at (0, 100): the top edge was 280 above it and is now
    // 140 above, at 240.
    EXPECT_EQ(fill.ScreenRect(), (Rect{Pixel({-190, -40}), Pixel({190, 240})}));
    EXPECT_TRUE(fill.ContainsScreenPoint(Pixel({0, 100})));
    panel.transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(fill.ContainsScreenPoint(Pixel({0, 100}))) << "scaled to nothing, hit nowhere";
}

TEST_F(LayoutTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    Canvas& canvas = AddCanvas("scheme");
    RectTransform& rect = AddElement(canvas.transform(), {10, 20}, {100, 100});
    rect.SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(10, 20));
    // The same (10, 20) is now measured from the bottom-left corner, so the element moves on
    // screen although its position value stays.
    EXPECT_EQ(rect.ScreenCenter(), glm::vec2(10, 20));
    rect.SetPivot({0, 0});
    // The rect's own corner now sits at (10, 20), so its centre is 50 further each way.
    EXPECT_EQ(rect.ScreenCenter(), glm::vec2(60, 70));
}

TEST_F(LayoutTest, DrawItemsComeInDrawOrderWithGroupAlphaAndPressScale) {
    Canvas& later = AddCanvas("health", 2);
    Canvas& first = AddCanvas("info", 1);
    RectTransform& bar = AddElement(later.transform(), {0, 0}, {400, 50}, "bar");
    bar.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& fill = AddElement(bar.transform(), {0, 0}, {400, 50}, "fill");
    Image& fillImage = fill.gameObject().AddComponent<Image>();
    // Group alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25.
    fill.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Button& grow = AddButton(first.transform(), "info.Grow", {0, 0});
    Image& growImage = grow.gameObject().AddComponent<Image>();
    Text& label = grow.gameObject().AddComponent<Text>();
    RectTransform& hidden = AddElement(first.transform(), {0, 0}, {10, 10}, "hidden");
    hidden.gameObject().AddComponent<Image>();
    hidden.gameObject().SetActive(false);

    std::vector<UiDrawItem> items;
    events().CollectDrawItems(items);
    ASSERT_EQ(items.size(), 3u);
    // The lower sort order comes first although that canvas was created second, and graphics on
    // one object follow the order they were added. The bar has no graphic and the hidden image is
    // inactive, so neither yields an item.
    EXPECT_EQ(items[0].graphic, &growImage);
    EXPECT_EQ(items[1].graphic, &label);
    EXPECT_EQ(items[2].graphic, &fillImage);
    EXPECT_FLOAT_EQ(items[2].alpha, 0.25f);
    EXPECT_EQ(items[0].toScreen * glm::vec4(items[0].rect.max, 0, 1),
              glm::vec4(Pixel({100, 100}), 0, 1));

    Down({0, 0});
    items.clear();
    events().CollectDrawItems(items);
    // Only the drawing shrinks, 100 * 0.95 = 95. If the hit area shrank too, a press near the rim
    // would fall off the button.
    const glm::vec2 corner(items[0].toScreen * glm::vec4(items[0].rect.max, 0, 1));
    EXPECT_NEAR(corner.x, Pixel({95, 95}).x, 1e-3f) << "a pressed button draws 5 % smaller";
    EXPECT_EQ(grow.rectTransform()->ScreenRect().max, Pixel({100, 100})) << "but hits as laid out";
    Up();

    later.SetEnabled(false);
    items.clear();
    events().CollectDrawItems(items);
    EXPECT_EQ(items.size(), 2u);
}

TEST(TextRuns, SpriteTagsSplitOutAndEverythingElseStaysText) {
    using Runs = std::vector<TextRun>;
    // A sprite run has empty text and the sprite's number; a text run carries -1 instead.
    const TextRun coin{"", 0};
    struct Case {
        const char* text;
        Runs runs;
    };
    // Only digits between the equals sign and the closing bracket make a tag. A missing number, a
    // minus sign or a missing bracket leaves the characters as text. Text without characters gives
    // no runs at all.
    for (const Case& c : {Case{"<sprite=0> 120", {coin, {" 120", -1}}},
                          {"Grow 50<sprite=0>", {{"Grow 50", -1}, coin}},
                          {"a<sprite=12><sprite=0>b", {{"a", -1}, {"", 12}, coin, {"b", -1}}},
                          {"", {}},
                          {"<sprite=>", {{"<sprite=>", -1}}},
                          {"<sprite=x1>", {{"<sprite=x1>", -1}}},
                          {"<sprite=-1>", {{"<sprite=-1>", -1}}},
                          {"<sprite=0", {{"<sprite=0", -1}}},
                          {"<b>5</b>", {{"<b>5</b>", -1}}},
                          {"<<sprite=3>>", {{"<", -1}, {"", 3}, {">", -1}}}}) {
        EXPECT_EQ(Text::Parse(c.text), c.runs) << c.text;
    }
}

TEST(TextRuns, LabelKeepsItsParseUntilTheTextChanges) {
    Scene scene;
    Text& label = scene.CreateObject("moneyLabel").AddComponent<Text>();
    label.SetText("<sprite=0>5");
    ASSERT_EQ(label.runs().size(), 2u);
    label.SetText("7");
    // Runs kept from the first text would still number two. The assertion also guards the index
    // below.
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_EQ(label.runs()[0].text, "7");
}

}  // namespace
}  // namespace cf
