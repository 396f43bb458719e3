#include <functional>
#include <string>
#include <vector>

#include "FlowScene.h"
#include "creatures/Health.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "interface/Settings.h"
#include "services/Cheats.h"
#include "world/Fail.h"
#include "world/Win.h"

namespace cf {
namespace {

// The screens of a level against each other, a death, a win and the teardowns, in the real scene
// from a running fight on a body of three cells.
class LevelScreensTest : public FlowScene {
public:
    // The cases' steps drive the scene from outside the fixture.
    using FlowScene::Frames;
    using FlowScene::game;
    using FlowScene::RunUntil;

    void SetUp() override {
        SaveBody();
        Build();
        cheats = scene.FindObjectOfType<Cheats>(true);
        ASSERT_NE(cheats, nullptr);
        // One tap opens the developer panel.
        cheats->debugBuild = true;
        ReachPlay();
    }

    // As the runner's press: down over the control's centre, up a frame later; the press must
    // reach that control and no other drawn over it.
    void Press(const std::string& name) {
        EventSystem& events = scene.system<EventSystem>();
        Selectable* control = events.FindControl(name);
        ASSERT_NE(control, nullptr) << name << " is not shown";
        Input& input = scene.system<Input>();
        input.SetPointer(PointerAction::Down, control->ScreenCenter());
        Frames(1);
        ASSERT_EQ(events.currentSelected(), control) << name << " took the press";
        input.SetPointer(PointerAction::Up);
        Frames(1);
    }
    void Key(const std::string& name) {
        scene.system<Input>().PressKey(name);
        Frames(1);
    }

    Upgrade& choice() { return *game->upgrade; }
    Player& player() { return *game->player; }
    bool ChoiceShown() { return choice().canvas->isShown(); }
    bool ChoiceOpen() { return ChoiceShown() && choice().enabled(); }
    void LevelUpAndWaitForTheChoice() {
        player().LevelUp();
        ASSERT_TRUE(RunUntil([&] { return ChoiceOpen(); }, 1));
    }
    // Takes the first option on offer and waits for the panel to go.
    void Choose() {
        ASSERT_TRUE(ChoiceOpen());
        choice().Select(choice().offered().front());
        ASSERT_TRUE(RunUntil([&] { return !ChoiceShown(); }, 1));
    }
    // The last of the shared health lost to one hit.
    void Die() { player().OnDamage(player().health->value); }
    bool Running() { return scale() == game->timeScale; }

protected:
    Cheats* cheats = nullptr;
};

// The level ends while a level-up's choice is still opening (the 0.25 s pause ramp): the choice
// goes without its effects, with the level-ups still waiting behind it.
struct EndCase {
    const char* name;
    std::function<void(LevelScreensTest&)> end;
    std::function<bool(Game&)> resultShown;
    bool runsAfter;
};

class LevelEndsDuringTheChoicesOpening : public LevelScreensTest,
                                         public testing::WithParamInterface<EndCase> {};

TEST_P(LevelEndsDuringTheChoicesOpening, NoChoiceIsTakenAndTheResultHoldsTheGame) {
    const size_t organs = player().organs.size();
    const int level = player().level;
    player().LevelUp();
    player().LevelUp();
    Frames(5);
    GetParam().end(*this);
    ASSERT_TRUE(RunUntil([&] { return GetParam().resultShown(*game); }, 4));
    EXPECT_FALSE(ChoiceShown());
    Seconds(2);
    EXPECT_FALSE(ChoiceShown()) << "the level-up waiting behind it is dropped too";
    EXPECT_TRUE(GetParam().resultShown(*game));
    EXPECT_EQ(player().organs.size(), organs);
    EXPECT_EQ(player().level, level + 2);
    EXPECT_EQ(Running(), GetParam().runsAfter) << "time scale " << scale();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LevelEndsDuringTheChoicesOpening,
    testing::Values(EndCase{"Death", [](LevelScreensTest& t) { t.Die(); },
                            [](Game& g) { return g.fail->canvas->isShown(); }, false},
                    EndCase{"Win", [](LevelScreensTest&) { Game::active()->Win(); },
                            [](Game& g) { return g.win->canvas->isShown(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way out of a level while a choice is open: the next build phase starts clean and running.
struct TeardownCase {
    const char* name;
    std::function<void(LevelScreensTest&)> leave;
};

class TeardownUnderAChoice : public LevelScreensTest,
                             public testing::WithParamInterface<TeardownCase> {};

TEST_P(TeardownUnderAChoice, ClosesItAndTheNextBuildPhaseRuns) {
    LevelUpAndWaitForTheChoice();
    GetParam().leave(*this);
    ReachBuildPhase();
    EXPECT_FALSE(ChoiceShown());
    EXPECT_FALSE(game->fail->canvas->isShown());
    EXPECT_TRUE(Running());
    EXPECT_TRUE(player().organs.empty());
    EXPECT_EQ(choice().levels, decltype(choice().levels){});
}

INSTANTIATE_TEST_SUITE_P(
    Teardowns, TeardownUnderAChoice,
    testing::Values(TeardownCase{"LossScreensRetry",
                                 [](LevelScreensTest& t) {
                                     t.Die();
                                     const Fail& loss = *t.game->fail;
                                     EXPECT_TRUE(t.RunUntil(
                                         [&] { return loss.canvas->isShown() && loss.enabled(); },
                                         3));
                                     // The button grows in from nothing once the panel is there.
                                     t.Frames(20);
                                     t.Press("fail.Retry");
                                 }},
                    TeardownCase{"PanelsRetry",
                                 [](LevelScreensTest& t) {
                                     t.Press("cheats.Show");
                                     t.Press("cheats.Retry");
                                 }},
                    TeardownCase{"PanelsNext",
                                 [](LevelScreensTest& t) {
                                     t.Press("cheats.Show");
                                     t.Press("cheats.Next");
                                 }},
                    TeardownCase{"KeyR", [](LevelScreensTest& t) { t.Key("r"); }},
                    TeardownCase{"KeyN", [](LevelScreensTest& t) { t.Key("n"); }},
                    TeardownCase{"KeyB", [](LevelScreensTest& t) { t.Key("b"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two screens hold the game still; whichever closes first, the game stands until the other one
// has closed too.
enum class Holder { Choice, Panel, Settings };

struct HoldCase {
    Holder first;
    Holder second;
    bool firstClosesFirst;
};

class TwoHolders : public LevelScreensTest, public testing::WithParamInterface<HoldCase> {
protected:
    void Open(Holder holder) {
        switch (holder) {
            case Holder::Choice:
                LevelUpAndWaitForTheChoice();
                break;
            case Holder::Panel:
                Press("cheats.Show");
                break;
            case Holder::Settings:
                // The status bar's gear may lie under the choice; its operation is the same.
                game->settings->Show();
                ASSERT_TRUE(RunUntil([&] { return game->settings->enabled(); }, 1));
                break;
        }
        Frames(30);
    }
    void Close(Holder holder) {
        switch (holder) {
            case Holder::Choice:
                Choose();
                break;
            case Holder::Panel:
                Press("cheats.Hide");
                break;
            case Holder::Settings:
                game->settings->Hide();
                ASSERT_TRUE(RunUntil([&] { return !game->settings->canvas->isShown(); }, 1));
                break;
        }
    }
};

TEST_P(TwoHolders, TheGameRunsOnlyOnceBothHaveClosed) {
    const HoldCase& c = GetParam();
    Open(c.first);
    Open(c.second);
    ASSERT_EQ(scale(), 0);
    Close(c.firstClosesFirst ? c.first : c.second);
    Seconds(1);
    EXPECT_EQ(scale(), 0) << "one screen's close ran the game under the other";
    Close(c.firstClosesFirst ? c.second : c.first);
    EXPECT_TRUE(RunUntil([&] { return Running(); }, 1));
}

std::string HoldName(const testing::TestParamInfo<HoldCase>& info) {
    static const char* const names[] = {"Choice", "Panel", "Settings"};
    const HoldCase& c = info.param;
    const Holder closing = c.firstClosesFirst ? c.first : c.second;
    return std::string(names[static_cast<int>(c.first)]) + "Then" +
           names[static_cast<int>(c.second)] + "_" + names[static_cast<int>(closing)] +
           "ClosesFirst";
}

INSTANTIATE_TEST_SUITE_P(Orders, TwoHolders,
                         testing::Values(HoldCase{Holder::Choice, Holder::Panel, false},
                                         HoldCase{Holder::Choice, Holder::Panel, true},
                                         HoldCase{Holder::Panel, Holder::Choice, true},
                                         HoldCase{Holder::Choice, Holder::Settings, false},
                                         HoldCase{Holder::Settings, Holder::Choice, true}),
                         HoldName);

// A burst of cores gives several levels within one choice's opening, showing or closing: each
// level gets its own choice, one after another with the game held still between them.
struct QueueCase {
    const char* name;
    // Brings the first choice to its moment; returns the choices it took.
    std::function<int(LevelScreensTest&)> before;
};

class QueuedLevelUps : public LevelScreensTest, public testing::WithParamInterface<QueueCase> {};

TEST_P(QueuedLevelUps, EachLevelGetsItsChoice) {
    const int level = player().level;
    const size_t organs = player().organs.size();
    player().AddExperience(player().maxExperience(), true);
    int taken = GetParam().before(*this);
    player().AddExperience(player().maxExperience(), true);
    while (RunUntil([&] { return ChoiceOpen(); }, 1)) {
        EXPECT_EQ(scale(), 0) << "the game held still up to choice " << taken + 1;
        choice().Select(choice().offered().front());
        ++taken;
    }
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(player().level, level + 2);
    EXPECT_EQ(player().organs.size(), organs + 2);
    EXPECT_TRUE(Running());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, QueuedLevelUps,
    testing::Values(QueueCase{"Opening",
                              [](LevelScreensTest& t) {
                                  t.Frames(3);
                                  return 0;
                              }},
                    QueueCase{"Open",
                              [](LevelScreensTest& t) {
                                  EXPECT_TRUE(t.RunUntil([&] { return t.ChoiceOpen(); }, 1));
                                  return 0;
                              }},
                    QueueCase{"Closing",
                              [](LevelScreensTest& t) {
                                  EXPECT_TRUE(t.RunUntil([&] { return t.ChoiceOpen(); }, 1));
                                  t.choice().Select(t.choice().offered().front());
                                  t.Frames(3);
                                  return 1;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf
