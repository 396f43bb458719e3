#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace cf {
namespace {

struct Listener {
    std::vector<std::string>* log;
    Event<int>* event = nullptr;
    void First(int v) { log->push_back("first" + std::to_string(v)); }
    void Second(int v) { log->push_back("second" + std::to_string(v)); }
    void RemoveSecond(int v) {
        log->push_back("remover" + std::to_string(v));
        event->remove(this, &Listener::Second);
        event->add(this, &Listener::First);
    }
};

TEST(Event, MemberIdentityLetsOneObjectHoldTwoHandlers) {
    std::vector<std::string> log;
    Listener listener{&log};
    Event<int> event;
    event.add(&listener, &Listener::First);
    event.add(&listener, &Listener::Second);
    event.remove(&listener, &Listener::First);
    event.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second1"}));
}

TEST(Event, RaiseCallsTheHandlersSubscribedWhenItBegan) {
    std::vector<std::string> log;
    Event<int> event;
    Listener listener{&log, &event};
    event.add(&listener, &Listener::RemoveSecond);
    event.add(&listener, &Listener::Second);
    event.raise(1);  // Second removed mid-raise is still called; First added mid-raise is not
    EXPECT_EQ(log, (std::vector<std::string>{"remover1", "second1"}));
    log.clear();
    event.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover2", "first2"}));
}

class Ticker : public Component {
public:
    int once = 0;
    int repeats = 0;
    void Once() { ++once; }
    void Repeat() { ++repeats; }
};

// Room given back keeps every handler in its order; it never drops below the handlers there are,
// and a handler leaving during a later raise still finds room for the copy.
TEST(Event, FittingGivesRoomBackAndKeepsTheHandlers) {
    std::vector<std::string> log;
    Listener listener{&log};
    Event<int> event;
    listener.event = &event;
    event.reserve(100);
    event.add(&listener, &Listener::Second);
    event.add(&listener, &Listener::RemoveSecond);
    event.fit(1);
    EXPECT_EQ(event.capacity(), 2u);
    event.raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second1", "remover1"}));
    EXPECT_EQ(event.size(), 2u);  // the remover took the second out and put the first in
    event.fit(0);
    EXPECT_GE(event.capacity(), 2u);
}

TEST(Timers, InvokeAndRepeatRunOnGameTimeAndStopAtTimeScaleZero) {
    Scene scene;
    auto& ticker = scene.CreateObject().AddComponent<Ticker>();
    ticker.Invoke(&Ticker::Once, 0.5f);
    ticker.InvokeRepeating(&Ticker::Repeat, 0.5f, 0.5f);
    for (int i = 0; i < 29; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(ticker.once, 0);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(ticker.once, 1);
    EXPECT_EQ(ticker.repeats, 1);

    scene.time.timeScale = 0;
    for (int i = 0; i < 120; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(ticker.repeats, 1) << "paused game time holds repeating calls";

    scene.time.timeScale = 1;
    for (int i = 0; i < 30; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(ticker.repeats, 2);
    EXPECT_TRUE(ticker.IsInvoking(&Ticker::Repeat));
    ticker.CancelInvoke(&Ticker::Repeat);
    for (int i = 0; i < 60; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(ticker.repeats, 2);
    EXPECT_EQ(ticker.once, 1);
}

TEST(Timers, CallsOfADestroyedObjectAreDropped) {
    Scene scene;
    GameObject& object = scene.CreateObject();
    auto& ticker = object.AddComponent<Ticker>();
    ticker.InvokeRepeating(&Ticker::Repeat, 0.1f, 0.1f);
    scene.Destroy(object);
    for (int i = 0; i < 30; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(scene.timers.size(), 0u);
}

class Stepper : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(Time, FixedStepsFollowScaledTimeAndDeltaIsCapped) {
    Scene scene;
    auto& stepper = scene.CreateObject().AddComponent<Stepper>();
    for (int i = 0; i < 60; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(stepper.fixed, 50) << "one second of 0.02 s steps";
    scene.time.timeScale = 2;
    for (int i = 0; i < 60; ++i)
        scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(stepper.fixed, 150);
    scene.time.timeScale = 1;
    scene.Frame(5.0f);
    EXPECT_NEAR(scene.time.deltaTime, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(scene.time.unscaledDeltaTime, 5.0f);
}

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        int n = a.Range(3, 7);
        EXPECT_EQ(n, b.Range(3, 7));
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 7);
        float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_NEAR(glm::length(a.OnUnitSphere()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace cf
