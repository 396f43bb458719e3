#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../support/TempFolder.h"
#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"

namespace cf {
namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the real executable headless on a script, capturing both streams.
RunResult Cellforge(const std::string& script, const std::string& extra = "") {
    // ctest runs tests in parallel: each test gets files of its own.
    const std::string dir = ::testing::TempDir() +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
    const std::string scriptPath = dir + "runner_script.txt";
    std::ofstream(scriptPath) << script;
    const std::string outPath = dir + "runner_out.txt";
    const std::string errPath = dir + "runner_err.txt";
    const std::string command = std::string(CELLFORGE_BINARY) + " --headless --seed 7 --script " +
                                scriptPath + " " + extra + " >" + outPath + " 2>" + errPath;
    int raw = std::system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WEXITSTATUS(raw), slurp(outPath), slurp(errPath)};
}

TEST(Runner, ScriptErrorsNameFileAndLineAndExitTwo) {
    struct Case {
        const char* script;
        const char* reason;
    };
    for (Case c : {Case{"frames 1\nfly 3\n", ":2: unknown command 'fly'"},
                   {"frames ten\n", ":1: 'ten' is not a whole number"},
                   {"wait\n", ":1: usage: wait SECONDS"},
                   {"expect frame ~ 3\n", ":1: unknown comparison '~'"}}) {
        RunResult run = Cellforge(c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    RunResult missing = Cellforge("", "--script /nonexistent/script.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("/nonexistent/script.txt:0: cannot read"), std::string::npos);
}

TEST(Runner, FailedExpectationReportsAndExitsOneAfterTheScriptRuns) {
    RunResult run =
        Cellforge("frames 3\nexpect frame == 4\nframes 2\nexpect frame == 5\nstate -\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(":2: failed: expect frame == 4"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("frame is 3"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\"frame\": 5"), std::string::npos) << run.out;
}

TEST(Runner, SameSeedAndScriptGiveByteIdenticalState) {
    const std::string script = "frames 30\nwait 1.5\nstate -\n";
    RunResult first = Cellforge(script);
    RunResult second = Cellforge(script);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST(Runner, AHeadlessRunWithADataFolderLogsItsEventsThereAndKeepsThemInTheState) {
    TempFolder folder;
    RunResult run = Cellforge("frames 2\nstate -\n", "--data-dir " + folder.path.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string start = R"("id":"Player:Start:Boss000")";
    std::ifstream in(folder / "analytics.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(in, first)) << "no analytics.jsonl in the data folder";
    EXPECT_NE(first.find(start), std::string::npos) << first;
    EXPECT_NE(run.out.find("\"Player:Start:Boss000\""), std::string::npos) << run.out;
}

TEST(Script, QuotesKeepBlanksAndHashesAndCommentsEndALine) {
    Script script = Script::Parse(
        "expect labels.info.bossLabel == \"Boss 1\"  # the first boss\n\n  # only a comment\n"
        "press \"a # b\"\r\nexpect player.organs == [\"Sword\",\"Bow\"]\n",
        "inline");
    ASSERT_EQ(script.lines.size(), 3u);
    EXPECT_EQ(script.lines[0].number, 1);
    EXPECT_EQ(script.lines[0].args,
              (std::vector<std::string>{"labels.info.bossLabel", "==", "Boss 1"}));
    EXPECT_EQ(script.lines[1].args, (std::vector<std::string>{"a # b"}));
    EXPECT_EQ(script.lines[2].number, 5);
    EXPECT_EQ(script.lines[2].args[2], "[\"Sword\",\"Bow\"]");
}

TEST(StatePath, FindsNestedKeysAndListIndicesAndComparesByKind) {
    nlohmann::ordered_json state = {{"player", {{"level", 3}, {"organs", {"Sword", "Bow"}}}},
                                    {"screens", {{"win", false}}}};
    auto* level = ScriptPlayer::Find(state, "player.level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(ScriptPlayer::Compare(level, ">=", "3"));
    EXPECT_FALSE(ScriptPlayer::Compare(level, "<", "3"));
    EXPECT_TRUE(ScriptPlayer::Compare(ScriptPlayer::Find(state, "player.organs.1"), "==", "Bow"));
    EXPECT_TRUE(ScriptPlayer::Compare(ScriptPlayer::Find(state, "screens.win"), "==", "false"));
    EXPECT_EQ(ScriptPlayer::Find(state, "player.organs.2"), nullptr);
    EXPECT_EQ(ScriptPlayer::Find(state, "player.level.x"), nullptr);
    EXPECT_TRUE(ScriptPlayer::Compare(nullptr, "!=", "3"));
    EXPECT_FALSE(ScriptPlayer::Compare(nullptr, "==", "3"));
}

TEST(Options, RejectsBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c : {Case{{"--frames", "-3"}, "--frames needs"},
                          {{"--seed"}, "--seed needs a value"},
                          {{"--location", "-1"}, "--location needs"},
                          {{"--size", "10x10"}, "--size needs"},
                          {{"--bogus"}, "unknown option '--bogus'"},
                          {{"--autoplay", "expert"}, "--autoplay plays as skilled or novice"}}) {
        Options options;
        std::string error;
        EXPECT_FALSE(options.Parse(c.args, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    Options options;
    std::string error;
    ASSERT_TRUE(options.Parse(
        {"--headless", "--seed", "9", "--size", "720x1280", "--location", "12"}, error));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(*options.location, 12);
    EXPECT_EQ(*options.seed, 9u);
    EXPECT_EQ(options.width, 720);
}

TEST(Options, AutoplayTakesAnOptionalStyle) {
    struct Case {
        std::vector<std::string> args;
        BotStyle bot;
    };
    for (const Case& c : {Case{{"--autoplay"}, BotStyle::Skilled},
                          {{"--autoplay", "--headless"}, BotStyle::Skilled},
                          {{"--autoplay", "skilled"}, BotStyle::Skilled},
                          {{"--autoplay", "novice", "--headless"}, BotStyle::Novice}}) {
        Options options;
        std::string error;
        ASSERT_TRUE(options.Parse(c.args, error)) << error;
        EXPECT_TRUE(options.autoplay);
        EXPECT_EQ(options.bot, c.bot) << c.args.size();
    }
}

}  // namespace
}  // namespace cf
