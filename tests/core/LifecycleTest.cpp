/*
 * Drives a Scene frame by frame with components that append each lifecycle call to one shared log,
 * and compares that log with the exact order expected. Make builds a recording object through a
 * template, Frame advances the scene by a sixtieth of a second, and Take hands over the entries so
 * far and leaves the log empty. Tests call Take after their setup to drop its entries, so that the
 * next comparison covers only the step being tested. To act in the middle of a frame, a test hooks
 * into a recorder's Update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace cf {
namespace {

// Records every lifecycle call as "name.Call" into a shared log.
class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    // Runs after Update has logged itself, so entries it causes follow this object's own.
    std::function<void(Recorder&)> onUpdate;

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* call) {
        if (log) log->push_back(label + "." + call);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The returned component belongs to the scene; don't use the reference once its object has
    // been destroyed.
    Recorder& Make(const std::string& label, Transform* parent = nullptr) {
        // A template defers Awake/OnEnable until its fields (the log) are set, as content does.
        Template recorder{label, 0, [&, label](Scene& s, Transform* p) -> GameObject& {
                              GameObject& object = s.CreateObject(label, p);
                              auto& r = object.AddComponent<Recorder>();
                              r.log = &log;
                              r.label = label;
                              return object;
                          }};
        return *scene.Instantiate<Recorder>(recorder, parent);
    }
    void Frame() { scene.Frame(1.0f / 60.0f); }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // Swapping empties the log in place, so the pointers that recorders hold to it stay good.
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;  // outlives the scene, whose teardown still writes to it
    Scene scene{1};
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, CreationAwakesAndEnablesThenStartPrecedesFirstUpdate) {
    Make("a");
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Update"}));
}

TEST_F(LifecycleTest, InactiveParentDisablesChildrenAndReenablesThem) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    Take();
    // Only the parent's own flag changes. The child's stays true, which is why switching the
    // parent back on is enough to enable both.
    parent.gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeSelf());
    Frame();
    EXPECT_TRUE(Take().empty()) << "no calls while inactive";
    parent.gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Log{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedUnderInactiveParentAwakesOnlyWhenActivated) {
    Recorder& holder = Make("pool");
    holder.gameObject().SetActive(false);
    Take();
    Recorder& item = Make("item", &holder.transform());
    EXPECT_TRUE(Take().empty());
    // Leaving the inactive parent makes the item active for the first time, and the calls are
    // expected at once, without a frame.
    item.transform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Log{"item.Awake", "item.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    Recorder& a = Make("a");
    a.SetEnabled(false);
    // Make already ran Awake and OnEnable, so those entries go here too; Start is still pending
    // and must wait until the component is enabled again.
    Take();
    Frame();
    EXPECT_TRUE(Take().empty());
    a.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Log{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButTheObjectIsInactiveForTheRestOfTheFrame) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    Handle<Recorder> handle(&b);
    Frame();
    Take();
    // The destroy happens in a's Update, ahead of b's turn, so b.Update must be missing from this
    // frame.
    a.onUpdate = [&](Recorder&) { scene.Destroy(b.gameObject()); };
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Update", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndEmptiesHandlesAtOnce) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c", &parent.transform());
    Handle<Recorder> handle(&child);
    scene.Destroy(parent.gameObject());
    EXPECT_FALSE(handle) << "handles read empty before the end of the frame";
    Take();
    Frame();
    // Each object is disabled and destroyed before the next one, unlike SetActive, which disables
    // parent and child in a row.
    EXPECT_EQ(Take(), (Log{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectSpawnedDuringUpdateStartsNextFrame) {
    Recorder& a = Make("a");
    Frame();
    Take();
    a.onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        Make("spawned");
    };
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Update", "spawned.Awake", "spawned.OnEnable"}));
    Frame();
    // Pending Starts come before the frame's Updates, so spawned.Start precedes even the older
    // object's Update.
    EXPECT_EQ(Take(), (Log{"spawned.Start", "a.Update", "spawned.Update"}));
}

TEST_F(LifecycleTest, ToggledOffAndOnWithinOneFrameStillRunsOnce) {
    Recorder& a = Make("a");
    Frame();
    Take();
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    Frame();
    // A second a.Update here would mean that enabling again had registered the component twice.
    EXPECT_EQ(Take(), (Log{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, SwitchedOffBeforeItsStartStartsOnceWhenBackOnLater) {
    Recorder& a = Make("a");
    // Every Frame in the loop finds the object off, so Start never falls due. With Make and three
    // rounds it has been enabled four times by the end, and none of these may leave an extra Start
    // or Update behind.
    for (int round = 0; round < 3; ++round) {
        a.gameObject().SetActive(false);
        Frame();
        a.gameObject().SetActive(true);
        a.gameObject().SetActive(false);
        Frame();
    }
    Take();
    a.gameObject().SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Log{"a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, ABuildWithTwoRootsAndAnOutsideObjectWakesEachOnce) {
    Recorder& outside = Make("outside");
    outside.SetEnabled(false);
    Take();
    Template pair{"pair", 0, [&](Scene& s, Transform* parent) -> GameObject& {
                      GameObject& root = s.CreateObject("root", parent);
                      auto& r = root.AddComponent<Recorder>();
                      r.log = &log;
                      r.label = "root";
                      GameObject& side = s.CreateObject("side");  // a second root, e.g. a canvas
                      auto& d = side.AddComponent<Recorder>();
                      d.log = &log;
                      d.label = "side";
                      outside.SetEnabled(true);  // objects outside the build react at once
                      return root;
                  }};
    scene.Instantiate(pair);
    // The outside object is enabled last in the build but logged first, because the build's own
    // objects wake only after the function returns.
    EXPECT_EQ(Take(), (Log{"outside.OnEnable", "root.Awake", "root.OnEnable", "side.Awake",
                           "side.OnEnable"}));
}

class Early : public Component {
public:
    std::vector<std::string>* log = nullptr;
    int executionOrder() const override { return -100; }
    // Has no null check, so log must be set before the first frame.
    void Update() override { log->push_back("early"); }
};

TEST_F(LifecycleTest, ExecutionOrderRunsBeforeCreationOrder) {
    // Created first, so only the lower execution order can put the other component ahead of it.
    Make("a");
    GameObject& object = scene.CreateObject("e");
    object.AddComponent<Early>().log = &log;
    Frame();
    Take();
    Frame();
    EXPECT_EQ(Take(), (Log{"early", "a.Update"}));
}

}  // namespace
}  // namespace cf
