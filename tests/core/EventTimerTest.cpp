#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MemberKey.h"
#include "engine/core/Random.h"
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

// The rules read plainly: a raise walks a copy of the list taken when it began, and removing
// takes out the earliest match. The event must behave exactly so, in calls and in their order.
template <class... Args>
class ListEvent {
public:
    template <class C>
    void add(C* object, void (C::*method)(Args...)) {
        list.push_back({MemberKey::Of(object, method),
                        [object, method](Args... args) { (object->*method)(args...); }});
    }
    template <class C>
    void remove(C* object, void (C::*method)(Args...)) {
        const MemberKey key = MemberKey::Of(object, method);
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Entry& entry) { return entry.key == key; });
        if (it != list.end()) list.erase(it);
    }
    void raise(Args... args) {
        const std::vector<Entry> began = list;
        for (const Entry& entry : began)
            entry.call(args...);
    }
    size_t size() const { return list.size(); }

private:
    struct Entry {
        MemberKey key;
        std::function<void(Args...)> call;
    };
    std::vector<Entry> list;
};

// Listeners that, when called, let go of themselves or others, subscribe more and raise again,
// as a seeded draw decides; the same seed gives the same draws as long as the calls agree.
template <class E>
struct Crowd {
    // Few enough that raises within raises stay cheap, more than there are members, so that
    // one member often holds one handler twice.
    static constexpr size_t maxHandlers = 20;

    struct Member {
        Crowd* crowd;
        int id;
        void Hear(int round) { crowd->Heard(id, 0, round); }
        void Echo(int round) { crowd->Heard(id, 1, round); }
    };

    explicit Crowd(uint64_t seed) : random(seed) {
        for (int id = 0; id < 12; ++id)
            members.push_back({this, id});
    }

    void Heard(int id, int member, int round) {
        log.push_back(round * 100 + id * 2 + member);
        Member& self = members[static_cast<size_t>(id)];
        Member& other = members[static_cast<size_t>(random.Range(0, 12))];
        switch (random.Range(0, 10)) {
            case 0:
            case 1:
                Remove(self, member == 1);
                break;
            case 2:
                Remove(other, false);
                break;
            case 3:
                Remove(other, true);
                break;
            case 4:
                Add(other, false);
                break;
            case 5:
                Add(other, true);
                break;
            case 6:
                if (depth == 0) {
                    ++depth;
                    event.raise(round + 1000);
                    --depth;
                }
                break;
            default:
                break;
        }
    }

    void Add(Member& member, bool echo) {
        if (event.size() >= maxHandlers) return;
        echo ? event.add(&member, &Member::Echo) : event.add(&member, &Member::Hear);
    }

    void Remove(Member& member, bool echo) {
        echo ? event.remove(&member, &Member::Echo) : event.remove(&member, &Member::Hear);
    }

    void Play(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            Member& member = members[static_cast<size_t>(random.Range(0, 12))];
            const int move = random.Range(0, 5);
            if (move < 2)
                Add(member, move == 1);
            else if (move == 2)
                Remove(member, false);
            else
                event.raise(round);
            sizes.push_back(event.size());
        }
    }

    E event;
    Random random;
    std::vector<Member> members;
    std::vector<int> log;
    std::vector<size_t> sizes;
    int depth = 0;
};

TEST(Event, RaisesAgreeWithACopiedListWhileHandlersComeAndGoDuringThem) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Crowd<Event<int>> event(seed);
        Crowd<ListEvent<int>> list(seed);
        event.Play(400);
        list.Play(400);
        ASSERT_EQ(event.log, list.log) << "seed " << seed;
        ASSERT_EQ(event.sizes, list.sizes) << "seed " << seed;
    }
}

// A crowd listening to the creature's first cell: all of them let go during its death, and the
// room they held serves the next crowd, in the order it subscribes.
TEST(Event, ACrowdLettingGoDuringOneRaiseLeavesItsRoomForTheNext) {
    std::vector<int> calls;
    struct Watcher {
        std::vector<int>* calls;
        Event<int>* event;
        int id;
        void Lose(int) {
            calls->push_back(id);
            event->remove(this, &Watcher::Lose);
        }
    };
    constexpr int crowd = 5000;
    Event<int> event;
    event.reserve(crowd);
    const size_t room = event.capacity();
    std::vector<Watcher> watchers;
    for (int id = 0; id < crowd; ++id)
        watchers.push_back({&calls, &event, id});
    for (Watcher& watcher : watchers)
        event.add(&watcher, &Watcher::Lose);
    event.raise(0);
    EXPECT_TRUE(event.empty());
    ASSERT_EQ(calls.size(), static_cast<size_t>(crowd));
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    calls.clear();
    for (auto it = watchers.rbegin(); it != watchers.rend(); ++it)
        event.add(&*it, &Watcher::Lose);
    EXPECT_EQ(event.capacity(), room);
    event.raise(1);
    ASSERT_EQ(calls.size(), static_cast<size_t>(crowd));
    EXPECT_TRUE(std::is_sorted(calls.rbegin(), calls.rend()));
}

// A free handler that subscribes past the room while it runs is still running on its own
// captures when the room moves: small enough to live inside the handler's slot, they would be
// read from freed storage (the address sanitizer's report).
TEST(Event, AFreeHandlerSubscribingPastTheRoomKeepsItsCaptures) {
    struct Tally {
        int added = 0;
        int done = 0;
    } tally;
    Event<> event;
    event.add([&event, &tally] {
        for (int i = 0; i < 16; ++i)
            event.add([&tally] { ++tally.added; });
        ++tally.done;
    });
    event.raise();
    EXPECT_EQ(tally.done, 1);
    EXPECT_EQ(tally.added, 0) << "handlers added during a raise wait for the next";
    event.raise();
    EXPECT_EQ(tally.added, 16);
    EXPECT_EQ(event.size(), 33u);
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
