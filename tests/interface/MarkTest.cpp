#include <cmath>

#include "GameFixture.h"
#include "creatures/Cell.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/Mark.h"
#include "world/Banner.h"
#include "world/Enemy.h"
#include "world/Info.h"
#include "world/Location.h"

namespace cf {
namespace {

// The status bar's marker in the real scene, on the default 540×960 screen: the inner rectangle
// runs from (100, 300) to (440, 660) pixels, and the canvas scale is 0.5.
class MarkTest : public GameFixture {
protected:
    void SetUp() override {
        // The guide is done: it does not borrow the marker.
        Data::Set("Tutorial", 3);
        OpenBuildMode();
        mark = game->info->bossMark;
        ASSERT_NE(mark, nullptr);
        target = &scene->CreateObject("Target").transform();
    }

    // Puts the target where the camera sees it at the pixel, depth units in front, and lets the
    // marker look.
    void See(glm::vec2 pixel, float depth = 30) {
        target->SetPosition(Camera::main()->ScreenToWorldPoint({pixel, depth}));
        Frames(1);
    }
    bool visible() const { return mark->canvas->isShown(); }
    glm::vec3 at() const { return mark->transform().localPosition(); }
    float angle() const { return mark->arrow->localEulerAngles().z; }
    // Local Euler angles read in [0, 360); the marker's turn is signed.
    float signedAngle() const { return std::remainder(angle(), 360.0f); }

    Mark* mark = nullptr;
    Transform* target = nullptr;
};

TEST_F(MarkTest, ATargetInsideThePaddedRectangleLeavesTheMarkerInvisible) {
    mark->Show(target, MarkStyle::Boss);
    // Just inside the left and bottom edges, which belong to the rectangle, and the far corner.
    for (glm::vec2 pixel : {glm::vec2(270, 480), glm::vec2(100.5f, 480), glm::vec2(439.5f, 659.5f),
                            glm::vec2(270, 300.5f)}) {
        SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
        See(pixel);
        EXPECT_TRUE(mark->enabled());
        EXPECT_FALSE(visible());
    }
}

TEST_F(MarkTest, AnOffScreenTargetPutsTheArrowOnTheNearestEdgeTurnedTowardsIt) {
    struct Case {
        glm::vec2 pixel;
        glm::vec2 local;  // canvas units from the centre: (clamped pixel - centre) / 0.5
        float angle;      // signed degrees; NAN: only the sign is checked
        int sign;
    };
    const Case cases[] = {
        {{3000, 480}, {340, 0}, -90, -1},      // far right: x = 540 - 100
        {{-3000, 480}, {-340, 0}, 90, 1},      // far left
        {{270, 5000}, {0, 360}, 0, 0},         // straight above the centre
        {{270, -5000}, {0, -360}, 180, 0},     // straight below
        {{440, 480}, {340, 0}, -90, -1},       // the right edge is outside
        {{1500, 3000}, {340, 360}, NAN, -1},   // up and to the right: the corner
        {{-900, -2000}, {-340, -360}, NAN, 1}  // down and to the left
    };
    mark->Show(target, MarkStyle::Boss);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << ", " << c.pixel.y);
        See(c.pixel);
        ASSERT_TRUE(visible());
        EXPECT_NEAR(at().x, c.local.x, 0.5f);
        EXPECT_NEAR(at().y, c.local.y, 0.5f);
        if (!std::isnan(c.angle)) {
            EXPECT_NEAR(std::abs(signedAngle()), std::abs(c.angle), 0.5f);
        }
        if (c.sign != 0) {
            EXPECT_EQ(signedAngle() > 0 ? 1 : -1, c.sign);
        }
    }
    // The arrow keeps its own x and y turn.
    EXPECT_NEAR(mark->arrow->localEulerAngles().x, 0, 1e-3f);
}

// The padding is the layout's: on every screen the marker keeps the same canvas distance from
// the edges, 200 units at the sides and 600 from the top, below the status bar (its panel ends
// 360 units down). In pixels a low landscape window would leave it sitting on the creature.
TEST_F(MarkTest, TheRectangleAndTheEdgeFollowAResizedScreen) {
    struct Case {
        glm::ivec2 screen;
        float scale;
    };
    for (const Case& c :
         {Case{{1080, 1920}, 1.0f}, Case{{1280, 720}, 0.375f}, Case{{1920, 1080}, 0.5625f}}) {
        SCOPED_TRACE(c.screen.x);
        input().SetScreenSize(c.screen.x, c.screen.y);
        const glm::vec2 extent = glm::vec2(c.screen) / c.scale;
        mark->Show(target, MarkStyle::Boss);
        See(glm::vec2(c.screen) * 0.5f);
        EXPECT_FALSE(visible());
        See({3000, c.screen.y * 0.5f});
        ASSERT_TRUE(visible());
        EXPECT_NEAR(at().x, extent.x * 0.5f - 200, 0.5f);
        EXPECT_NEAR(at().y, 0, 0.5f);
        See({c.screen.x * 0.5f, 3000});
        ASSERT_TRUE(visible());
        EXPECT_NEAR(at().y, extent.y * 0.5f - 600, 0.5f);
        mark->Hide();
    }
}

// The guide's place carries its own arrow and ring: anywhere the player sees it, the marker only
// covers the view. Under the status bar (its lowest 180 pixels here) it is not seen.
TEST_F(MarkTest, AGuidesPlaceInSightOutsideThePaddingIsNotMarked) {
    struct Case {
        const char* where;
        glm::vec2 pixel;
        bool guide;
        bool boss;
    };
    const Case cases[] = {
        {"in the top strip, below the bar", {270, 700}, false, true},
        {"in the side strip", {40, 480}, false, true},
        {"in the bottom strip", {270, 150}, false, true},
        {"under the status bar", {270, 800}, true, true},
        {"off the screen", {600, 480}, true, true},
        {"in the middle", {270, 480}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        mark->Show(target, MarkStyle::Guide);
        See(c.pixel);
        EXPECT_EQ(visible(), c.guide) << "the guide's place";
        mark->Show(target, MarkStyle::Boss);
        See(c.pixel);
        EXPECT_EQ(visible(), c.boss) << "the boss";
    }
}

TEST_F(MarkTest, ATargetBehindTheCameraIsPointedAtFromTheEdgeOnItsSide) {
    mark->Show(target);
    const Transform& camera = Camera::main()->transform();
    // Behind the camera and to its left: in front it would have projected to the right.
    target->SetPosition(camera.position() - camera.forward() * 10.0f - camera.right() * 3.0f);
    Frames(1);
    ASSERT_TRUE(visible());
    EXPECT_NEAR(at().x, -340, 0.5f);
    EXPECT_GT(signedAngle(), 0);
}

TEST_F(MarkTest, HideStopsThePulseAndADestroyedTargetHidesTheMarker) {
    mark->Show(target);
    See({3000, 480});
    Frames(9);
    EXPECT_GT(mark->transform().localScale().x, 1.05f);  // pulsing towards 1.25
    mark->Hide();
    EXPECT_FALSE(mark->enabled());
    EXPECT_FALSE(visible());
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(1));
    Frames(10);
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(1));

    mark->Show(target);
    Frames(1);
    ASSERT_TRUE(visible());
    scene->Destroy(target->gameObject());
    Frames(1);
    EXPECT_FALSE(mark->enabled());
    EXPECT_FALSE(visible());
}

TEST_F(MarkTest, TheBossIsMarkedFromItsSpawnToItsDeath) {
    // A creature with a cell to hunt: enemies prepared without one are worth nothing.
    player().AddCell({0, 0, 0});
    Location& world = *game->location;
    world.experience = world.maxExperience() - 1;
    world.SetEnabled(true);
    Frames(1);
    Enemy* boss = world.boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(mark->target.get(), &boss->transform());
    // It arrives announced: the horn, the banner, and the marker in the boss's colour with its
    // crown, unlike the guide's.
    EXPECT_EQ(Sounds("bossSound"), 1);
    EXPECT_EQ(game->info->bossBanner->label->text(), "Boss!");
    EXPECT_EQ(mark->arrowImage->color, mark->bossColor);
    EXPECT_NE(mark->bossColor, mark->guideColor);
    EXPECT_TRUE(mark->badge->enabled());
    boss->cells.front()->Kill();
    EXPECT_FALSE(mark->enabled());
    EXPECT_FALSE(visible());
    // The banner leaves by itself, even while the game stands still.
    Frames(150);
    EXPECT_EQ(game->info->bossBanner->label->text(), "");

    mark->Show(target);
    EXPECT_EQ(mark->arrowImage->color, mark->guideColor);
    EXPECT_FALSE(mark->badge->enabled());
}

}  // namespace
}  // namespace cf
