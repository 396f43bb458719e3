#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/LocalizationTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "interface/Hints.h"
#include "world/Banner.h"
#include "world/Fail.h"
#include "world/Info.h"
#include "world/L10n.h"
#include "world/Win.h"

namespace cf {
namespace {

struct Box {
    glm::vec2 min, max;
};

Box OnScreen(const glm::mat4& toScreen, const Rect& rect) {
    const glm::vec2 a(toScreen * glm::vec4(rect.min, 0, 1));
    const glm::vec2 b(toScreen * glm::vec4(rect.max, 0, 1));
    return {glm::min(a, b), glm::max(a, b)};
}

bool Inside(const Box& inner, const Box& outer, float slack) {
    return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
           inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}

// Every screen open at once, in one language, with the longest texts the game writes into them.
class TextFitsTest : public GameFixture {
protected:
    void OpenEverything(const std::string& language) {
        Data::SetMoney(999999);
        scene.reset();
        scene = std::make_unique<Scene>(1);
        game = &GameScene::Build(*scene, language);
        Frames(60);
        std::vector<Canvas*> canvases;
        scene->FindObjectsOfType(canvases, true);
        for (Canvas* canvas : canvases)
            canvas->SetEnabled(true);
        for (Button* button : upgrade().buttons)
            button->gameObject().SetActive(true);
        upgrade().cores->gameObject().SetActive(true);
        upgrade().coresLabel->SetText("<sprite=0>50");
        for (Text* level : upgrade().levelLabels)
            level->SetText(L10n::F("Level {0} → {1}", {"19", "20"}));
        game->info->SetLevel(99);
        game->info->UpdateMoney();
        const std::string results = L10n::F("Time {0}", {"59:59"}) + "   " +
                                    L10n::F("Kills {0}", {"9999"}) + "\n" +
                                    L10n::F("Cores {0}", {"9999"}) + "   <sprite=0>+9999";
        game->win->results->SetText(results);
        game->fail->results->SetText(results);
        std::vector<Banner*> banners;
        scene->FindObjectsOfType(banners, true);
        for (Banner* banner : banners)
            banner->Show();
        // The banners pop in on unscaled time; the hints would hide themselves again.
        std::vector<Hints*> hints;
        scene->FindObjectsOfType(hints, true);
        for (Hints* guide : hints)
            guide->SetEnabled(false);
        Frames(30);
    }

    // Each shown label against its own box and against the panel or button it sits on.
    std::vector<std::string> Overflows() {
        std::vector<std::string> found;
        std::vector<Canvas*> canvases;
        scene->FindObjectsOfType(canvases);
        for (const Canvas* canvas : canvases) {
            if (!canvas->isShown()) continue;
            std::map<const Transform*, Box> backed;  // objects drawn with an image
            canvas->Visit(
                [&](RectTransform& rect, const glm::mat4& toScreen, float) {
                    const GameObject& object = rect.gameObject();
                    const Box box = OnScreen(toScreen, rect.rect());
                    const Image* image = object.GetComponent<Image>();
                    if (image && image->isActiveAndEnabled() && image->shape != ImageShape::Icon)
                        backed[&rect.transform()] = box;
                    const Text* text = object.GetComponent<Text>();
                    if (!text || !text->isActiveAndEnabled() || text->text().empty()) return;
                    const std::string name = object.name + " \"" + text->text() + "\"";
                    const glm::vec2 size = rect.rect().size();
                    const float fitted = text->FittedSize(size);
                    const glm::vec2 block = TextFit::Extent(text->runs(), fitted, size);
                    if (block.x > size.x + 0.5f || block.y > size.y + 0.5f) {
                        std::ostringstream line;
                        line << name << " takes " << block.x << "x" << block.y << " of " << size.x
                             << "x" << size.y;
                        found.push_back(line.str());
                    }
                    for (const Transform* up = rect.transform().parent(); up; up = up->parent()) {
                        auto behind = backed.find(up);
                        if (behind == backed.end()) continue;
                        if (!Inside(box, behind->second, 1.0f))
                            found.push_back(name + " lies outside " + up->gameObject().name);
                        break;
                    }
                },
                false);
        }
        return found;
    }
};

TEST_F(TextFitsTest, EveryScreenInEveryLanguageKeepsItsTextInsideItsBoxes) {
    for (const std::string& language : LocalizationTemplate::Languages()) {
        OpenEverything(language);
        std::set<std::string> overflows;
        // Both hints of the loss screen, whichever a loss picks.
        for (const char* hint : {"Buy a cell: a bigger creature lasts longer",
                                 "Keep moving: enemies hurt when they touch you"}) {
            game->fail->hint->SetText(L10n::T(hint));
            for (const std::string& overflow : Overflows())
                overflows.insert(overflow);
        }
        for (const std::string& overflow : overflows)
            ADD_FAILURE() << language << ": " << overflow;
    }
}

// The choice opens while the status bar stays in view (its level and experience are what the
// player just earned): the panel must not lie over the bar on a phone or a desktop window.
TEST_F(TextFitsTest, TheChoiceOpensBelowTheStatusBar) {
    OpenEverything("en");
    Transform* bar = nullptr;
    for (Transform* child : game->info->canvas->transform().children())
        if (child->gameObject().name == "Panel") bar = child;
    ASSERT_NE(bar, nullptr);
    upgrade().panel->SetLocalScale(glm::vec3(1.0f));
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(1920, 1080),
                              glm::ivec2(1080, 2400)}) {
        SCOPED_TRACE(screen.x);
        input().SetScreenSize(screen.x, screen.y);
        Frames(1);
        const Rect status = bar->gameObject().GetComponent<RectTransform>()->ScreenRect();
        const Rect choice =
            upgrade().panel->gameObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LT(choice.max.y, status.min.y);
    }
}

TEST(TextFit, ALabelShrinksToSeventyPercentThenWrapsThenShrinksOnlyAsLastResort) {
    const std::vector<TextRun> word = Text::Parse("Undo");
    const float wide = TextFit::Extent(word, 100, {0, 0}).x;  // one line, unlimited
    struct Case {
        const char* text;
        glm::vec2 box;
        float low, high;  // the fitted size lies within
    };
    const Case cases[] = {
        // Fits: keeps its size.
        {"Undo", {wide + 1, 100}, 100, 100},
        // A little too wide for one line: shrinks, still one line.
        {"Undo", {wide * 0.8f, 100}, 79, 80.5f},
        // Far too wide for one line, room for two: stops shrinking at 70 % and wraps.
        {"Undo Undo", {wide * 1.1f, 200}, 70, 100},
        // A single word far too wide: below 70 %, the last resort.
        {"Undo", {wide * 0.5f, 100}, 49, 50.5f},
        // No box: nothing to fit.
        {"Undo Undo Undo", {0, 0}, 100, 100},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = Text::Parse(c.text);
        const float size = TextFit::Size(runs, 100, c.box);
        EXPECT_GE(size, c.low) << c.text << " in " << c.box.x << "x" << c.box.y;
        EXPECT_LE(size, c.high) << c.text << " in " << c.box.x << "x" << c.box.y;
        const glm::vec2 block = TextFit::Extent(runs, size, c.box);
        if (c.box.x > 0) {
            EXPECT_LE(block.x, c.box.x + 0.01f) << c.text;
            EXPECT_LE(block.y, c.box.y + 0.01f) << c.text;
        }
    }
    // A box made for one line keeps to one while 70 % is enough, though two lines would fit
    // at a larger size.
    const std::vector<TextRun> pair = Text::Parse("Undo Undo");
    const glm::vec2 box{TextFit::Extent(pair, 100, {0, 0}).x * 0.8f, 150};
    const float size = TextFit::Size(pair, 100, box);
    EXPECT_NEAR(size, 80, 1);
    EXPECT_EQ(TextFit::Extent(pair, size, box).y, size);
}

}  // namespace
}  // namespace cf
