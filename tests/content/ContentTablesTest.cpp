/*
 * Checks the JSON content tables from three sides: the shipped ones load and keep the game's
 * balance rules, a faulty edit is refused with a message that names its place, and a running game
 * takes edited tables on a reload. The edits are made through BrokenAssets, in a temporary copy,
 * so the shipped files stay as they are. The loader tests pass that copy to Load directly, while
 * the tests of the whole game and of the reload point CELLFORGE_ASSETS at it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../support/TempFolder.h"
#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "content/ContentReader.h"
#include "content/ContentTables.h"
#include "content/EnemyTemplates.h"
#include "content/GameScene.h"
#include "content/LocationTemplates.h"
#include "creatures/Player.h"
#include "engine/core/Assets.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/CameraKick.h"
#include "interface/Mark.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "organs/Effect.h"
#include "organs/Grenade.h"
#include "world/Enemy.h"
#include "world/Info.h"

namespace cf {
namespace {

using json = nlohmann::json;

// A file that cannot be opened reads as empty input, on which parse throws, so a mistyped table
// name fails the test at once.
json Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// loader opens it.
void Write(const std::filesystem::path& path, const json& value) {
    std::ofstream(path) << value.dump(2);
}

// A copy of the shipped assets in which one table is changed before the game reads it.
class BrokenAssets {
public:
    // Copies the whole tree and not just the tables, because the folder also takes the place of
    // the shipped one through CELLFORGE_ASSETS.
    BrokenAssets() {
        std::filesystem::copy(Assets::Folder(), folder.path,
                              std::filesystem::copy_options::recursive);
    }
    // Works on the file on disk, so edits to one table add up: a second Change starts from the
    // result of the first.
    void Change(const std::string& file, const std::function<void(json&)>& change) const {
        json table = Read(content() / file);
        change(table);
        Write(content() / file, table);
    }
    std::filesystem::path content() const { return folder / "content"; }

    TempFolder folder;
};

const EnemyKind& Kind(const ContentTables& tables, const std::string& name) {
    const EnemyKind* kind = tables.Find(name);
    EXPECT_NE(kind, nullptr) << name;
    return *kind;
}

TEST(ContentTables, TheShippedTablesLoadAndBuildEveryTemplate) {
    const ContentTables tables = ContentTables::Load(Assets::Path("content"));
    // One world per location index up to 32, after which the worlds come round again.
    ASSERT_EQ(tables.locations.size(), 33u);
    // Starting from 0 lets the first world pass; after that each world is held against the one
    // before it.
    float interval = 0;
    for (const LocationLook& look : tables.locations) {
        SCOPED_TRACE(look.name);
        EXPECT_GE(look.enemies.size(), 2u);
        EXPECT_TRUE(Kind(tables, look.boss).isBoss);
        // A later world never fills its boss bar faster on the spawn timer alone.
        EXPECT_GE(look.spawnInterval, interval);
        interval = look.spawnInterval;
    }
    // A ring is spread round the first cell, starting in front.
    const EnemyKind& hive = Kind(tables, "Hive");
    // The first cell is the centre and the other three stand 120 degrees apart at radius 0.95.
    // Cell 1 is at angle 0, so its z is 0.95; cell 2 is at 120 degrees, so its x is 0.95 *
    // sin(120) = 0.823. The long factor turns degrees into radians.
    ASSERT_EQ(hive.cells.size(), 4u);
    EXPECT_NEAR(hive.cells[1].position.z, 0.95f, 1e-6f);
    EXPECT_NEAR(hive.cells[2].position.x, 0.95f * std::sin(120 * 0.0174532925f), 1e-5f);
    EXPECT_TRUE(hive.spawner.has_value());
    EXPECT_TRUE(Kind(tables, "Archer").bow.has_value());
    // Each table entry must give exactly one template, so an entry dropped or built twice shows up
    // as a difference in size.
    EXPECT_EQ(EnemyTemplates::All().size(), tables.enemies.size());
    EXPECT_EQ(LocationTemplates::All().size(), tables.locations.size());
}

// The boss is the fight's landmark: it must stand out from the crowd it comes with, as a whole
// and cell for cell.
TEST(ContentTables, EveryBossIsAtLeastTwiceARunnersSize) {
    const ContentTables tables = ContentTables::Load(Assets::Path("content"));
    const EnemyKind& runner = Kind(tables, "Runner");
    for (const LocationLook& look : tables.locations) {
        const EnemyKind& boss = Kind(tables, look.boss);
        SCOPED_TRACE(boss.name);
        EXPECT_GE(boss.scale, 2 * runner.scale);
        // The scale alone is not enough: a boss of scale 2 with cells of size 0.5 has cells of 2 *
        // 0.5 = 1, no larger than those of a runner with scale 1 and size 1.
        EXPECT_GE(boss.scale * boss.cells.front().size, 2 * runner.scale * runner.cells[0].size);
    }
}

TEST(ContentTables, AFaultIsOneErrorNamingFileEntryAndField) {
    // One edit to one table and the beginning of the error it must cause. The message may stop
    // early, since only the start is compared.
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* message;
    };
    // Each edit should leave a single fault in tables that are otherwise as shipped. Entries are
    // picked by position but named in the messages, so reordering the shipped tables breaks these
    // cases: kinds 0, 1 and 3 must stay Runner, Crawler and Hive, and locations 0, 1 and 2 Meadow,
    // Sand and Ice. Messages count list places from 1, so cells[0] is reported as "cells 1" and
    // steps[1] as "steps 2".
    const Case cases[] = {
        {"enemies.json", [](json& t) { t["kinds"][0].erase("moveSpeed"); },
         "enemies.json: Runner: moveSpeed: missing"},
        {"enemies.json", [](json& t) { t["kinds"][0]["moveSpeed"] = "fast"; },
         "enemies.json: Runner: moveSpeed: expected a number from 0 to 50, found \"fast\""},
        {"enemies.json", [](json& t) { t["kinds"][0]["moveSpeed"] = -1; },
         "enemies.json: Runner: moveSpeed: expected a number from 0 to 50, found -1"},
        {"enemies.json", [](json& t) { t["kinds"][1]["cells"][0]["maxHealth"] = 1.5; },
         "enemies.json: Crawler: cells 1: maxHealth: expected a whole number from 1 to 10000"},
        {"enemies.json", [](json& t) { t["kinds"][0]["colour"] = t["kinds"][0]["color"]; },
         "enemies.json: Runner: colour: unknown field"},
        {"enemies.json",
         [](json& t) {
             // Three numbers that are all within 0 to 1, so the count alone is at fault.
             t["kinds"][0]["color"] = json::array({1, 0, 0});
         },
         "enemies.json: Runner: color: expected 4 numbers from 0 to 1"},
        {"enemies.json", [](json& t) { t["kinds"][1]["name"] = "Runner"; },
         "enemies.json: Runner: name: \"Runner\" twice"},
        {"enemies.json", [](json& t) { t["kinds"][3]["spawner"].erase("delay"); },
         "enemies.json: Hive: spawner: delay: missing"},
        {"locations.json", [](json& t) { t["locations"][1]["enemies"][2] = "Dragon"; },
         "locations.json: Sand: enemies: unknown kind \"Dragon\""},
        {"locations.json", [](json& t) { t["locations"][0]["boss"] = "Runner"; },
         "locations.json: Meadow: boss: \"Runner\" is not a boss"},
        {"locations.json", [](json& t) { t["locations"][0]["enemies"][0] = "IceBoss"; },
         "locations.json: Meadow: enemies: \"IceBoss\" is a boss"},
        {"locations.json", [](json& t) { t["locations"][0]["spawnInterval"] = 0; },
         "locations.json: Meadow: spawnInterval: expected a number from 0.1 to 60, found 0"},
        {"locations.json", [](json& t) { t["locations"][2]["obstacleShape"] = "tree"; },
         "locations.json: Ice: obstacleShape: expected boulder, cactus or crystal"},
        {"locations.json", [](json& t) { t["locations"] = json::array(); },
         "locations.json: locations: expected a list of at least 1"},
        // One depth per obstacle layer, and a layer is four obstacles.
        {"locations.json", [](json& t) { t["locations"][0]["obstacleDepths"].erase(0); },
         "locations.json: Meadow: obstacleDepths: expected 3 numbers from -20 to 20"},
        {"locations.json",
         [](json& t) {
             // Repeats an entry that is already accepted, so the only thing wrong is the count of
             // 5 instead of 4.
             json& grid = t["locations"][1]["obstacleGrid"];
             grid.push_back(grid[0]);
         },
         "locations.json: Sand: obstacleGrid: expected 4 entries, found 5"},
        {"player.json", [](json& t) { t["creature"]["startLevel"] = 99; },
         "player.json: creature: startLevel: expected a whole number from 0 to 20, found 99"},
        {"organs.json", [](json& t) { t["Sword"]["cooldown"] = 0; },
         "organs.json: Sword: cooldown: expected a number from 0.05 to 60, found 0"},
        {"organs.json", [](json& t) { t["Shield"]["guardSize"][1] = 0; },
         "organs.json: Shield: guardSize: expected 3 sizes above 0"},
        {"core.json", [](json& t) { t.erase("pickupRadius"); }, "core.json: pickupRadius: missing"},
        {"core.json", [](json& t) { t = json::array(); }, "core.json: expected an object"},
        {"effects.json", [](json& t) { t["explosion"]["ring"].erase("burst"); },
         "effects.json: explosion: ring: burst: missing"},
        {"effects.json", [](json& t) { t["marker"]["boss"] = "red"; },
         "effects.json: marker: boss: expected 4 numbers from 0 to 1, found \"red\""},
        {"effects.json", [](json& t) { t["music"]["volume"] = 2; },
         "effects.json: music: volume: expected a number from 0 to 1, found 2"},
        {"effects.json", [](json& t) { t["explosion"]["smoke"]["shape"] = "cube"; },
         "effects.json: explosion: smoke: shape: expected sphere, hemisphere or ring"},
        {"effects.json",
         [](json& t) {
             // The order is the fault here: a range is written lowest first, and 0.4 stands before
             // 0.2.
             t["bursts"]["arrowHit"]["lifetime"] = json::array({0.4, 0.2});
         },
         "effects.json: bursts: arrowHit: lifetime: the first number is above the second"},
        // Hits and kills take their colour from the cell: a colour of their own would be ignored.
        {"effects.json",
         [](json& t) {
             // The value is a well-formed colour, so it is the field itself that must be refused.
             t["bursts"]["kill"]["color"] = json::array({1, 1, 1, 1});
         },
         "effects.json: bursts: kill: color: unknown field"},
        {"effects.json", [](json& t) { t["trails"].erase("Core"); },
         "effects.json: trails: Core: missing"},
        {"tutorial.json", [](json& t) { t["steps"][1].erase("wait"); },
         "tutorial.json: steps 2: wait: missing"},
        {"tutorial.json", [](json& t) { t["steps"][0]["wait"] = 1; },
         "tutorial.json: steps 1: wait: unknown field"},
        // Out in a tile's corner an obstacle may stand on the place.
        {"tutorial.json",
         [](json& t) {
             // Both x and z have to be too far out for this error; a place near either centre line
             // is in the clear lane.
             t["steps"][2]["place"] = json::array({-18, 0, -9});
         },
         "tutorial.json: steps 3: place: more than 4 units from both centre lines"},
        {"tutorial.json", [](json& t) { t["steps"] = json::array(); },
         "tutorial.json: steps: expected a list of at least 1"},
        {"tutorial.json", [](json& t) { t.erase("reach"); }, "tutorial.json: reach: missing"},
        // Beyond the clear lane a place's ring would reach under the obstacles.
        {"tutorial.json", [](json& t) { t["reach"] = 4.5; },
         "tutorial.json: reach: expected a number from 0.5 to 4, found 4.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy for each case keeps the faults apart; with a shared one, an earlier edit
        // could be the one reported.
        BrokenAssets assets;
        assets.Change(c.file, c.change);
        try {
            ContentTables::Load(assets.content());
            // Reaching this line means the fault was accepted. ADD_FAILURE records that without
            // leaving the test, so the remaining cases still run. An exception of another type is
            // not caught here and ends the test as failed.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the error begins with the message. Whatever follows, such as the value
            // found, is left open.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(ContentTables, UnreadableOrMalformedFilesAreNamed) {
    BrokenAssets assets;
    // Opening the copy for writing empties it, and the new text breaks off after the colon, so it
    // cannot be parsed.
    std::ofstream(assets.content() / "organs.json") << "{\"Sword\": ";
    try {
        ContentTables::Load(assets.content());
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("organs.json: not valid JSON", 0), 0u)
            << error.what();
    }
    std::filesystem::remove(assets.content() / "core.json");
    EXPECT_THROW(ContentTables::Load(assets.content()), ContentError);
}

// The game itself: a broken table stops the start with the message and status 1, no crash.
TEST(ContentTables, TheGameRefusesToStartOnABrokenTable) {
    BrokenAssets assets;
    assets.Change("enemies.json", [](json& t) { t["kinds"][0]["damage"] = "lots"; });
    const std::filesystem::path err = assets.folder / "err.txt";
    // The variable is set in front of the command, so it holds for the child process only and this
    // process keeps its own environment. The child's error output goes to a file in the temporary
    // folder, where it can be read once the child has ended.
    const std::string command = "CELLFORGE_ASSETS=" + assets.folder.path.string() + " " +
                                CELLFORGE_BINARY + " --headless --frames 10 2>" + err.string();
    const int raw = std::system(command.c_str());
    // system returns a wait status and not the exit code itself, so the code has to be taken out
    // of it. A start that ended in a crash would not give 1.
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::ifstream in(err);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("enemies.json: Runner: damage: expected a whole number"), std::string::npos)
        << text;
}

// The developer's reload: the running game takes the edited tables at once and starts the level
// again on them; a broken edit changes nothing.
class ContentReload : public ::testing::Test {
protected:
    // The fixed seed makes each run play out alike. The script player works on the session, so the
    // session is built first; the members are declared in the same order and so are destroyed in
    // reverse, the player before the session it uses.
    ContentReload() {
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        runner = std::make_unique<ScriptPlayer>(*session, -1);
    }
    // The variable has to go before the reload, which then reads the shipped tables again. Without
    // this, later tests in the same process would go on with the edited ones.
    ~ContentReload() override {
        unsetenv("CELLFORGE_ASSETS");
        ContentTables::Reload();
    }
    // Only names the folder; the tables in use stay until the next reload. The assets object must
    // live until that reload has read them.
    void Use(const BrokenAssets& assets) {
        setenv("CELLFORGE_ASSETS", assets.folder.path.string().c_str(), 1);
    }
    Game& game() { return *Game::active(); }
    // Steps the game one frame at a time until the scheme screen is both drawn and enabled. It
    // gives up after 300 frames, so a start that never gets there fails the test instead of
    // hanging it. The check comes before the frame, so nothing is run when the screen is already
    // up.
    bool SchemeShown() {
        for (int frame = 0; frame < 300; ++frame) {
            if (game().scheme->canvas->enabled() && game().scheme->enabled()) return true;
            runner->RunFrames(1);
        }
        return false;
    }

    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptPlayer> runner;
};

TEST_F(ContentReload, RestartsTheLevelOnTheEditedTables) {
    ASSERT_TRUE(SchemeShown());
    // Draws a body of three cells about 0.95 apart, starts the level and waits for the upgrade
    // screen. The reload then has a saved body to bring back and an open screen to close, and both
    // are checked afterwards.
    ASSERT_EQ(runner->Run(Script::Parse(
                  "wait 0.6\ndraw 0 0\ndraw 0.95 0\ndraw 0.475 0.82\npointer up\nframes 1\n"
                  "press scheme.Play\nuntil screens.upgrade == true 3\n",
                  "reload")),
              0);
    BrokenAssets assets;
    // The edits reach values held in different places: the player, a pooled enemy, the effects
    // built at the start and a pooled grenade. The shipped player speed is 3, so 4.5 can only come
    // from the edited table.
    assets.Change("player.json", [](json& t) { t["creature"]["moveSpeed"] = 4.5; });
    assets.Change("enemies.json", [](json& t) { t["kinds"][0]["moveSpeed"] = 2.25; });
    assets.Change("effects.json", [](json& t) {
        t["explosion"]["ring"]["burst"] = 12;
        t["cameraKick"]["strength"] = 2;
        t["marker"]["boss"] = json::array({0, 0, 1, 1});
        t["trails"]["Grenade"]["time"] = 0.5;
    });
    // Must come before the reload, which finds its folder through the variable.
    Use(assets);
    GameScene::Reload();
    // The restarted level opens on the scheme screen again, so the checks wait until the game has
    // got that far.
    ASSERT_TRUE(SchemeShown());
    EXPECT_FALSE(game().upgrade->canvas->enabled());
    EXPECT_FLOAT_EQ(game().player->moveSpeed, 4.5f);
    // The saved body comes back, drawn from the restocked pool.
    EXPECT_EQ(game().player->cells.size(), 3u);
    // Taking an enemy out of the pool shows whether the stock itself was rebuilt; a pool left as
    // it was would hand out one with the old speed. It is put back after the check.
    Enemy* runnerKind = Pool::active()->Get<Enemy>("Runner", nullptr);
    ASSERT_NE(runnerKind, nullptr);
    EXPECT_FLOAT_EQ(runnerKind->moveSpeed, 2.25f);
    Pool::active()->Put(*runnerKind);
    // The feedback built once at the start takes the new looks too.
    const Effect& effect = *Effect::active();
    EXPECT_EQ(effect.explosion->burstCount, 12);
    EXPECT_FLOAT_EQ(effect.cameraKick->strength, 2);
    EXPECT_EQ(game().info->bossMark->bossColor, glm::vec4(0, 0, 1, 1));
    // The trail belongs to the pooled grenade and not to the effect, so it is checked on one taken
    // from the pool.
    Grenade* grenade = Pool::active()->Get<Grenade>("Grenade", nullptr);
    ASSERT_NE(grenade, nullptr);
    EXPECT_FLOAT_EQ(grenade->trail->time, 0.5f);
    Pool::active()->Put(*grenade);
}

TEST_F(ContentReload, ABrokenEditChangesNothing) {
    ASSERT_TRUE(SchemeShown());
    // Kept only to compare addresses: the same player after the failed reload shows that the level
    // was not started again.
    const Player* before = game().player.get();
    BrokenAssets assets;
    assets.Change("player.json", [](json& t) { t["creature"]["moveSpeed"] = "quick"; });
    Use(assets);
    // The tables have to be read and checked in full before anything in the running game is
    // replaced, or the error would leave it half changed.
    EXPECT_THROW(GameScene::Reload(), ContentError);
    EXPECT_EQ(game().player.get(), before);
    // 3 is the shipped speed, so the tables in force are still the ones from before the edit.
    EXPECT_FLOAT_EQ(ContentTables::Current().player.moveSpeed, 3);
}

}  // namespace
}  // namespace cf
