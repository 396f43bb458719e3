/*
 * Tests the choice a level-up opens: which kinds it offers, what taking one changes, and how the
 * opening choices follow one another. Each test starts with OpenFirstChoice, which builds a body
 * and runs play until the first choice takes presses. Some then use Prepare to force a level,
 * taken kinds and free places, and call UpdateAvailables or Show themselves. available() is the
 * ordered list that options are drawn from and offered() is what was drawn, so several checks
 * compare the two.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "creatures/Organ.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace cf {
namespace {

using Kinds = std::vector<UpgradeType>;
using enum UpgradeType;

// Play begun on a body of three cells in a row: the first level-up's choice is open.
class UpgradeTest : public GameFixture {
protected:
    void OpenFirstChoice() {
        OpenBuildMode();
        DrawEach(std::vector<glm::vec3>{{0, 0, 0}, Around({0, 0, 0}, 0), Around({0, 0, 0}, 0, 2)});
        scheme().Play();
        ASSERT_TRUE(RunUntil([this] { return Open(); }));
        ASSERT_EQ(player().level, 1);
    }
    // A level-up in a state the test sets: the level, the upgrades taken, free places or none.
    void Prepare(int level, std::vector<UpgradeType> taken, bool sides, bool tops) {
        // The open choice is closed first, so that the test's own Show starts from a hidden one.
        // The reset then makes the increments below count from zero: taking {Sword, Bow} leaves
        // those two at 1 and the rest at 0.
        upgrade().ForceHide();
        upgrade().ResetLevels();
        player().level = level;
        for (UpgradeType type : taken)
            ++upgrade().levels[static_cast<int>(type)];
        // An empty list means no free place. A true flag leaves the list as it is and does not
        // refill it, so places cleared by one call stay cleared for the next.
        if (!sides) player().sides.clear();
        if (!tops) player().tops.clear();
    }
    // Shown and taking presses.
    bool Open() { return upgrade().canvas->enabled() && upgrade().enabled(); }
    Kinds Available() { return upgrade().available(); }
    bool Shown(Button* button) { return button->gameObject().activeSelf(); }
};

TEST_F(UpgradeTest, FirstChoiceOffersThreeOfTheFourStartingWeapons) {
    OpenFirstChoice();
    EXPECT_TRUE(upgrade().canvas->enabled());
    EXPECT_EQ(scene->time.timeScale, 0) << "the choice pauses the game";
    const Kinds offered = upgrade().offered();
    ASSERT_EQ(offered.size(), 3u);
    // Any three of the four may be drawn, so membership is checked and not a fixed list.
    for (UpgradeType kind : offered)
        EXPECT_TRUE(kind == Sword || kind == Electro || kind == Bow || kind == Cannon);
    EXPECT_FALSE(Shown(upgrade().cores));
}

TEST_F(UpgradeTest, OptionsAreDistinctAndTheFirstTwoDrawnMoveToTheEnd) {
    OpenFirstChoice();
    // The case names count the kinds available, not the weapons taken: Sword and Bow alone make
    // "three kinds". A choice shows at most three, so five kinds still give 3 options.
    struct Case {
        const char* what;
        std::vector<UpgradeType> taken;
        size_t options;
    };
    // Above the start level, no side place free and a top place free: only improvements.
    const Case cases[] = {
        {"one kind", {Sword}, 1},
        {"two kinds", {Sword, Electro}, 2},
        {"three kinds", {Sword, Bow}, 3},
        {"five kinds", {Sword, Bow, Electro, Cannon}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(3, c.taken, false, true);
        upgrade().UpdateAvailables();
        // Copied before Show, because drawing the options reorders the list.
        const Kinds before = Available();
        upgrade().Show();
        const Kinds offered = upgrade().offered();
        const Kinds after = Available();
        ASSERT_EQ(offered.size(), c.options);
        for (UpgradeType kind : offered)
            EXPECT_NE(std::find(before.begin(), before.end(), kind), before.end());
        ASSERT_EQ(after.size(), before.size());
        // A single kind has nothing to change places with, and the size minus 2 below would wrap
        // around for it.
        if (before.size() < 2) {
            EXPECT_EQ(after, before);
            continue;
        }
        // after = before without the first two drawn, then the second, then the first.
        const UpgradeType second = after[after.size() - 2];
        const UpgradeType first = after.back();
        EXPECT_NE(first, second);
        EXPECT_NE(std::find(offered.begin(), offered.end(), first), offered.end());
        EXPECT_NE(std::find(offered.begin(), offered.end(), second), offered.end());
        // The kinds not among the first two drawn must keep their order. For example, from {A, B,
        // C} with C drawn first and A second, the list becomes {B, A, C}, and the rest compared
        // here is {B}.
        Kinds rest = before;
        std::erase(rest, first);
        std::erase(rest, second);
        EXPECT_EQ(Kinds(after.begin(), after.end() - 2), rest);
    }
}

TEST_F(UpgradeTest, NoFreePlaceOffersMoneyInstead) {
    OpenFirstChoice();
    Prepare(3, {Sword}, false, false);
    // Read before the choice, so that the payout is checked as a difference and does not depend on
    // the starting balance.
    const int money = Data::money();
    upgrade().Show();
    EXPECT_TRUE(upgrade().offered().empty());
    EXPECT_TRUE(Shown(upgrade().cores));
    EXPECT_EQ(upgrade().coresLabel->text(), "<sprite=0>50");
    ASSERT_TRUE(RunUntil([this] { return Open(); }));
    upgrade().Cores();
    EXPECT_EQ(Data::money(), money + 50);
}

TEST_F(UpgradeTest, AvailableKindsFollowTheLevelAndTheFreePlaces) {
    OpenFirstChoice();
    Prepare(1, {Sword}, true, true);
    struct Step {
        const char* what;
        int level;
        bool clearSides;
        bool clearTops;
        Kinds available;
    };
    // The steps run in order on the same player. Level 2 still counts as the start level and 3 is
    // the first above it; the last step empties the top places, and they stay empty for the checks
    // after the loop.
    const Step steps[] = {
        {"at the start level only the starting weapons",
         2,
         false,
         false,
         {Sword, Electro, Bow, Cannon}},
        {"above it the side kinds and the sword's improvement join",
         3,
         false,
         false,
         {Sword, Electro, Bow, Cannon, Shield, Move, Turn, SwordLength}},
        {"no top place withdraws the improvement",
         4,
         false,
         true,
         {Sword, Electro, Bow, Cannon, Shield, Move, Turn}},
    };
    for (const Step& step : steps) {
        player().level = step.level;
        if (step.clearTops) player().tops.clear();
        upgrade().UpdateAvailables();
        EXPECT_EQ(Available(), step.available) << step.what;
    }
    // Kept so that the same places can be given back after the list has been emptied.
    const std::vector<Transform*> sides = player().sides;
    player().sides.clear();
    upgrade().UpdateAvailables();
    EXPECT_TRUE(Available().empty()) << "no side place withdraws every side kind";
    player().sides = sides;
    // Starting weapons that were withdrawn do not return with the places, while the side kinds do.
    // The list therefore depends on what happened before, not only on the present level and
    // places.
    upgrade().UpdateAvailables();
    EXPECT_EQ(Available(), (Kinds{Shield, Move, Turn})) << "only these come back";
}

TEST_F(UpgradeTest, DoublePressTakesTheFirstOptionOnly) {
    OpenFirstChoice();
    const Kinds offered = upgrade().offered();
    upgrade().Select(offered[0]);
    // No frame runs between the two presses, so the first one has to shut out the second at once.
    // The levels and the single organ both show that only one was taken.
    upgrade().Select(offered[1]);
    EXPECT_EQ(upgrade().levels[static_cast<int>(offered[0])], 1);
    EXPECT_EQ(upgrade().levels[static_cast<int>(offered[1])], 0);
    ASSERT_EQ(player().organs.size(), 1u);
    EXPECT_EQ(player().organs[0]->type, offered[0]);
}

TEST_F(UpgradeTest, OpeningChoicesComeOneAfterAnotherUpToTheStartLevel) {
    OpenFirstChoice();
    upgrade().Select(upgrade().offered()[0]);
    // The level is part of the condition, so that the wait cannot end on the first choice.
    ASSERT_TRUE(RunUntil([this] { return player().level == 2 && Open(); }));
    EXPECT_EQ(upgrade().offered().size(), 3u);
    upgrade().Select(upgrade().offered()[0]);
    ASSERT_TRUE(RunUntil([this] { return !upgrade().canvas->enabled(); }));
    // Leaves time for a third choice to appear if one were wrongly due.
    Frames(40);
    EXPECT_EQ(player().level, 2) << "no choice past the start level";
    EXPECT_EQ(player().organs.size(), 2u);
    EXPECT_FLOAT_EQ(scene->time.timeScale, game->timeScale);
}

TEST_F(UpgradeTest, ResetLevelsStartsTheNextLevelAfresh) {
    OpenFirstChoice();
    upgrade().Select(upgrade().offered()[0]);
    upgrade().ResetLevels();
    for (int level : upgrade().levels)
        EXPECT_EQ(level, 0);
    // The reset alone brings back the four starting weapons, without a call to UpdateAvailables.
    EXPECT_EQ(Available(), (Kinds{Sword, Electro, Bow, Cannon}));
}

}  // namespace
}  // namespace cf
