/*
 * Brings the game scene to its build or play phase, then works the cheats by button, key or direct
 * call and checks the game state, saved data and labels they change. Press finds a control by name
 * and sends pointer down and up in separate frames; Key sends a key and runs one frame, so results
 * are read after the scene has handled the input. OpenPanel turns debugBuild on, because the
 * hidden button otherwise wants ten taps. The last test starts a whole Session to see that the
 * debug option reaches the panel.
 */
#include <climits>
#include <string>
#include <vector>

#include "../flow/FlowScene.h"
#include "app/runner/Options.h"
#include "app/runner/Session.h"
#include "creatures/Cell.h"
#include "creatures/Player.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "interface/View.h"
#include "services/Cheats.h"
#include "world/Enemy.h"
#include "world/Info.h"
#include "world/Location.h"

namespace cf {
namespace {

// The developer panel of the real scene, worked through its own buttons as a finger would.
class CheatsTest : public FlowScene {
protected:
    // The body is saved before the scene is built, so the build phase finds it and can rebuild its
    // three cells.
    void SetUp() override {
        SaveBody();
        Build();
        cheats = scene.FindObjectOfType<Cheats>(true);
        ASSERT_NE(cheats, nullptr);
    }

    // As the runner's `press`: down over the named control's centre for a frame, then up.
    void Press(const std::string& name) {
        Selectable* control = scene.system<EventSystem>().FindControl(name);
        // A fatal failure leaves only Press; the test that called it goes on.
        ASSERT_NE(control, nullptr) << name << " is not shown";
        Input& input = scene.system<Input>();
        // Down and up each get a frame of their own, so the event system sees a press and then a
        // release.
        input.SetPointer(PointerAction::Down, control->ScreenCenter());
        Frames(1);
        input.SetPointer(PointerAction::Up);
        Frames(1);
    }
    void Key(const std::string& name) {
        scene.system<Input>().PressKey(name);
        Frames(1);
    }
    // For tests about what the panel does, not how it opens. It leaves debugBuild on, so the
    // keyboard shortcuts work from then on too.
    void OpenPanel() {
        cheats->debugBuild = true;
        Press("cheats.Show");
        ASSERT_TRUE(cheats->isShown());
    }
    // A missing label gives a readable mismatch instead of a null dereference.
    std::string Label(const Text* text) const { return text ? text->text() : "(none)"; }

    Cheats* cheats = nullptr;
};

TEST_F(CheatsTest, TheHiddenButtonOpensThePanelAtTheTenthTapThenAtEveryTap) {
    ReachBuildPhase();
    // The running scale is measured, not assumed to be 1, and compared again after each wait.
    const float running = scale();
    for (int tap = 1; tap <= 9; ++tap) {
        Press("cheats.Show");
        ASSERT_FALSE(cheats->isShown()) << "tap " << tap;
        EXPECT_EQ(cheats->counter, tap);
    }
    // A tap that opens nothing leaves the game running.
    Seconds(0.5f);
    EXPECT_EQ(scale(), running);
    Press("cheats.Show");
    EXPECT_TRUE(cheats->isShown());
    // Opening sets the count back to 0 and lowers the number of taps needed to 1, which is why a
    // single tap opens the panel further down.
    EXPECT_EQ(cheats->counter, 0);
    EXPECT_EQ(cheats->maxCounter, 1);
    // Leaves time for the pause to take hold before the scale is read; the wait after Hide does
    // the same for the return to running speed.
    Seconds(0.3f);
    EXPECT_EQ(scale(), 0) << "an opening pauses";

    Press("cheats.Hide");
    EXPECT_FALSE(cheats->isShown());
    Seconds(0.6f);
    EXPECT_EQ(scale(), running);
    Press("cheats.Show");
    EXPECT_TRUE(cheats->isShown()) << "after the first opening one tap suffices";
}

TEST_F(CheatsTest, ADebugBuildOpensAtTheFirstTap) {
    ReachBuildPhase();
    cheats->debugBuild = true;
    Press("cheats.Show");
    EXPECT_TRUE(cheats->isShown());
}

TEST_F(CheatsTest, TogglesFlipTheirSavedFlagsAndLabels) {
    ReachPlay();
    OpenPanel();
    Info& info = *game->info;
    EXPECT_EQ(Label(cheats->creative), "Creative off");
    EXPECT_EQ(Label(cheats->ads), "Ads on");
    EXPECT_EQ(Label(cheats->immortal), "immortal off");

    Press("cheats.Creative");
    EXPECT_TRUE(Data::creative());
    EXPECT_EQ(Label(cheats->creative), "Creative on");
    EXPECT_FALSE(info.settings->gameObject().activeSelf());
    // The label's parent is checked because creative mode hides the whole money display, not just
    // its text.
    EXPECT_FALSE(info.moneyLabel->transform().parent()->gameObject().activeSelf());
    // Creative mode also changes how many enemies the location allows.
    EXPECT_EQ(game->location->maxEnemies(), 200);
    Press("cheats.Creative");
    EXPECT_EQ(Label(cheats->creative), "Creative off");
    EXPECT_TRUE(info.settings->gameObject().activeSelf());
    EXPECT_TRUE(info.moneyLabel->transform().parent()->gameObject().activeSelf());

    Press("cheats.SetImmortal");
    EXPECT_TRUE(game->player->immortal);
    EXPECT_EQ(Label(cheats->immortal), "immortal on");
    Press("cheats.SetImmortal");
    EXPECT_FALSE(game->player->immortal);
    EXPECT_EQ(Label(cheats->immortal), "immortal off");

    Press("cheats.Fps");
    ASSERT_TRUE(cheats->fps->enabled());
    Frames(1);
    EXPECT_EQ(Label(cheats->fps), "60");

    // The ads flag starts the level over.
    // By handle: the new creature may well take the old one's memory.
    const Handle<Player> before = game->player;
    Press("cheats.Ads");
    EXPECT_FALSE(Data::ads());
    EXPECT_EQ(Label(cheats->ads), "Ads off");
    EXPECT_FALSE(before);
    ASSERT_TRUE(game->player);
    EXPECT_EQ(game->player->level, 0);
}

TEST_F(CheatsTest, MoneyLevelsAndLocationsGoThroughTheGame) {
    ReachPlay();
    OpenPanel();
    const int money = Data::money();
    Press("cheats.Money.1000");
    EXPECT_EQ(Data::money(), money + 1000);
    EXPECT_EQ(game->info->moneyLabel->text(), "<sprite=0>" + std::to_string(money + 1000));
    // Adding 100000 here would pass the largest int, so the sum has to stop at INT_MAX.
    Data::SetMoney(INT_MAX - 10);
    Press("cheats.Money.100000");
    EXPECT_EQ(Data::money(), INT_MAX);

    const int level = game->player->level;
    Press("cheats.Upgrade");
    EXPECT_EQ(game->player->level, level + 1);

    Press("cheats.Next");
    EXPECT_EQ(Data::location(), 1);
    // Going back twice from location 1 tries to step below 0; the second press must leave it at 0.
    Press("cheats.Back");
    Press("cheats.Back");
    EXPECT_EQ(Data::location(), 0);

    Press("cheats.ResetProgress");
    EXPECT_EQ(Data::money(), 0);
}

TEST_F(CheatsTest, SpawningBringsTenOnTheCircleEvenPastTheLimit) {
    ReachPlay();
    Location& world = *game->location;
    // Stops the location's own timed spawning, so the enemy list and the boss bar change only
    // through this test.
    world.SetEnabled(false);
    const glm::vec3 centre = game->player->transform().position();
    // Runs until the list holds one enemy more than maxEnemies, so the cheat starts from beyond
    // the limit.
    while (static_cast<int>(world.enemies.size()) <= world.maxEnemies())
        ASSERT_NE(world.TrySpawn(cheats->enemyPrefabs[0], centre + glm::vec3(0, 0, -60), true),
                  nullptr);
    const size_t before = world.enemies.size();
    const int filled = world.experience;
    OpenPanel();
    // The number in the control's name is the index into enemyPrefabs, so this button spawns the
    // second kind.
    Press("cheats.SpawnEnemy.1");
    ASSERT_EQ(world.enemies.size(), before + 10);
    // New enemies are added at the end of the list, so the ten from the cheat start at the old
    // size.
    for (size_t k = before; k < world.enemies.size(); ++k) {
        EXPECT_EQ(world.enemies[k]->id, cheats->enemyPrefabs[1].id);
        const glm::vec3 offset = world.enemies[k]->transform().position() - centre;
        // Distance is measured on the ground plane, leaving height out. The tolerance of 1 allows
        // for movement in the frames that Press runs after the spawn.
        EXPECT_NEAR(std::hypot(offset.x, offset.z), world.range, 1.0f);
    }
    EXPECT_EQ(world.experience, filled) << "the boss bar counts only the timer's spawns";
    // One index below the list and one just past its end: both must be ignored.
    cheats->SpawnEnemy(-1);
    cheats->SpawnEnemy(static_cast<int>(cheats->enemyPrefabs.size()));
    EXPECT_EQ(world.enemies.size(), before + 10);
}

TEST_F(CheatsTest, EnemiesSpawnedDuringTheBuildLetGoOfCellsTheUndoTakesAway) {
    ReachBuildPhase();
    Seconds(0.6f);  // the saved body is rebuilt
    ASSERT_EQ(game->player->cells.size(), 3u);
    OpenPanel();
    Press("cheats.SpawnEnemy.0");
    Press("cheats.Hide");
    // A copy of the list, so the loop at the end visits these ten enemies even if the location's
    // own list changes.
    const std::vector<Enemy*> spawned = game->location->enemies;
    ASSERT_EQ(spawned.size(), 10u);
    for (int undo = 0; undo < 3; ++undo)
        Press("scheme.Clear");
    ASSERT_TRUE(game->player->cells.empty());
    for (const Enemy* enemy : spawned)
        for (const Handle<Cell>& target : enemy->targets)
            EXPECT_FALSE(target && target->inPool()) << "an enemy hunts a cell in the pool";
}

// Enemies prepared against a body of no cells would have no health and no worth yet be counted.
TEST_F(CheatsTest, WithoutACreatureOfCellsSpawningDoesNothingAndThePanelSaysWhy) {
    // The saved body must be rebuilt first, or the three undos would have nothing to take away.
    ReachBuildPhase();
    Seconds(0.6f);
    for (int undo = 0; undo < 3; ++undo)
        Press("scheme.Clear");
    ASSERT_TRUE(game->player->cells.empty());
    OpenPanel();
    Press("cheats.SpawnEnemy.0");
    EXPECT_TRUE(game->location->enemies.empty());
    EXPECT_EQ(cheats->notice->text(), "No creature to spawn enemies around: press Play first");
}

TEST_F(CheatsTest, TheZoomStaysWithinOneAndFiftyAndIsAppliedEitherWay) {
    struct Case {
        int start;
        bool plus;
        int expected;
    };
    ReachBuildPhase();
    Camera& camera = *View::active()->cam;
    // The cheat's zoom starts from the game's own middle step, index 1, which is also the saved
    // step checked at the end.
    EXPECT_EQ(cheats->zoomSize, View::active()->zooms[1]);
    // The same number goes to a different camera field in each projection: orthographicSize when
    // orthographic, fieldOfView otherwise.
    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        // Covers both ends and the steps next to them: 1 minus stays 1, 2 minus gives 1, 49 plus
        // gives 50, 50 plus stays 50, and 20 plus gives 21.
        for (const Case c : {Case{1, false, 1}, Case{2, false, 1}, Case{50, true, 50},
                             Case{49, true, 50}, Case{20, true, 21}}) {
            SCOPED_TRACE(testing::Message() << c.start << (c.plus ? " +" : " -"));
            cheats->zoomSize = c.start;
            if (c.plus)
                cheats->SizePlus();
            else
                cheats->SizeMinus();
            EXPECT_EQ(cheats->zoomSize, c.expected);
            EXPECT_EQ(orthographic ? camera.orthographicSize : camera.fieldOfView,
                      static_cast<float>(c.expected));
        }
    }
    EXPECT_EQ(Data::zoom(), 1) << "the saved zoom step is left alone";
}

TEST_F(CheatsTest, KeyboardShortcutsWorkWithThePanelClosedInADebugBuild) {
    ReachPlay();
    cheats->debugBuild = true;
    const int money = Data::money();
    // The keys mirror the panel's buttons: m adds money, u raises the level, l shows or hides the
    // panel, n and b change location, r restarts and c resets progress.
    Key("m");
    EXPECT_EQ(Data::money(), money + 1000);
    const int level = game->player->level;
    Key("u");
    EXPECT_EQ(game->player->level, level + 1);
    Key("l");
    EXPECT_TRUE(cheats->isShown());
    Key("l");
    EXPECT_FALSE(cheats->isShown());
    EXPECT_GT(scale(), 0) << "the shortcut shows the panel without pausing";
    Key("n");
    EXPECT_EQ(Data::location(), 1);
    Key("b");
    EXPECT_EQ(Data::location(), 0);
    // A handle turns false when its creature is destroyed, so it proves that the restart made a
    // new one.
    const Handle<Player> before = game->player;
    Key("r");
    EXPECT_FALSE(before);
    EXPECT_TRUE(game->player);
    Key("c");
    EXPECT_EQ(Data::money(), 0);
}

TEST_F(CheatsTest, APlayersBuildIgnoresEveryShortcut) {
    ReachPlay();
    // A sum that both money keys would change: m would make it 1500 and c would make it 0.
    Data::SetMoney(500);
    const Player* player = game->player.get();
    const int level = player->level;
    for (const char* key : {"r", "m", "c", "l", "u", "n", "b"}) {
        Key(key);
        EXPECT_EQ(game->player.get(), player) << key;
        EXPECT_EQ(player->level, level) << key;
        EXPECT_EQ(Data::money(), 500) << key;
        EXPECT_EQ(Data::location(), 0) << key;
        EXPECT_FALSE(cheats->isShown()) << key;
    }
}

// Runs with the flag both off and on, so a panel that ignored the option would fail one of the two
// rounds.
TEST(CheatsSessionTest, TheSessionHandsTheDebugFlagToThePanel) {
    for (const bool debug : {false, true}) {
        Options options;
        options.headless = true;
        options.debug = debug;
        options.seed = 1;
        Session session(options);
        const Cheats* cheats = session.scene().FindObjectOfType<Cheats>(true);
        ASSERT_NE(cheats, nullptr);
        EXPECT_EQ(cheats->debugBuild, debug);
    }
}

}  // namespace
}  // namespace cf
