#include <algorithm>
#include <climits>

#include "GameFixture.h"
#include "engine/physics/Collider.h"
#include "interface/Mark.h"
#include "interface/Tutorial.h"
#include "world/Info.h"

namespace cf {
namespace {

// The first-run guide of the real scene: three places, waits of 1 s before the second and third.
class TutorialTest : public GameFixture {
protected:
    // With a saved body of three cells, rebuilt by the build mode: something to walk with.
    void StartWith(int saved) {
        Data::Set("Tutorial", saved);
        Data::SetVectors("Points", {{0, 0, 0}, {0.95f, 0, 0}, {0.475f, 0, 0.8227f}});
        Data::SetInts("Indices", {-1, 0, 0});
        Start();
        tutorial = scene->FindObjectOfType<Tutorial>(true);
        ASSERT_NE(tutorial, nullptr);
        mark = game->info->bossMark;
        ASSERT_TRUE(RunUntil([this] { return game->player && player().cells.size() == 3; }));
    }

    glm::vec3 Place(int step) const {
        return tutorial->positions[static_cast<size_t>(step)]->position();
    }
    bool armed() const { return tutorial->coll->isActiveAndEnabled(); }
    bool marked() const { return mark->enabled() && mark->target == &tutorial->transform(); }

    // The creature walks into the current place: its body is put there, and the trigger hears it
    // at the next physics step.
    void WalkInto(int step) {
        player().transform().SetPosition(Place(step));
        ASSERT_TRUE(RunUntil([&] { return tutorial->index() == step + 1; }, 5));
    }
    // Frames until the next place is armed.
    int FramesUntilArmed(int limit = 600) {
        for (int frames = 0; frames < limit; ++frames) {
            if (armed()) return frames;
            Frames(1);
        }
        return -1;
    }

    Tutorial* tutorial = nullptr;
    Mark* mark = nullptr;
};

TEST_F(TutorialTest, EachPlaceReachedIsSavedAndTheNextShowsAfterTheShrinkAndItsWait) {
    StartWith(0);
    ASSERT_EQ(tutorial->positions.size(), 3u);
    EXPECT_TRUE(armed());
    EXPECT_TRUE(marked());
    EXPECT_EQ(tutorial->transform().position(), Place(0));
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        WalkInto(step);
        EXPECT_EQ(Data::Get("Tutorial", 0), step + 1);
        EXPECT_FALSE(armed());
        EXPECT_FALSE(mark->enabled());
        if (step == 2) break;
        // Half a second of shrinking, then the step's own wait.
        const int expected = static_cast<int>((0.5f + tutorial->delays[step + 1]) * 60);
        const int waited = FramesUntilArmed();
        EXPECT_NEAR(waited, expected, 2);
        EXPECT_EQ(tutorial->transform().position(), Place(step + 1));
        EXPECT_TRUE(marked());
        EXPECT_LT(tutorial->transform().localScale().x, 0.3f);  // growing in from nothing
    }
    Frames(31);
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
    EXPECT_TRUE(tutorial->isComplete());
}

TEST_F(TutorialTest, ASavedStepResumesThereAndAFinishedOrAbsurdSaveShowsNothing) {
    struct Case {
        int saved;
        int shown;  // -1: nothing
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, -1}, Case{-4, 0},
                         Case{INT_MIN, 0}, Case{1000000000, -1}, Case{INT_MAX, -1}}) {
        SCOPED_TRACE(c.saved);
        Data::Reset();
        StartWith(c.saved);
        if (c.shown < 0) {
            EXPECT_FALSE(tutorial->gameObject().activeSelf());
            EXPECT_TRUE(tutorial->isComplete());
            EXPECT_FALSE(mark->enabled());
            continue;
        }
        EXPECT_EQ(tutorial->index(), c.shown);
        EXPECT_TRUE(armed());
        EXPECT_TRUE(marked());
        EXPECT_EQ(tutorial->transform().position(), Place(c.shown));
    }
}

TEST_F(TutorialTest, TheWaitIsGameTimeAndStandsStillWhilePaused) {
    StartWith(0);
    WalkInto(0);
    game->Pause(0, PauseHolder::Settings);
    Frames(5 * 60);
    EXPECT_FALSE(armed());
    game->Unpause(0, PauseHolder::Settings);
    EXPECT_NEAR(FramesUntilArmed(), 90, 3);
}

TEST_F(TutorialTest, ALevelTornDownMidWaitStillShowsTheNextPlaceWithItsArrowMoving) {
    StartWith(0);
    Transform& arrow = *tutorial->arrow;
    const glm::vec3 rest = arrow.localPosition();
    WalkInto(0);
    // The game stops every tween when it clears a level.
    game->Retry();
    EXPECT_GE(FramesUntilArmed(), 0);
    EXPECT_EQ(tutorial->transform().position(), Place(1));
    const float yaw = arrow.eulerAngles().y;
    Frames(15);
    EXPECT_LT(arrow.localPosition().y, rest.y - 0.1f);
    EXPECT_GE(arrow.localPosition().y, rest.y - 0.5f - 1e-4f);
    EXPECT_NE(arrow.eulerAngles().y, yaw);
}

TEST_F(TutorialTest, ARetryDuringAPlacesGrowInLeavesItFullSizeAndTheMarkerPulsing) {
    StartWith(0);
    WalkInto(0);
    ASSERT_GE(FramesUntilArmed(), 0);
    Frames(3);
    ASSERT_LT(tutorial->transform().localScale().x, 0.8f) << "still growing in";
    // The teardown stops every tween, the place's and the marker's too.
    game->Retry();
    Frames(90);
    EXPECT_EQ(tutorial->transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(marked());
    float smallest = 2, largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        smallest = std::min(smallest, mark->transform().localScale().x);
        largest = std::max(largest, mark->transform().localScale().x);
    }
    EXPECT_GT(largest - smallest, 0.2f) << "the pulse runs between 1 and 1.25";
}

TEST_F(TutorialTest, ReachingAPlaceHidesTheMarkerTheBossBorrowedLast) {
    StartWith(0);
    Transform& boss = scene->CreateObject("Boss").transform();
    mark->Show(&boss);
    WalkInto(0);
    EXPECT_FALSE(mark->enabled());
}

}  // namespace
}  // namespace cf
