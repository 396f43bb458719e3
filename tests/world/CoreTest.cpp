#include "WorldFixture.h"
#include "engine/physics/Collider.h"
#include "world/Info.h"

namespace cf {
namespace {

class CoreTest : public WorldFixture {
protected:
    CoreTest() {
        game->info = &scene.CreateObject("Info").AddComponent<Info>();
        // Health to the body's one cell: a creature with none left gains no levels.
        player->Prepare();
        player->level = 1;
        player->experience = 5;
        // In play: a creature in the build phase gains no levels either.
        player->SetEnabled(true);
        CreateLocation();
    }
};

TEST_F(CoreTest, ALandedCoreTouchedByTheBodyPaysExperienceAndMoneyAndCanLevelUp) {
    location->DropCore({5, 0, 5});
    Core* core = location->cores.front();
    EXPECT_FALSE(core->coll->enabled());  // not while it hops
    Seconds(0.3f);
    EXPECT_TRUE(core->coll->enabled());
    core->transform().SetPosition(player->transform().position());
    Frames(3);
    EXPECT_FALSE(core->coll->enabled());  // collected once
    EXPECT_EQ(core->transform().parent(), &player->transform());
    Seconds(0.3f);
    EXPECT_EQ(player->level, 2);
    EXPECT_EQ(player->experience, 0);
    EXPECT_EQ(Data::money(), 1);
    Seconds(0.3f);
    EXPECT_TRUE(core->inPool());
    EXPECT_TRUE(location->cores.empty());
    EXPECT_EQ(core->transform().localScale(), glm::vec3(1));
}

TEST_F(CoreTest, CollectingAtTheWinPaysEveryCoreWithinTwoSecondsWithoutLevelUps) {
    // Beyond the hop (3) and the pickup volume: none is picked up before the win collects them.
    for (int i = 0; i < 10; ++i)
        location->DropCore({12, 0, 0});
    Seconds(0.5f);
    location->CollectCores();
    EXPECT_TRUE(location->cores.empty());
    // Flights start within the first second and take 0.25 s, then a shrink of 0.2 s.
    Seconds(1.0f);
    EXPECT_LE(player->experience, 15);
    Seconds(0.5f);
    EXPECT_EQ(player->experience, 15);  // past the 6 of level 1, and no level-up
    EXPECT_EQ(player->level, 1);
    EXPECT_EQ(Data::money(), 10);
    EXPECT_EQ(pool->transform().childCount() >= 10, true);
}

TEST_F(CoreTest, ACorePickedUpInPlayIsNotPaidAgainByTheWin) {
    // The win may come at any point of a pickup: in its flight, or in its shrink after paying.
    for (float collectAfter : {0.1f, 0.3f}) {
        Data::Reset();
        location->DropCore({5, 0, 5});
        Core* core = location->cores.back();
        Seconds(0.3f);
        core->transform().SetPosition(player->transform().position());
        Seconds(collectAfter);
        location->CollectCores();
        Seconds(2.5f);
        EXPECT_EQ(Data::money(), 1) << "win " << collectAfter << " s into the pickup";
        EXPECT_TRUE(core->inPool());
    }
}

TEST_F(CoreTest, OnlyThePlayerPicksCoresUp) {
    location->DropCore({5, 0, 5});
    Core* core = location->cores.front();
    Seconds(0.3f);
    Enemy* small =
        location->TrySpawn(location->enemyPrefabs[0], core->transform().position(), false);
    ASSERT_NE(small, nullptr);
    Seconds(0.2f);
    EXPECT_TRUE(core->coll->enabled());
    EXPECT_EQ(location->cores.size(), 1u);
}

}  // namespace
}  // namespace cf
