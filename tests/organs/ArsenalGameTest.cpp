#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "content/ProjectileTemplates.h"
#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "organs/Arrow.h"
#include "organs/Bow.h"
#include "organs/Cannon.h"
#include "organs/Electro.h"
#include "organs/Grenade.h"
#include "organs/Lightning.h"
#include "organs/Shield.h"
#include "organs/Sword.h"
#include "world/Enemy.h"
#include "world/Location.h"

namespace cf {
namespace {

// Cells on the build grid, each next to one drawn before it.
constexpr const char* grid[] = {"0 0",         "0.95 0",      "-0.95 0",      "0.475 0.82",
                                "-0.475 0.82", "0.475 -0.82", "-0.475 -0.82", "1.9 0"};

// The whole game headless: a body is drawn and played at a location index, the two opening
// choices are declined, and the tests then put organs on it as the upgrade screen does. Every
// cell but the first has a top place for an improvement.
class ArsenalGame : public ::testing::Test {
protected:
    void Start(int locationIndex, int cells) {
        Options options;
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        Data::SetLocation(locationIndex);
        Data::SetSize(cells);
        runner = std::make_unique<ScriptPlayer>(*session, -1);
        Game& game = *Game::active();
        ASSERT_TRUE(Until([&] { return Shown(*game.scheme); }, 5));
        std::string body;
        for (int i = 0; i < cells; ++i)
            body += std::string("draw ") + grid[i] + "\n";
        runner->Run(Script::Parse(body, "body"));
        session->scene().system<Input>().SetPointer(PointerAction::Up);
        runner->RunFrames(6);
        game.scheme->Play();
        for (int choice = 0; choice < 2; ++choice) {
            ASSERT_TRUE(Until([&] { return Shown(*game.upgrade); }, 5));
            game.upgrade->Hide();
            runner->RunFrames(6);
        }
        ASSERT_TRUE(Until([&] { return session->scene().time.timeScale == 1; }, 3));
        player = game.player.get();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->cells.size(), static_cast<size_t>(cells));
    }

    // As a choice on the upgrade screen: the level first, then the organ.
    void Take(UpgradeType kind) {
        Game& game = *Game::active();
        ++game.upgrade->levels[static_cast<int>(kind)];
        player->Upgrade(kind, false);
    }

    template <class W>
    W* Carried() const {
        for (Organ* organ : player->organs)
            if (W* weapon = dynamic_cast<W*>(organ)) return weapon;
        return nullptr;
    }

    // Per shot template: every copy there is, and those taken from the pool (flying, or held by
    // a weapon, pooled or not). Also the archers: every copy, and those alive in the level.
    struct Tally {
        std::vector<int> copies;
        std::vector<int> taken;
        int archers = 0;
        int liveArchers = 0;
    };
    Tally Count(const std::vector<Template>& shots, const Transform& stock) const {
        Tally tally{std::vector<int>(shots.size()), std::vector<int>(shots.size())};
        for (const auto& object : session->scene().allObjects()) {
            if (object->isDestroyed()) continue;
            if (const Enemy* enemy = object->GetComponent<Enemy>();
                enemy && enemy->id == "Archer") {
                ++tally.archers;
                tally.liveArchers += !enemy->inPool();
            }
            const Poolalbe* item = object->GetComponent<Poolalbe>();
            if (!item) continue;
            for (size_t k = 0; k < shots.size(); ++k) {
                if (item->id != shots[k].id) continue;
                ++tally.copies[k];
                tally.taken[k] += object->transform().parent() != &stock;
            }
        }
        return tally;
    }

    template <class S>
    static bool Shown(const S& screen) {
        return screen.canvas && screen.canvas->enabled() && screen.enabled();
    }
    template <class F>
    bool Until(F done, float seconds) {
        for (long frame = 0; frame < static_cast<long>(seconds * 60); ++frame) {
            if (done()) return true;
            runner->RunFrames(1);
        }
        return done();
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptPlayer> runner;
    Player* player = nullptr;
};

TEST_F(ArsenalGame, ImprovementsReachTheWeaponsAlreadyOnTheBody) {
    Start(0, 8);
    for (UpgradeType kind : {UpgradeType::Sword, UpgradeType::Bow, UpgradeType::Shield,
                             UpgradeType::Electro, UpgradeType::Cannon})
        Take(kind);
    Bow* bow = Carried<Bow>();
    Shield* shield = Carried<Shield>();
    Sword* sword = Carried<Sword>();
    Electro* electro = Carried<Electro>();
    Cannon* cannon = Carried<Cannon>();
    ASSERT_TRUE(bow && shield && sword && electro && cannon);
    EXPECT_EQ(bow->multiShot, 0);
    for (UpgradeType kind :
         {UpgradeType::MultiShot, UpgradeType::ThroughShot, UpgradeType::MultiShock,
          UpgradeType::ShieldWidth, UpgradeType::ExplosionRadius, UpgradeType::SwordLength})
        Take(kind);
    Take(UpgradeType::MultiShot);
    runner->RunFrames(20);
    EXPECT_EQ(bow->multiShot, 2);
    EXPECT_EQ(bow->throughShot, 1);
    EXPECT_EQ(electro->maxBounces, 1);
    EXPECT_EQ(cannon->explosionRadiusRate, 1);
    EXPECT_EQ(shield->shieldWidth, 1);
    EXPECT_NEAR(shield->model->transform().localScale().x, 1.2f, 1e-4f);
    EXPECT_EQ(sword->swordLength, 1);
    EXPECT_FLOAT_EQ(sword->range, 3.6f);
}

// A creature with one of each weapon and one improvement of each kind fights at location index
// 2 for a minute of game time. Its shots and the archers' come and go through the pool: each
// weapon has only as many out as its cycle allows, and the pool makes new copies only when more
// are out at once than ever before (as many again as it has made, so never more than about
// twice the most that were out).
TEST_F(ArsenalGame, AMinuteOfFightingWithEveryWeaponGivesEveryShotBack) {
    Start(2, 7);
    for (UpgradeType kind :
         {UpgradeType::Sword, UpgradeType::Bow, UpgradeType::Shield, UpgradeType::Electro,
          UpgradeType::Cannon, UpgradeType::MultiShot, UpgradeType::ThroughShot,
          UpgradeType::MultiShock, UpgradeType::ShieldWidth, UpgradeType::ExplosionRadius,
          UpgradeType::SwordLength})
        Take(kind);
    ASSERT_EQ(player->organs.size(), 11u);
    player->immortal = true;
    // No more level-ups: the upgrade screen would pause the fight.
    player->isWinner = true;
    // Level 12 lets the location send its first four kinds, archers among them, and quickly.
    player->level = 12;
    Location& location = *Game::active()->location;
    const Transform& stock = Pool::active()->transform();

    const std::vector<Template> shots = ProjectileTemplates::All();
    const size_t kinds = shots.size();
    std::vector<int> peak(kinds, 0);
    // Shots an archer's bow holds or has in the air: one of each at most.
    int archerExcess = std::numeric_limits<int>::min();
    int mostArchers = 0;
    Tally tally;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        // A full boss bar would end the fight early.
        location.experience = 0;
        session->Step();
        // As a player walks over what its weapons scatter.
        if (frame % 60 == 59) location.CollectCores();
        tally = Count(shots, stock);
        for (size_t k = 0; k < kinds; ++k)
            peak[k] = std::max(peak[k], tally.taken[k]);
        archerExcess = std::max(archerExcess, tally.taken[1] - 2 * tally.archers);
        mostArchers = std::max(mostArchers, tally.liveArchers);
    }
    ASSERT_EQ(Game::active()->location.get(), &location);
    EXPECT_TRUE(location.enabled());

    // The tally is taken between frames: a shot given back and another taken within one frame
    // put one more out at once than the tally saw. A kind that ran dry with all its copies out
    // got as many again and one more for the taker; the archers' arrows are made ahead of the
    // bows in play, two for each, up to twice that.
    for (size_t k = 0; k < kinds; ++k) {
        SCOPED_TRACE(shots[k].id);
        const int ahead = k == 1 ? 2 * 2 * (mostArchers + 1) : 0;
        EXPECT_GE(tally.copies[k], std::max(shots[k].initialCount, peak[k]));
        EXPECT_LE(tally.copies[k], std::max({shots[k].initialCount, 2 * (peak[k] + 1) + 1, ahead}));
    }
    // One bow loosing two arrows a second, each out for at most 1.6 s, and one nocked.
    EXPECT_LE(peak[0], 6);
    EXPECT_LE(archerExcess, 0);
    // One bolt charged and one chaining or fading; one grenade loaded and one landing.
    EXPECT_LE(peak[2], 2);
    EXPECT_LE(peak[3], 2);
    // Every weapon fought, archers too.
    const auto& bursts = session->scene().system<FeedbackLog>().bursts();
    for (const char* burst : {"arrowHit", "electroHit", "explosion"})
        EXPECT_GT(bursts.count(burst) ? bursts.at(burst) : 0, 0) << burst;
    EXPECT_GT(mostArchers, 0);
    EXPECT_GT(peak[1], 0);
}

// A level torn down mid-fight: the weapons go back to the pool with the shots they hold ready, and
// the archers killed on the way went back with theirs. Nothing in the pool may still listen to a
// shot, or every teardown would leave subscriptions behind.
TEST_F(ArsenalGame, ATeardownLeavesNoHandlerOnAnyShot) {
    Start(2, 7);
    for (UpgradeType kind :
         {UpgradeType::Bow, UpgradeType::Electro, UpgradeType::Cannon, UpgradeType::MultiShot})
        Take(kind);
    player->immortal = true;
    player->isWinner = true;
    player->level = 8;
    Location& location = *Game::active()->location;
    // Long enough for the archers to come within reach and nock; then they all die at once.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        location.experience = 0;
        session->Step();
    }
    location.KillEnemies();
    Game& game = *Game::active();
    game.Retry();
    ASSERT_TRUE(Until([&] { return Shown(*game.scheme); }, 5));

    int shots = 0;
    int held = 0;
    for (const auto& object : session->scene().allObjects()) {
        if (object->isDestroyed()) continue;
        size_t handlers = 0;
        if (const Arrow* arrow = object->GetComponent<Arrow>())
            handlers = arrow->onHide.size();
        else if (const Grenade* grenade = object->GetComponent<Grenade>())
            handlers = grenade->onHide.size();
        else if (const Lightning* bolt = object->GetComponent<Lightning>())
            handlers = bolt->onHide.size();
        else
            continue;
        ++shots;
        held += static_cast<int>(handlers);
    }
    EXPECT_GT(shots, 0);
    EXPECT_EQ(held, 0);
}

}  // namespace
}  // namespace cf
