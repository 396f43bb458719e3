/*
 * Plays script text in a headless session with a fixed seed and checks what the draw command costs
 * in frames and adds in cells. Successive Run calls in a test continue on the same session, so a
 * pointer pressed by one draw is still held for the next. Find looks up a value in a new snapshot
 * of the state.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "flow/Data.h"
#include "services/Analytics.h"

namespace cf {
namespace {

class DrawCommandTest : public ::testing::Test {
protected:
    DrawCommandTest() {
        // Saved data is static and outlives a test, so it is cleared before the session is built.
        Data::Reset();
        Analytics::Reset();
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        player = std::make_unique<ScriptPlayer>(*session, -1);
    }

    int Run(const std::string& text) { return player->Run(Script::Parse(text, "test.script")); }
    // The snapshot stays in a member because the returned pointer refers into it; the next Find
    // replaces it.
    const nlohmann::ordered_json* Find(const std::string& path) {
        state = session->State();
        return ScriptPlayer::Find(state, path);
    }

    Options options;
    std::unique_ptr<Session> session;
    std::unique_ptr<ScriptPlayer> player;
    nlohmann::ordered_json state;
};

TEST_F(DrawCommandTest, PressesWhenUpThenHoldsOverEachGroundPoint) {
    // The camera reaches the build pose and the panel opens within a second and a half.
    ASSERT_EQ(Run("wait 1.5\n"), 0);
    const long before = session->frames();
    ASSERT_EQ(Run("draw 0 0\n"), 0);
    EXPECT_EQ(session->frames(), before + 2) << "down first, then held";
    ASSERT_EQ(Run("draw 0.95 0\ndraw 1.9 0\n"), 0);
    EXPECT_EQ(session->frames(), before + 4) << "one held frame each";
    ASSERT_NE(Find("player.cells"), nullptr);
    EXPECT_EQ(*Find("player.cells"), 3);
}

TEST_F(DrawCommandTest, MalformedDrawIsAScriptError) {
    EXPECT_THROW(Run("draw 1\n"), ScriptError);
    EXPECT_THROW(Run("draw x 2\n"), ScriptError);
}

}  // namespace
}  // namespace cf
