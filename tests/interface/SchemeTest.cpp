/*
 * Drives the body-building screen frame by frame in the real game scene: drawing cells, buying
 * size, taking cells back, starting play and restoring a saved body. The body is a pair of
 * parallel lists, points and indices, where an index names the place that a cell hangs from and -1
 * marks the root. Saved values are written before the scene is built, because it reads them as it
 * starts. The tests then feed the pointer or call the button handlers, and compare the lists with
 * the player's cells, the labels and the saved data.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Grid.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsRecorder.h"
#include "world/Info.h"

namespace cf {
namespace {

using Places = std::vector<glm::vec3>;

// The ring of six around the creature's origin, drawn counter-clockwise from +x: each place next
// to the one before, the last also next to the first.
Places Ring() {
    // Six points 60 degrees apart lie as far from each other as from the centre, so neighbours on
    // the ring are exactly one cell spacing apart and the ring closes. The centre itself stays
    // empty.
    Places ring;
    for (int k = 0; k < 6; ++k)
        ring.push_back(Around({0, 0, 0}, k));
    return ring;
}

// Values of the size events in the order they were sent. Relies on the sink being an
// AnalyticsRecorder, which keeps what it receives.
std::vector<float> SizeEvents() {
    std::vector<float> sizes;
    auto* recorder = dynamic_cast<const AnalyticsRecorder*>(&Analytics::sink());
    for (const auto& sent : recorder->events)
        if (sent.id.starts_with("Player:SizeUp")) sizes.push_back(sent.value);
    return sizes;
}

class SchemeTest : public GameFixture {
protected:
    std::string count() { return scheme().countLabel->text(); }
    std::string price() { return scheme().costLabel->text(); }
    float labelScale() { return scheme().countLabel->transform().localScale().x; }
    // Plays the drawn body and waits until the screen has closed and play has begun.
    void PlayBody() {
        scheme().Play();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil([this] { return player().enabled(); }));
    }
};

TEST_F(SchemeTest, FirstPhaseOpensWithTheStartingSizeAndPrice) {
    OpenBuildMode();
    EXPECT_EQ(count(), "3 / 3");
    EXPECT_EQ(price(), "<sprite=0>150");
    EXPECT_TRUE(scheme().canvas->enabled());
    EXPECT_TRUE(scheme().finger->enabled()) << "the demonstration runs until the first touch";
}

TEST_F(SchemeTest, FirstCellGoesAnywhereInReachAndLaterOnesOnlyNextToTheBody) {
    OpenBuildMode();
    // Two steps along +x, so the origin is later too far from this cell to join it, while one step
    // from it at 120 degrees is accepted.
    const glm::vec3 first = Around({0, 0, 0}, 0, 2);
    Draw(Around({0, 0, 0}, 1, 6));  // 5.7 from the creature: beyond its reach of 5.625
    Release();
    EXPECT_TRUE(scheme().points.empty());

    Draw(first);
    Release();
    Draw({0, 0, 0});  // two cells away from the body
    Release();
    Draw(Around(first, 2));
    Release();
    ASSERT_EQ(scheme().points.size(), 2u);
    EXPECT_NEAR(scheme().points[1].x, Around(first, 2).x, 1e-3f);
    EXPECT_EQ(scheme().indices, (std::vector<int>{-1, 0}));
    EXPECT_EQ(player().cells.size(), 2u);
    // The label reads places left / size: 3 - 2 = 1.
    EXPECT_EQ(count(), "1 / 3");
}

// The window resized after the launch, or drawn at twice its size: the cell still lands under
// the pointer.
TEST_F(SchemeTest, ADrawnCellLandsUnderThePointerOnAResizedScreen) {
    // Drawing alone saves nothing, so each round's new scene starts with an empty body again.
    for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(800, 600)}) {
        OpenBuildMode();
        input().SetScreenSize(screen.x, screen.y);
        Frames(1);
        const glm::vec3 place = Around({0, 0, 0}, 1, 2);
        Draw(place);
        Release();
        ASSERT_EQ(scheme().points.size(), 1u) << screen.x << "x" << screen.y;
        EXPECT_LT(glm::distance(scheme().points[0], place), 1e-3f) << screen.x << "x" << screen.y;
    }
}

TEST_F(SchemeTest, HeldFingerAddsItsCellOnceAndATapAddsNothing) {
    OpenBuildMode();
    input().SetPointer(PointerAction::Down, glm::vec2(Camera::main()->WorldToScreenPoint({})));
    Frames(1);
    input().SetPointer(PointerAction::Up);
    Frames(1);
    EXPECT_TRUE(scheme().points.empty()) << "places are made on held frames only";

    // Without a Release the pointer stays down, so this is one press followed by five held frames
    // over the same place.
    for (int i = 0; i < 5; ++i)
        Draw({0, 0, 0});
    EXPECT_EQ(scheme().points.size(), 1u);
    EXPECT_EQ(player().cells.size(), 1u);
}

TEST_F(SchemeTest, DragAcrossTheGroundFillsTheBodyUpToItsSize) {
    OpenBuildMode();
    // At a spacing of 0.95 this drag crosses five grid places, 0 to 3.8, but the starting size
    // stops the body at three.
    for (float x = 0; x <= 4; x += 0.25f)
        Draw({x, 0, 0});
    Release();
    EXPECT_EQ(scheme().points.size(), 3u);
    EXPECT_EQ(count(), "0 / 3");

    // Counted after the drag, so that only the new touch below can add a refusal.
    const int refusals = Sounds("noMoneySound");
    Draw({0, 0, 3});
    EXPECT_EQ(Sounds("noMoneySound"), refusals + 1) << "a touch on a complete body is refused";
    EXPECT_NE(labelScale(), 1.0f) << "and the count label punches";
    EXPECT_EQ(scheme().points.size(), 3u);
}

// Nearest returns the index of the place a new cell would hang from, or -1 when it may not be put
// there. The lowest index wins, not the shortest distance: in the two-neighbours case place 2 is
// closer at 0.9, yet place 0 at distance 1 is chosen. One crowding place refuses the spot whatever
// else fits: 0.8 from place 0 would do, but place 1 is only 0.4 away.
TEST_F(SchemeTest, NearestTakesTheLowestNeighbourAndRefusesAnyCrowdedPlace) {
    OpenBuildMode();
    struct Case {
        const char* what;
        Places points;
        glm::vec3 s;
        int parent;
    };
    const Case cases[] = {
        {"no places", {}, {0, 0, 0}, -1},
        {"taken", {{0, 0, 0}}, {0, 0, 0}, -1},
        {"too far", {{0, 0, 0}}, {1.2f, 0, 0}, -1},
        {"lowest of two neighbours", {{2, 0, 0}, {0, 0, 0}, {1, 0, 0.9f}}, {1, 0, 0}, 0},
        {"crowded after a candidate", {{0, 0, 0}, {1.2f, 0, 0}}, {0.8f, 0, 0}, -1},
        {"just outside radiusMin", {{0, 0, 0}}, {0.51f, 0, 0}, 0},
        {"at radiusMax", {{0, 0, 0}}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        scheme().points = c.points;
        EXPECT_EQ(scheme().Nearest(c.s), c.parent) << c.what;
    }
}

// A slot costs 50 times the current size: 150 at size 3, so 600 becomes 450 and the next costs
// 200. Three purchases use up 150 + 200 + 250 = 600, and the fourth, at 300, is refused without an
// event.
TEST_F(SchemeTest, GrowPriceStepsWithTheSizeBoughtBeforeIt) {
    Data::SetMoney(600);
    OpenBuildMode();
    struct Step {
        int money;
        int size;
        const char* price;
    };
    const Step steps[] = {
        {450, 4, "<sprite=0>200"}, {250, 5, "<sprite=0>250"}, {0, 6, "<sprite=0>300"}};
    for (const Step& step : steps) {
        scheme().Grow();
        EXPECT_EQ(Data::money(), step.money);
        EXPECT_EQ(Data::size(), step.size);
        EXPECT_EQ(price(), step.price);
        EXPECT_EQ(count(), std::to_string(step.size) + " / " + std::to_string(step.size));
    }
    const int refusals = Sounds("noMoneySound");
    scheme().Grow();
    EXPECT_EQ(Data::size(), 6) << "no money left";
    EXPECT_EQ(Sounds("noMoneySound"), refusals + 1);
    EXPECT_EQ(SizeEvents(), (std::vector<float>{4, 5, 6}));
}

TEST_F(SchemeTest, ButtonsDoNothingWhileTheScreenOpens) {
    Data::SetMoney(600);
    Start();
    // Stops in the interval where the canvas already shows but the scheme does not yet take input.
    ASSERT_TRUE(RunUntil([this] { return scheme().canvas->enabled(); }));
    ASSERT_FALSE(scheme().enabled());
    const int clicks = Sounds("clickSound");
    scheme().Grow();
    scheme().Clear();
    scheme().Play();
    EXPECT_EQ(Sounds("clickSound"), clicks);
    EXPECT_EQ(Data::money(), 600);
}

TEST_F(SchemeTest, ClearTakesTheNewestCellBackAndClicksOnAnEmptyBody) {
    OpenBuildMode();
    int clicks = Sounds("clickSound");
    scheme().Clear();
    EXPECT_EQ(Sounds("clickSound"), ++clicks);
    EXPECT_TRUE(scheme().points.empty());

    // Clear must shorten points, indices and the player's cells together, since the lists are
    // matched by position.
    DrawEach(Places{{0, 0, 0}, Around({0, 0, 0}, 0)});
    scheme().Clear();
    EXPECT_EQ(Sounds("clickSound"), ++clicks);
    EXPECT_EQ(scheme().points.size(), 1u);
    EXPECT_EQ(scheme().indices.size(), 1u);
    EXPECT_EQ(player().cells.size(), 1u);
    EXPECT_EQ(count(), "2 / 3");
}

TEST_F(SchemeTest, PlayWaitsForEveryCellThenSavesTheBodyAndStartsPlay) {
    OpenBuildMode();
    DrawEach(Places{{0, 0, 0}, Around({0, 0, 0}, 0)});
    const int refusals = Sounds("noMoneySound");
    // Two of three cells are drawn, so Play is refused and the screen stays open for the third.
    scheme().Play();
    EXPECT_EQ(Sounds("noMoneySound"), refusals + 1);
    EXPECT_TRUE(scheme().enabled());
    EXPECT_EQ(Data::GetInts("Indices").size(), 0u) << "nothing saved before play";

    DrawEach(Places{Around({0, 0, 0}, 1)});
    PlayBody();
    EXPECT_FALSE(scheme().canvas->enabled());
    EXPECT_EQ(Data::GetVectors("Points").size(), 3u);
    // The third place touches both earlier ones and hangs from the lower index, 0.
    EXPECT_EQ(Data::GetInts("Indices"), (std::vector<int>{-1, 0, 0}));
}

TEST_F(SchemeTest, RingOfSixHangsItsFarSideFromTheShorterWayOnPlay) {
    Data::SetSize(6);
    OpenBuildMode();
    DrawEach(Ring());
    // While drawing, a cell can only hang from an earlier one: place 5 touches 4 and 0 and takes
    // 0, while place 4 has only 3 to hang from.
    EXPECT_EQ(scheme().indices, (std::vector<int>{-1, 0, 1, 2, 3, 0}));
    PlayBody();
    // Play hangs place 4 anew: through 3 it is four links from the root (4, 3, 2, 1, 0), through 5
    // only two (4, 5, 0). Place 3 is three links away on either side and keeps its parent.
    EXPECT_EQ(scheme().indices, (std::vector<int>{-1, 0, 1, 2, 5, 0}));
    EXPECT_EQ(Data::GetInts("Indices"), (std::vector<int>{-1, 0, 1, 2, 5, 0}));
}

TEST_F(SchemeTest, ClearAfterTheRingCannotLeaveALoopBehind) {
    // The ring as played before: place 4 hangs from place 5, which Clear then takes away.
    Data::SetSize(6);
    Data::SetVectors("Points", Ring());
    Data::SetInts("Indices", {-1, 0, 1, 2, 5, 0});
    OpenBuildMode();
    // Saved cells appear one by one, so all six must be there before Clear takes the newest.
    ASSERT_TRUE(RunUntil([this] { return player().cells.size() == 6; }));
    scheme().Clear();
    // Next to place 4 alone: drawn, it hangs from 4 while 4 still names index 5.
    DrawEach(Places{Around(Ring()[4], 4)});
    // Places 4 and 5 now name each other, which is the loop that Play has to undo.
    ASSERT_EQ(scheme().indices, (std::vector<int>{-1, 0, 1, 2, 5, 4}));
    PlayBody();
    EXPECT_EQ(Data::GetInts("Indices"), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    // The mended body is a plain chain, so place j is j links from the root; in a loop the root
    // would never be reached.
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(scheme().Range(j), j) << "place " << j;
}

TEST_F(SchemeTest, ShowRebuildsTheSavedBodyWithinHalfASecond) {
    Data::SetSize(6);
    Data::SetVectors("Points", Ring());
    Data::SetInts("Indices", {-1, 0, 1, 2, 5, 0});
    Start();
    // The player is tested first because player() dereferences it.
    ASSERT_TRUE(RunUntil([this] { return game->player && !player().cells.empty(); }));
    EXPECT_TRUE(scheme().canvas->enabled());
    EXPECT_EQ(player().cells.size(), 1u) << "the first cell as the screen opens";
    // One cell each 5 frames: 12 frames add two to the first. After 30 frames, half a second, all
    // six are out.
    Frames(12);
    EXPECT_EQ(player().cells.size(), 3u) << "one every 0.5 / 6 s";
    Frames(18);
    EXPECT_EQ(player().cells.size(), 6u);
    EXPECT_EQ(count(), "0 / 6");
}

TEST_F(SchemeTest, DemonstrationLoopsAlongTheTrajectoryUntilTheFirstTouch) {
    OpenBuildMode();
    Transform& dot = scheme().point->transform();
    const Places& path = scheme().trajectory;
    EXPECT_TRUE(scheme().finger->enabled());
    EXPECT_FALSE(scheme().point->enabled()) << "the hand shows, the drawing dot does not";
    EXPECT_NEAR(glm::distance(dot.localPosition(), path.front()), 0, 1e-3f);
    Frames(15 + 30);  // grown in over 0.25 s, then half of the 1 s path
    EXPECT_FLOAT_EQ(dot.localScale().x, 1);
    EXPECT_TRUE(scheme().trail->emitting);
    EXPECT_NEAR(dot.localPosition().x, path[path.size() / 2].x, 1.0f) << "halfway along the arc";
    Frames(30 + 15);
    EXPECT_NEAR(glm::distance(dot.localPosition(), path.back()), 0, 1e-3f);
    EXPECT_NEAR(dot.localScale().x, 0, 1e-4f);
    // Frame 106 of the demonstration. A loop takes 105: 15 to grow in, 60 along the path, 15 to
    // shrink and 15 more before it restarts.
    Frames(16);
    EXPECT_NEAR(glm::distance(dot.localPosition(), path.front()), 0, 1e-3f)
        << "a loop lasts 1.75 s, then starts over";
    EXPECT_TRUE(scheme().trail->emitting);

    Draw({0, 0, 3});
    EXPECT_FALSE(scheme().finger->enabled());
    EXPECT_TRUE(scheme().point->enabled());
    const glm::vec3 under = dot.localPosition();
    // Longer than a whole loop, so a demonstration still running would have moved the dot.
    Frames(120);
    EXPECT_EQ(dot.localPosition(), under) << "the demonstration is over for this phase";
}

// Repair keeps the places that connect to the root, orders them so that each has a neighbour
// before it, and links them anew. In the fourth case c touches only b, so b moves ahead of it. A
// link to a later index is not damage in itself: the sound ring keeps 4 hanging from 5.
TEST_F(SchemeTest, DamagedSavedBodyIsRepairedAndSavedWhenRead) {
    const glm::vec3 a{0, 0, 0}, b = Around(a, 0), c = Around(a, 0, 2), far = Around(a, 0, 5);
    struct Case {
        const char* what;
        Places points;
        std::vector<int> indices;
        Places repairedPoints;
        std::vector<int> repairedIndices;
    };
    const Case cases[] = {
        {"fewer links than places", {a, b, c}, {-1}, {a, b, c}, {-1, 0, 1}},
        {"links in a loop", {a, b, c}, {-1, 2, 1}, {a, b, c}, {-1, 0, 1}},
        {"a place no chain reaches", {a, b, far}, {-1, 0, 1}, {a, b}, {-1, 0}},
        {"a place before its only neighbour", {a, c, b}, {-1, 2, 0}, {a, b, c}, {-1, 0, 1}},
        {"a sound ring stays as it is", Ring(), {-1, 0, 1, 2, 5, 0}, Ring(), {-1, 0, 1, 2, 5, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The round before saved its repaired body, which must not leak into this case.
        Data::Reset();
        Data::SetVectors("Points", k.points);
        Data::SetInts("Indices", k.indices);
        Start();
        ASSERT_EQ(scheme().points.size(), k.repairedPoints.size());
        for (size_t i = 0; i < k.repairedPoints.size(); ++i)
            EXPECT_NEAR(glm::distance(scheme().points[i], k.repairedPoints[i]), 0, 1e-4f);
        EXPECT_EQ(scheme().indices, k.repairedIndices);
        // The repair is written back at once, without waiting for Play.
        EXPECT_EQ(Data::GetInts("Indices"), k.repairedIndices);
        EXPECT_EQ(Data::GetVectors("Points").size(), k.repairedPoints.size());
    }
}

TEST_F(SchemeTest, AbsurdSavedCountIsDamageNotAnAllocation) {
    // Only the counts are saved, with no places behind them, so the body reads as empty and the
    // stored count is corrected to 0.
    Data::Set("PointsCount", 2000000000);
    Data::Set("IndicesCount", 2000000000);
    OpenBuildMode();
    EXPECT_TRUE(scheme().points.empty());
    EXPECT_EQ(Data::Get("PointsCount", -1), 0);
    EXPECT_EQ(count(), "3 / 3");
    DrawEach(Places{{0, 0, 0}});
    EXPECT_EQ(scheme().points.size(), 1u) << "the body is drawn anew";
}

// Every grid place within the build reach, nearest the creature first: each has a neighbour
// before it. Some lie off the screen's sides.
Places PlacesInReach(Player& body) {
    Places places;
    const float reach = body.gridRadius * 1.25f;
    for (int row = -10; row <= 10; ++row)
        for (int column = -10; column <= 10; ++column) {
            const glm::vec3 place = body.grid->CellToWorld({column, row});
            // The small margin keeps places right on the border from depending on rounding.
            if (glm::length(place) < reach - 0.01f) places.push_back(place);
        }
    std::sort(places.begin(), places.end(),
              [](glm::vec3 a, glm::vec3 b) { return glm::length(a) < glm::length(b); });
    return places;
}

TEST_F(SchemeTest, ASavedSizeBeyondTheReachIsClampedSoPlayStillStarts) {
    Data::SetSize(1'000'000);
    Data::SetMoney(INT_MAX);
    OpenBuildMode();
    // One long drag, as over the buttons a dab could not start on.
    for (glm::vec3 place : PlacesInReach(player()))
        Draw(place);
    Release();
    // How many places fit depends on the reach and the screen, so the count is taken from the
    // scheme and serves as the expected size below.
    const int drawn = static_cast<int>(scheme().points.size());
    EXPECT_GT(drawn, 100);
    EXPECT_EQ(count(), "0 / " + std::to_string(drawn)) << "the size is what can be drawn";

    scheme().Grow();
    EXPECT_EQ(Data::money(), INT_MAX) << "no money for a slot that could never be drawn";
    PlayBody();
    EXPECT_EQ(static_cast<int>(player().cells.size()), drawn);
}

TEST_F(SchemeTest, TheCountFollowsTheScreenAndNeverCutsTheDrawnBody) {
    // A damaged size: the screen alone bounds what can be drawn.
    Data::SetSize(1'000'000);
    OpenBuildMode();
    input().SetScreenSize(540, 960);
    Frames(1);
    const std::string tall = count();
    input().SetScreenSize(1280, 720);
    Frames(1);
    const std::string wide = count();
    EXPECT_NE(wide, tall) << "the labels follow a resized window";

    // Drawn on the wide screen, so the body includes places that the tall one cannot show.
    for (glm::vec3 place : PlacesInReach(player()))
        Draw(place);
    Release();
    const std::string drawn = std::to_string(scheme().points.size());
    EXPECT_EQ(count(), "0 / " + drawn);
    input().SetScreenSize(540, 960);
    Frames(1);
    EXPECT_EQ(count(), "0 / " + drawn) << "places off the tall screen stay in the body";
    // The price follows the bounded size, not the million in the saved data. This local hides the
    // fixture's price(), hence this-> below.
    const int price = 50 * static_cast<int>(scheme().points.size());
    EXPECT_EQ(scheme().cost(), price);
    EXPECT_EQ(this->price(), "<sprite=0>" + std::to_string(price));
}

TEST_F(SchemeTest, MoneyAtTheLimitStaysThereWhenACorePays) {
    Data::SetMoney(INT_MAX - 1);
    Start();
    // INT_MAX - 1 + 5 does not fit in an int, so the sum has to stop at the limit instead of
    // wrapping to a negative amount.
    game->info->AddMoney(5);
    EXPECT_EQ(Data::money(), INT_MAX);
    game->info->AddMoney(-INT_MAX);
    EXPECT_EQ(Data::money(), 0);
}

}  // namespace
}  // namespace cf
