#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "flow/Pool.h"

namespace cf {
namespace {

struct Notice {
    const Poolalbe* item;
    std::string call;
    bool operator==(const Notice&) const = default;
};

std::vector<Notice> notices;

// A pooled kind that records its notifications.
class Item : public Poolalbe {
public:
    void OnEnable() override { notices.push_back({this, "OnEnable"}); }
    void OnDisable() override { notices.push_back({this, "OnDisable"}); }
};

class OtherItem : public Poolalbe {};

template <class Kind>
Template MakeTemplate(const std::string& id, int initialCount, glm::vec3 localPosition = {}) {
    return Template{id, initialCount,
                    [id, localPosition](Scene& scene, Transform* parent) -> GameObject& {
                        GameObject& object = scene.CreateObject(id, parent);
                        object.transform().SetLocalPosition(localPosition);
                        object.AddComponent<Kind>();
                        return object;
                    }};
}

class PoolTest : public testing::Test {
protected:
    PoolTest() {
        notices.clear();
        poolObject.SetActive(false);
        pool.prefabs = {MakeTemplate<Item>("Core", 2), MakeTemplate<Item>("Arrow", 0, {0, 1, 0}),
                        MakeTemplate<OtherItem>("Grenade", 1)};
        world.transform().SetPosition({10, 0, 0});
    }

    int Pooled() const { return poolObject.transform().childCount(); }

    Scene scene;
    GameObject& poolObject = scene.CreateObject("Pool");
    Pool& pool = poolObject.AddComponent<Pool>();
    GameObject& world = scene.CreateObject("World");
};

TEST_F(PoolTest, ActiveFindsTheInactivePoolAndCreatesTheStock) {
    ASSERT_EQ(Pool::active(), &pool);
    EXPECT_EQ(Pooled(), 3);
    for (Transform* child : poolObject.transform().children()) {
        const Poolalbe* item = child->gameObject().GetComponent<Poolalbe>();
        EXPECT_TRUE(item->inPool());
        EXPECT_EQ(item->initialCount, item->id == "Core" ? 2 : 1) << item->id;
    }
    EXPECT_TRUE(notices.empty());  // nothing in the pool runs
    EXPECT_EQ(Pool::active(), &pool);
    EXPECT_EQ(Pooled(), 3);  // initialised once
}

TEST_F(PoolTest, AnEmptyKindCreatesACopyAndThenReusesIt) {
    Poolalbe* arrow = pool.Get("Arrow", &world.transform());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->id, "Arrow");
    EXPECT_EQ(arrow->transform().parent(), &world.transform());
    EXPECT_EQ(arrow->transform().position(), glm::vec3(10, 1, 0));  // the template's local place
    EXPECT_FALSE(arrow->inPool());

    pool.Put(*arrow);
    EXPECT_TRUE(arrow->inPool());
    EXPECT_EQ(pool.Get("Arrow", &world.transform()), arrow);
}

TEST_F(PoolTest, ItemsComeBackLastInFirstOut) {
    std::vector<Poolalbe*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(pool.Get("Core", &world.transform()));
    for (Poolalbe* item : taken)
        pool.Put(*item);
    EXPECT_EQ(pool.Get("Core", nullptr), taken[2]);
    EXPECT_EQ(pool.Get("Core", nullptr), taken[1]);
    EXPECT_EQ(pool.Get("Core", nullptr), taken[0]);
}

// A kind nobody reserved gets just the copy asked for when it runs dry; one whose takers reserved
// copies gets a quarter of that again beside it, and nothing handed out is handed out twice.
TEST_F(PoolTest, ADryKindMakesTheCopyAndAQuarterOfItsReserve) {
    pool.Initialize();
    std::vector<Poolalbe*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(pool.Get("Core", &world.transform()));
    EXPECT_EQ(Pooled(), 1);  // the grenade alone: the third core was made for its taker only

    pool.Reserve("Arrow", 8);
    EXPECT_EQ(Pooled(), 1 + 8);
    for (int i = 0; i < 9; ++i)
        taken.push_back(pool.Get("Arrow", &world.transform()));
    EXPECT_EQ(Pooled(), 1 + 2);
    for (Poolalbe* item : taken)
        EXPECT_FALSE(item->inPool());
    EXPECT_EQ(std::set<Poolalbe*>(taken.begin(), taken.end()).size(), taken.size());
}

// A level torn down destroys the copies it had out. The next level's reserve makes up for them
// and no more: a stock that counted the destroyed ones would grow with every lost level.
TEST_F(PoolTest, AReserveCountsOnlyTheCopiesStillAlive) {
    pool.Reserve("Core", 5);
    const int stocked = Pooled();
    EXPECT_EQ(stocked, 5 + 1);
    EXPECT_EQ(pool.Lying("Core")->id, "Core");
    EXPECT_EQ(pool.Lying("Unknown"), nullptr);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        GameObject& lost = scene.CreateObject("Lost level");
        for (int i = 0; i < 5; ++i)
            ASSERT_NE(pool.Get("Core", &lost.transform()), nullptr);
        EXPECT_EQ(pool.Lying("Core"), nullptr);
        scene.Destroy(lost);
        scene.Frame(1.0f / 60.0f);
        pool.Reserve("Core", 5);
        EXPECT_EQ(Pooled(), stocked);
    }
    // A smaller reserve destroys nothing.
    pool.Reserve("Core", 2);
    EXPECT_EQ(Pooled(), stocked);
}

// Takers coming into play say how many copies they may hold: the stock is made ahead of them,
// and what they take then creates nothing; leaving takes the expectation back, not the copies.
TEST_F(PoolTest, ExpectedTakersFindTheirCopiesMadeAhead) {
    pool.Initialize();
    pool.Expect("Core", 3);
    EXPECT_GE(Pooled(), 1 + 3);  // the grenade beside them
    pool.Expect("Core", 2);
    const int stocked = Pooled();
    EXPECT_GE(stocked, 1 + 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(pool.Get("Core", &world.transform()), nullptr);
    EXPECT_EQ(Pooled(), stocked - 5);  // none made on the way
    pool.Expect("Core", -5);
    pool.Expect("Unknown", 4);  // no template: nothing to make
    EXPECT_EQ(Pooled(), stocked - 5);
}

TEST_F(PoolTest, GoingInAndOutKeepsTheWorldPlaceAndNotifies) {
    Item* core = pool.Get<Item>("Core", &world.transform());
    ASSERT_NE(core, nullptr);
    core->transform().SetPosition({3, 4, 5});
    EXPECT_EQ(notices, (std::vector<Notice>{{core, "OnEnable"}}));

    pool.Put(*core);
    EXPECT_TRUE(core->inPool());
    EXPECT_EQ(core->transform().parent(), &poolObject.transform());
    EXPECT_EQ(notices.back(), (Notice{core, "OnDisable"}));

    GameObject& other = scene.CreateObject("Other");
    other.transform().SetPosition({-7, 0, 2});
    EXPECT_EQ(pool.Get("Core", &other.transform()), core);
    EXPECT_FALSE(core->inPool());
    EXPECT_EQ(notices.back(), (Notice{core, "OnEnable"}));
    const glm::vec3 position = core->transform().position();
    EXPECT_NEAR(position.x, 3, 1e-5f);
    EXPECT_NEAR(position.y, 4, 1e-5f);
    EXPECT_NEAR(position.z, 5, 1e-5f);
}

TEST_F(PoolTest, AnUnknownIdGivenBackCanBeTakenAgain) {
    GameObject& stray = scene.CreateObject("Stray", &world.transform());
    Item& item = stray.AddComponent<Item>();
    item.id = "Stray";
    EXPECT_EQ(pool.Get("Stray", nullptr), nullptr);  // no template, nothing given back yet
    pool.Put(item);
    EXPECT_EQ(pool.Get("Stray", nullptr), &item);
    EXPECT_EQ(pool.Get("Stray", nullptr), nullptr);
}

TEST_F(PoolTest, TheWrongKindStaysInThePool) {
    EXPECT_EQ(pool.Get<Item>("Grenade", &world.transform()), nullptr);
    EXPECT_EQ(Pooled(), 3);
    EXPECT_EQ(world.transform().childCount(), 0);
    EXPECT_NE(pool.Get<OtherItem>("Grenade", &world.transform()), nullptr);
}

TEST_F(PoolTest, AnItemDestroyedWhilePooledIsNotHandedOut) {
    Poolalbe* first = pool.Get("Core", nullptr);
    pool.Put(*first);
    scene.Destroy(first->gameObject());
    scene.Frame(1.0f / 60);
    Poolalbe* next = pool.Get("Core", nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->gameObject().isDestroyed());
}

TEST_F(PoolTest, GivingBackTwiceKeepsOneEntry) {
    Poolalbe* core = pool.Get("Core", nullptr);
    pool.Put(*core);
    testing::internal::CaptureStderr();
    pool.Put(*core);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("already in the pool"),
              std::string::npos);
    EXPECT_EQ(pool.Get("Core", nullptr), core);
    EXPECT_NE(pool.Get("Core", nullptr), core);
}

TEST_F(PoolTest, SharedIdsAreReportedAndOnlyTheFirstTemplateCounts) {
    pool.prefabs = {MakeTemplate<Item>("Core", 2), MakeTemplate<OtherItem>("Core", 3)};
    testing::internal::CaptureStderr();
    pool.Initialize();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("share the id 'Core'"), std::string::npos) << report;
    EXPECT_EQ(Pooled(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(pool.Get<Item>("Core", nullptr), nullptr) << i;
}

}  // namespace
}  // namespace cf
