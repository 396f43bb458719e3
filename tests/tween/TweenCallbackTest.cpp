#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/tween/TweenCallback.h"

namespace cf {
namespace {

// A callback keeps what it captured alive exactly as long as it holds it, whether the capture
// sits inside (a shot's organ and aim) or on the heap (anything larger), through copies, moves,
// swaps and clearing.
TEST(TweenCallback, CapturesLiveAsLongAsTheCallbackHoldsThem) {
    auto small = [](const std::shared_ptr<int>& held) {
        return TweenCallback([held] { ++*held; });
    };
    auto large = [](const std::shared_ptr<int>& held) {
        std::array<long, 8> padding{};
        return TweenCallback([held, padding] { *held += 1 + static_cast<int>(padding[0]); });
    };
    for (auto make : {+small, +large}) {
        auto count = std::make_shared<int>(0);
        TweenCallback first = make(count);
        TweenCallback copy = first;
        EXPECT_EQ(count.use_count(), 3);
        first();
        copy();
        EXPECT_EQ(*count, 2);

        TweenCallback moved = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(count.use_count(), 3);
        TweenCallback other;
        moved.swap(other);
        EXPECT_FALSE(moved);
        other();
        EXPECT_EQ(*count, 3);

        other = nullptr;
        copy = TweenCallback();
        EXPECT_FALSE(other);
        EXPECT_EQ(count.use_count(), 1);
    }
}

// An empty std::function or a null function pointer makes an empty callback, as std::function's
// own conversions do, so "no callback" stays no callback.
TEST(TweenCallback, AnEmptyFunctionMakesAnEmptyCallback) {
    EXPECT_FALSE(TweenCallback(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(TweenCallback(none));
    EXPECT_TRUE(TweenCallback([] {}));
}

}  // namespace
}  // namespace cf
