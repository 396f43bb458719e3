/*
 * Drives the whole game scene through its level cycle and checks the time scale, the saved
 * progress and the result screens against frame counts worked out by hand. Saved values go into
 * Data first, Build then reads them, and ReachBuildPhase or ReachPlay brings the game to the phase
 * under test. From there the tests call Game's operations directly and step frames, so an expected
 * value depends on how many 1/60 s frames have run. Pause ramps count unscaled time, while the
 * frame counter and the win sequence count game time, which is why the same number of frames can
 * mean different things at different speeds.
 */
#include <climits>

#include "FlowScene.h"
#include "creatures/Player.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/Text.h"
#include "interface/Control.h"
#include "world/Fail.h"
#include "world/Info.h"
#include "world/Location.h"
#include "world/Win.h"

namespace cf {
namespace {

// One frame of a linear ramp over d seconds moves the scale by this share of its span.
constexpr float rampStep(float d) {
    // For d = 0.5 the ramp takes 30 frames, so one frame moves it by 1/30 of its span: about 0.067
    // on a span of 2.
    return 1.0f / (60.0f * d);
}

using GameFlowTest = FlowScene;

TEST_F(GameFlowTest, StartUpAsksForSixtyFramesAndOpensTheFirstBuildPhase) {
    Build();
    // Checked before the first frame has run, so the rate has to be set by Build itself.
    EXPECT_EQ(scene.time.targetFrameRate, 60);
    ReachBuildPhase();
    ASSERT_TRUE(game->player);
    EXPECT_FALSE(game->player->enabled()) << "the creature waits for play";
    ASSERT_TRUE(game->location);
    EXPECT_FALSE(game->location->enabled());
    EXPECT_EQ(scale(), 1.0f) << "the scale waits for the first Unpause";
}

// Sixty frames at scale 1 count 60, sixty at scale 0 add nothing, and thirty at scale 2 add
// another 60, which gives 120. The scale is written straight into the scene's time here, so no
// ramp blurs the counts.
TEST_F(GameFlowTest, FrameCounterFollowsGameTimeAndStandsStillWhilePaused) {
    Build();
    Seconds(1);
    EXPECT_EQ(Game::frame, 60);
    scene.time.timeScale = 0;
    Seconds(1);
    EXPECT_EQ(Game::frame, 60);
    scene.time.timeScale = 2;
    Seconds(0.5f);
    EXPECT_EQ(Game::frame, 120);
}

TEST_F(GameFlowTest, PauseAndUnpauseRampLinearlyOnUnscaledTime) {
    Data::SetSpeed(1);
    Build();
    ReachBuildPhase();
    game->Pause(1, PauseHolder::Settings);
    Frames(30);
    // Half of the 60-frame ramp leaves half of 1.5. A ramp that began at the current scale of 1
    // would read 0.5 here.
    EXPECT_NEAR(scale(), 0.75f, 1e-4f) << "from the speed's 1.5, not from the current 1";
    // Thirty frames are left of the second; the extra one carries the ramp past its end before the
    // exact comparison with 0.
    Frames(31);
    EXPECT_EQ(scale(), 0.0f);
    Frames(30);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_FALSE(Control::active()->stick());

    game->Unpause(0.5f, PauseHolder::Settings);
    Frames(15);
    EXPECT_NEAR(scale(), 0.75f, 1e-4f);
    Frames(15);
    EXPECT_EQ(scale(), 1.5f);
}

// Speed 2 has a scale of 2.0, so a Pause starts at 2 and an Unpause starts at 0, whatever the
// scale is when they are called.
TEST_F(GameFlowTest, EachRampStartsFromItsFixedEndPoint) {
    Data::SetSpeed(2);
    Build();
    ReachBuildPhase();
    game->Pause(0.25f, PauseHolder::Settings);
    Frames(15);
    ASSERT_EQ(scale(), 0.0f);

    // A Pause during an Unpause jumps back to the full speed and ramps down over its own time.
    game->Unpause(0.5f, PauseHolder::Settings);
    // Half of the 30-frame Unpause brings the scale to 1.0. The Pause that follows reads about
    // 1.933 after one frame; continuing from 1.0 it would read about 0.967.
    Frames(15);
    ASSERT_NEAR(scale(), 1.0f, 1e-4f);
    game->Pause(0.5f, PauseHolder::Settings);
    Frames(1);
    EXPECT_NEAR(scale(), 2.0f * (1 - rampStep(0.5f)), 1e-4f);
    Frames(29);
    EXPECT_EQ(scale(), 0.0f);

    // An Unpause while the game runs first drops to 0.
    game->Unpause(0.5f, PauseHolder::Settings);
    Frames(30);
    ASSERT_EQ(scale(), 2.0f);
    game->Unpause(0.5f, PauseHolder::Settings);
    Frames(1);
    EXPECT_NEAR(scale(), 2.0f * rampStep(0.5f), 1e-4f);
}

// SetSpeed changes the target that the next ramp uses, so the new scale shows up after a full
// Pause and Unpause, not after waiting alone.
TEST_F(GameFlowTest, SpeedChangesApplyAtTheNextUnpause) {
    Build();
    ReachBuildPhase();
    game->SetSpeed(2);
    Seconds(1);
    EXPECT_EQ(scale(), 1.0f) << "SetSpeed leaves the engine's scale alone";
    game->Pause(0.25f, PauseHolder::Settings);
    Seconds(0.5f);
    game->Unpause(0.5f, PauseHolder::Settings);
    Seconds(0.5f);
    EXPECT_EQ(scale(), 2.0f);
}

// Speeds below the table take its first entry and speeds above take its last: -4 gives 1.0 and 9
// gives 2.0. The game's own timeScale follows SetSpeed at once, so no ramp is needed between
// cases.
TEST_F(GameFlowTest, DamagedSpeedsStayInsideTheTable) {
    const std::pair<int, float> cases[] = {{-4, 1.0f}, {0, 1.0f}, {1, 1.5f}, {2, 2.0f}, {9, 2.0f}};
    Build();
    for (auto [speed, expected] : cases) {
        game->SetSpeed(speed);
        EXPECT_EQ(game->timeScale, expected) << "SetSpeed(" << speed << ")";
    }
}

TEST_F(GameFlowTest, ASavedSpeedOutOfRangeStartsAtTheNearestSpeed) {
    // Written under its raw key before Build, so the out-of-range number is what start-up finds in
    // the save.
    Data::Set("Speed", 7);
    Build();
    EXPECT_EQ(game->timeScale, 2.0f);
}

TEST_F(GameFlowTest, ResetProgressSetsTheScaleToOneAtOnce) {
    Data::SetSpeed(2);
    Data::SetMoney(300);
    Data::SetLocation(4);
    Build();
    ReachBuildPhase();
    game->Unpause(0.5f, PauseHolder::Settings);
    // Ten of the ramp's 30 frames bring the scale to about 0.67, so the reset comes in the middle
    // of a running ramp.
    Frames(10);
    ASSERT_GT(scale(), 0.0f);
    ASSERT_LT(scale(), 2.0f);

    game->ResetProgress();
    EXPECT_EQ(scale(), 1.0f);
    // Longer than the 20 frames the ramp had left: if it were still running, the scale would have
    // reached 2 by now.
    Frames(30);
    EXPECT_EQ(scale(), 1.0f) << "the ramp is stopped, not left running";
    EXPECT_EQ(Data::money(), 0);
    EXPECT_EQ(game->info->moneyLabel->text(), "<sprite=0>0");
    EXPECT_EQ(game->info->bossLabel->text(), "Boss 1");
    EXPECT_EQ(game->timeScale, 1.0f) << "the speed is back at its default with the other settings";
    ReachBuildPhase();
}

// One Load call and its results. The saved index grows without wrapping and the boss label shows
// it plus one, while the template is its remainder by 33: from 32, a step of 1 saves 33, picks
// template 0 and shows Boss 34.
struct LoadCase {
    int saved;
    int delta;
    int savedAfter;
    int templateIndex;
    const char* world;
    const char* bossLabel;
};

TEST_F(GameFlowTest, LoadStepsTheIndexAndCyclesThroughTheTemplates) {
    const LoadCase cases[] = {
        {0, -1, 0, 0, "Meadow", "Boss 1"},  // never below 0
        {1, -1, 0, 0, "Meadow", "Boss 1"},    {0, 1, 1, 1, "Sand", "Boss 2"},
        {1, 1, 2, 2, "Ice", "Boss 3"},        {2, 1, 3, 3, "Meadow 2", "Boss 4"},
        {31, 1, 32, 32, "Ice 11", "Boss 33"}, {32, 1, 33, 0, "Meadow", "Boss 34"},  // wraps
        {33, 1, 34, 1, "Sand", "Boss 35"},
    };
    Build();
    ReachBuildPhase();
    for (const LoadCase& c : cases) {
        Data::SetLocation(c.saved);
        // Kept for comparing addresses only, right after Load and before another frame runs; it
        // must not be dereferenced once Load has replaced the creature.
        Player* before = game->player.get();
        game->Load(c.delta);
        EXPECT_EQ(Data::location(), c.savedAfter) << c.saved << " + " << c.delta;
        EXPECT_EQ(game->locationIndex, c.templateIndex) << c.saved << " + " << c.delta;
        ASSERT_TRUE(game->location);
        EXPECT_EQ(game->location->gameObject().name, c.world);
        EXPECT_EQ(game->info->bossLabel->text(), c.bossLabel);
        EXPECT_NE(game->player.get(), before) << "a fresh creature for every level";
        ReachBuildPhase();
    }
}

// A negative index counts as 0, so stepping on from -7 saves 1. INT_MAX picks template 1, its
// remainder by 33, and its label is one more than an int can hold, so the sum needs a wider type.
TEST_F(GameFlowTest, DamagedLocationIndicesPickATemplateAndLabelWithoutOverflow) {
    const struct {
        int saved;
        int templateIndex;
        const char* label;
    } cases[] = {{-7, 0, "Boss 1"}, {INT_MAX, INT_MAX % 33, "Boss 2147483648"}};
    for (const auto& c : cases) {
        Data::Reset();
        Data::Set("Location", c.saved);
        // Each case needs its own start-up from its own save, so it builds a separate scene and
        // leaves the fixture's unbuilt.
        Scene fresh(1);
        Game& built = GameScene::Build(fresh);
        fresh.Frame(frameTime);
        EXPECT_EQ(built.locationIndex, c.templateIndex) << c.saved;
        EXPECT_EQ(built.info->bossLabel->text(), c.label) << c.saved;
        built.Load(1);
        EXPECT_EQ(Data::location(), c.saved < 0 ? 1 : INT_MAX) << "stepping on saturates";
    }
}

// The parameter is the saved speed index; 0, 1 and 2 stand for scales of 1, 1.5 and 2.
class LossAtEverySpeed : public FlowScene, public testing::WithParamInterface<int> {};

TEST_P(LossAtEverySpeed, TheLossScreenOpensAndRetryBuildsTheSameLevel) {
    Data::SetSpeed(GetParam());
    Data::SetLocation(1);
    SaveBody();
    Build();
    ReachPlay();
    game->Fail();
    EXPECT_FALSE(game->player->enabled());
    EXPECT_FALSE(game->location->enabled());
    // A linear 1 s ramp from scale s down to 0 lets s/2 seconds of game time pass. At scale 1 that
    // is 0.5 s, just enough for the camera's move, so the slowest speed is the tight case; at 2
    // the move is over after about 0.3 s.
    EXPECT_TRUE(RunUntil([&] { return game->fail->canvas->isShown(); }, 1.1f))
        << "the camera's 0.5 s move ends within the game time the 1 s pause ramp lets pass";
    EXPECT_TRUE(RunUntil([&] { return game->fail->enabled(); }, 0.3f))
        << "the panel pops in on unscaled time";
    EXPECT_TRUE(RunUntil([&] { return scale() == 0.0f; }, 1.1f)) << "the game stands still";
    ASSERT_EQ(analyticsIds().back(), "Player:Fail2:Boss001");

    game->fail->Retry();
    ASSERT_TRUE(RunUntil([&] { return !game->fail->canvas->isShown(); }, 0.5f));
    EXPECT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 2)) << "the build phase again";
    // Unlike the first build phase, which runs at 1, this one follows an Unpause and so already
    // has the speed's scale.
    EXPECT_EQ(scale(), game->timeScale);
    EXPECT_EQ(game->locationIndex, 1) << "the same level";
    EXPECT_EQ(game->player->level, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LossAtEverySpeed, testing::Values(0, 1, 2));

// Hears every object as it is made: how many destroyed ones still held their memory when the
// next level's world came.
class LeftAtNextWorld : public SceneSystem {
public:
    using SceneSystem::SceneSystem;
    // Acts once per arming, on the first object seen with a Location, and counts the destroyed
    // objects the scene still lists at that moment.
    void OnHierarchyChanged(GameObject& object) override {
        if (!watching || !object.GetComponent<Location>()) return;
        watching = false;
        leftovers = 0;
        for (const auto& other : scene.allObjects())
            leftovers += other->isDestroyed() ? 1 : 0;
    }
    bool watching = false;
    // Stays -1 if no world was made while watching, so a missed event cannot pass for a count of
    // 0.
    long leftovers = -1;
};

// A lost level's crowd, cores and shots are destroyed and the next world's reserve makes them
// again: made while the old ones still stood, the heap held both at every loss and kept the
// holes.
TEST_F(GameFlowTest, TheNextWorldIsMadeOnceTheLastOneHasGone) {
    SaveBody();
    Build();
    ReachPlay();
    Seconds(3);
    LeftAtNextWorld& seen = scene.system<LeftAtNextWorld>();
    struct Case {
        const char* name;
        std::function<bool()> end;   // the level ends and its screen takes presses
        std::function<void()> next;  // the screen's button
    };
    const Case cases[] = {
        {"a loss and its retry",
         [&] {
             game->Fail();
             return RunUntil([&] { return game->fail->enabled(); }, 3);
         },
         [&] { game->fail->Retry(); }},
        {"a win and the next level",
         [&] {
             // The first case ends in a build phase, so this one has to start play again before
             // there is a level to win.
             ReachPlay();
             Seconds(3);
             game->Win();
             return RunUntil([&] { return game->win->enabled(); }, 4);
         },
         [&] { game->win->Next(); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.end()) << c.name;
        // Armed only after the level has ended, so that the next Location to appear belongs to the
        // world the button brings.
        seen.watching = true;
        seen.leftovers = -1;
        c.next();
        ASSERT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 3)) << c.name;
        EXPECT_EQ(seen.leftovers, 0) << c.name;
    }
}

TEST_F(GameFlowTest, WinStopsTheCreatureAndOpensTheWinScreenAfterTheSequence) {
    SaveBody();
    Build();
    ReachPlay();
    game->Win();
    ASSERT_TRUE(game->player);
    EXPECT_TRUE(game->player->immortal);
    EXPECT_TRUE(game->player->isWinner);
    EXPECT_FALSE(game->player->enabled());
    EXPECT_FALSE(Control::active()->stick());
    // The scale is 1 here, so game time equals frame time: 2.4 s falls just short of the 2.5 s
    // sequence and the next 0.2 s passes it.
    Seconds(2.4f);
    EXPECT_FALSE(game->win->canvas->isShown()) << "0.5 + 1 + 1 s of game time";
    Seconds(0.2f);
    EXPECT_TRUE(game->win->canvas->isShown());

    ASSERT_TRUE(RunUntil([&] { return game->win->enabled(); }, 1));
    game->win->Next();
    ASSERT_TRUE(RunUntil([&] { return !game->win->canvas->isShown(); }, 1));
    EXPECT_EQ(Data::location(), 1);
    EXPECT_EQ(game->locationIndex, 1);
    EXPECT_EQ(game->info->bossLabel->text(), "Boss 2");
    EXPECT_FALSE(game->player->isWinner) << "a fresh creature";
    ReachBuildPhase();
}

// One touch hurts the creature's cell first and the enemy's own second: the boss's last hit may
// come right after the creature died of it.
TEST_F(GameFlowTest, ABossDyingAfterTheCreatureLeavesTheLevelLost) {
    SaveBody();
    Build();
    ReachPlay();
    // No frame runs between the death and the win, just as when a single touch causes both. The
    // death came first, so Win must leave the creature unmarked.
    game->player->Kill();
    game->Win();
    EXPECT_FALSE(game->player->isWinner);
    EXPECT_TRUE(RunUntil([&] { return game->fail->canvas->isShown(); }, 1.1f));
    Seconds(3);
    EXPECT_FALSE(game->win->canvas->isShown());
    game->fail->Retry();
    EXPECT_TRUE(RunUntil([&] { return game->scheme->enabled(); }, 3)) << "the build phase again";
    EXPECT_EQ(Data::location(), 0) << "the same level";
}

TEST_F(GameFlowTest, ResultButtonsActOnceAndOnlyOnceTheirPanelHasArrived) {
    SaveBody();
    Build();
    ReachPlay();
    // Reaching play may already have made clicks, so the presses below are counted from here.
    const int clicks = Sounds("clickSound");
    game->Fail();
    ASSERT_TRUE(RunUntil([&] { return game->fail->canvas->isShown(); }, 2));
    game->fail->Retry();
    EXPECT_EQ(Sounds("clickSound"), clicks) << "presses wait for the panel";
    ASSERT_TRUE(RunUntil([&] { return game->fail->enabled(); }, 1));
    // By handle: the new creature may well take the old one's memory.
    const Handle<Player> before = game->player;
    // Two presses in one frame and a third a frame later must give a single click and a single
    // retry.
    game->fail->Retry();
    game->fail->Retry();
    Frames(1);
    game->fail->Retry();
    EXPECT_EQ(Sounds("clickSound"), clicks + 1);
    ASSERT_TRUE(RunUntil([&] { return !before && game->player; }, 1));
    const Handle<Player> retried = game->player;
    // Another retry would replace the creature and empty this handle, so it has to survive the
    // second.
    Seconds(1);
    EXPECT_TRUE(retried) << "one retry, not three";
}

}  // namespace
}  // namespace cf
