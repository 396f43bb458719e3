/*
 * Tests the runner from the outside and in parts. Most Runner tests start the real executable
 * through Cellforge, which writes the script to a file, runs it headless with a fixed seed and
 * returns exit status and both output streams; the others build a Session or Options in the test
 * process, or start the executable with a window. The Script, StatePath and Options tests call the
 * parsers and the state lookup directly. In the headless runs status 0 means success, 1 a failed
 * expectation and 2 a script or option that was refused.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/TempFolder.h"
#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "engine/core/Scene.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Text.h"

namespace cf {
namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the real executable headless on a script, capturing both streams.
RunResult Cellforge(const std::string& script, const std::string& extra = "") {
    // ctest runs tests in parallel, and other checkouts run the same tests: each test process gets
    // files of its own.
    const std::string dir = ::testing::TempDir() +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                            std::to_string(getpid()) + "_";
    // The names are the same for each call within one test, so a second run overwrites the files
    // of the first. That does no harm because the result holds copies of the text.
    const std::string scriptPath = dir + "runner_script.txt";
    std::ofstream(scriptPath) << script;
    const std::string outPath = dir + "runner_out.txt";
    const std::string errPath = dir + "runner_err.txt";
    // The extra arguments come after --script, so a test can pass a second --script that replaces
    // the first.
    const std::string command = std::string(CELLFORGE_BINARY) + " --headless --seed 7 --script " +
                                scriptPath + " " + extra + " >" + outPath + " 2>" + errPath;
    int raw = std::system(command.c_str());
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, and WEXITSTATUS turns it back into 1.
    return {WEXITSTATUS(raw), slurp(outPath), slurp(errPath)};
}

TEST(Runner, ScriptErrorsNameFileAndLineAndExitTwo) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // The expected texts begin at the colon before the line number, since the script's path in
    // front of it differs by test and process.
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

// Numbers and names a typo can produce: each is an error at its line, never a run that does
// nothing, overflows or runs for ever.
TEST(Runner, BadNumbersAndNamesAreErrorsAtTheirLine) {
    struct Case {
        const char* script;
        const char* reason;
    };
    for (Case c : {Case{"frames 1\nwait 1e300\n", ":2: '1e300' seconds is out of range"},
                   {"wait 1e16\n", ":1: '1e16' seconds is out of range"},
                   {"wait nan\n", ":1: 'nan' is not a number of seconds"},
                   {"wait inf\n", ":1: 'inf' is not a number of seconds"},
                   {"wait -1\n", ":1: '-1' is not a duration of 0 or more seconds"},
                   {"frames -1\n", ":1: '-1' is not a whole number"},
                   {"frames 99999999999999999999\n", ":1: '99999999999999999999' is out of range"},
                   {"frames 999999999\n", ":1: '999999999' is out of range"},
                   {"until frame > 3 1e300\n", ":1: '1e300' seconds is out of range"},
                   {"until frame > 3 -2\n", ":1: '-2' is not a duration"},
                   {"pointer down 1e300 5\n", ":1: '1e300' is out of range"},
                   {"pointer down nan 5\n", ":1: 'nan' is not a number"},
                   {"draw 1 infinity\n", ":1: 'infinity' is not a number"},
                   {"touch 99999999999 began 1 1\n", ":1: '99999999999' is out of range"},
                   {"key a\nkey bogus\n", ":2: unknown key 'bogus'"},
                   {"key \"\"\n", ":1: unknown key ''"},
                   {"pad bogus down\n", ":1: unknown gamepad button 'bogus'"},
                   {"pad a sideways\n", ":1: usage: pad stick X Y"},
                   {"press \"\"\n", ":1: a control name is needed"},
                   {"slide \"\" 1\n", ":1: a control name is needed"}}) {
        RunResult run = Cellforge(c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.script << run.err;
    }
    RunResult folder = Cellforge("", "--script " + ::testing::TempDir());
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find(":0: is a folder, not a script file"), std::string::npos)
        << folder.err;
    // Cellforge passes --headless, which is what makes --record and --screenshot a contradiction
    // here. Both are refused with status 2 like a bad script.
    RunResult record = Cellforge("frames 1\n", "--record " + ::testing::TempDir() + "rec.txt");
    EXPECT_EQ(record.status, 2);
    EXPECT_NE(record.err.find("--record needs a window"), std::string::npos) << record.err;
    RunResult shot = Cellforge("frames 1\n", "--screenshot " + ::testing::TempDir() + "shot.png");
    EXPECT_EQ(shot.status, 2);
    EXPECT_NE(shot.err.find("--screenshot needs a window"), std::string::npos) << shot.err;
}

TEST(Runner, APressThatAnotherControlTakesIsAScriptErrorNamingThatControl) {
    // The developer panel, opened at the first tap of a debug build, lies over the choice.
    const std::string script =
        "until screens.scheme == true 2\nwait 0.6\ndraw 0 0\ndraw 0.95 0\ndraw 0.475 0.82\n"
        "pointer up\nframes 1\npress scheme.Play\nuntil screens.upgrade == true 3\nwait 0.3\n"
        "press cheats.Show\npress upgrade.*\nexpect player.organs == []\n";
    RunResult run = Cellforge(script, "--debug");
    EXPECT_EQ(run.status, 2);
    // The script has thirteen lines and "press upgrade.*" is the twelfth. The error gives the
    // point that was pressed and then the control that took the press, here one whose name starts
    // with "cheats.".
    EXPECT_NE(run.err.find(":12: press upgrade.* at ("), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(") reached 'cheats."), std::string::npos) << run.err;
}

TEST(Runner, FailedExpectationReportsAndExitsOneAfterTheScriptRuns) {
    // After three frames the first expect finds 3 instead of 4 and fails, but the script goes on:
    // two more frames make 5, the second expect holds and "state -" prints the state to standard
    // output. The one failure still decides the exit status.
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
    // Two runs that both printed nothing would also be equal, so the output must not be empty.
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
    // A stream that could not be opened fails here too, so this covers a missing file as well as
    // an empty one. The start event has to be in the first line of the log.
    ASSERT_TRUE(std::getline(in, first)) << "no analytics.jsonl in the data folder";
    EXPECT_NE(first.find(start), std::string::npos) << first;
    EXPECT_NE(run.out.find("\"Player:Start:Boss000\""), std::string::npos) << run.out;
}

// A label whose text is not UTF-8 (from a table in another encoding) must not stop the run where
// the state is written or a failed expectation prints what it found.
TEST(Runner, TextThatIsNotUtf8IsWrittenWithReplacementsInsteadOfStoppingTheRun) {
    // This runs in the test process because the test has to put a bad byte into a label itself,
    // which it could not do to a separate executable.
    Options options;
    options.headless = true;
    options.seed = 1;
    Session session(options);
    std::vector<Text*> texts;
    session.scene().FindObjectsOfType(texts, true);
    Text* label = nullptr;
    for (Text* text : texts)
        if (text->labelName == "info.moneyLabel") label = text;
    ASSERT_NE(label, nullptr);
    // The byte FC is a u with umlaut in Latin-1, but it cannot occur in valid UTF-8.
    label->SetText("Geld \xFC");
    TempFolder folder;
    const std::string file = (folder / "state.json").string();
    ScriptPlayer player(session, -1);
    testing::internal::CaptureStderr();
    int status = 0;
    // One script covers both ways out: the expect fails and prints the labels it found to standard
    // error, and the state command writes them to a file. By default the JSON library throws when
    // it dumps text that is not UTF-8, hence the check that nothing is thrown.
    EXPECT_NO_THROW(status = player.Run(
                        Script::Parse("expect labels.info == x\nstate " + file + "\n", "inline")));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which stands where the bad
    // byte was.
    EXPECT_NE(log.find("Geld \xEF\xBF\xBD"), std::string::npos) << log;
    std::ifstream in(file);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(written.find("\"moneyLabel\": \"Geld \xEF\xBF\xBD\""), std::string::npos);
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// No output the command line or a script names may overwrite the saved progress.
TEST(Runner, OutputsThatWouldDestroyTheSaveAreRefused) {
    TempFolder folder;
    const std::string data = "--data-dir " + folder.path.string();
    // A first run puts real progress on disk, 1000 in money, so that damage by the later runs can
    // be seen.
    ASSERT_EQ(Cellforge("press cheats.Show\npress cheats.Money.1000\n", data + " --debug").status,
              0);
    const std::string save = (folder / "save.db").string();
    // The store is opened anew for each call and closed again at once, so the value comes from the
    // file as it is now and the test holds no connection while the executable runs.
    auto money = [&save] { return SqliteStore(save).getInt("Money", 0); };
    ASSERT_EQ(money(), 1000);
    struct Case {
        std::string script;
        std::string extra;
        std::string reason;
    };
    // The same path comes in by two ways and is reported differently: an option is named in the
    // message, a script command is placed by its line.
    const Case cases[] = {
        {"frames 1\n", "--state " + save, "cellforge: --state: '" + save + "' is the saved"},
        {"frames 1\nstate " + save + "\n", "", ":2: '" + save + "' is the saved progress"},
    };
    for (const Case& c : cases) {
        RunResult run = Cellforge(c.script, data + " " + c.extra);
        EXPECT_EQ(run.status, 2) << c.script << c.extra;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(money(), 1000) << "the saved progress is whole";
    }
    // Only a window takes a screenshot; it checks the file's path in the same way.
    Options window;
    // SQLite's write-ahead log can hold committed changes that are not yet in the main file, so
    // overwriting it could lose progress too. The check is called directly because Cellforge runs
    // headless, where --screenshot is refused for another reason.
    window.screenshot = save + "-wal";
    EXPECT_NE(
        window.RefusedOutput(folder.path.string()).find("--screenshot: '" + save + "-wal' is"),
        std::string::npos);
    // Another name in the same data folder is allowed, so the refusals above concern the save's
    // files and not the folder.
    RunResult elsewhere =
        Cellforge("frames 1\n", data + " --state " + (folder / "s.json").string());
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_NE(Slurp(folder / "s.json").find("\"frame\": 1"), std::string::npos);
}

// A window that cannot start (here its data folder is a file) leaves an earlier recording whole.
TEST(Runner, AWindowThatFailsToStartKeepsTheOldRecording) {
    TempFolder folder;
    const std::filesystem::path recording = folder / "old.script";
    std::ofstream(recording) << "frames 5\n";
    std::ofstream(folder / "not-a-folder") << "x";
    // The command is built by hand because Cellforge would add --headless. SDL's offscreen and
    // dummy drivers let the window code run on a machine without a display or sound device.
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(CELLFORGE_BINARY) + " --frames 3 --data-dir " +
                                (folder / "not-a-folder").string() + " --record " +
                                recording.string() + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    // The old text survives only if the recording is not opened for writing before the start has
    // succeeded.
    EXPECT_EQ(Slurp(recording), "frames 5\n");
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
    // Quotes inside an unquoted word are kept, so a list reaches the comparison as JSON text,
    // whereas the quotes around "Boss 1" are removed.
    EXPECT_EQ(script.lines[2].args[2], "[\"Sword\",\"Bow\"]");
}

TEST(StatePath, FindsNestedKeysAndListIndicesAndComparesByKind) {
    nlohmann::ordered_json state = {{"player", {{"level", 3}, {"organs", {"Sword", "Bow"}}}},
                                    {"screens", {{"win", false}}}};
    auto* level = ScriptPlayer::Find(state, "player.level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(ScriptPlayer::Compare(level, ">=", "3"));
    EXPECT_FALSE(ScriptPlayer::Compare(level, "<", "3"));
    // List indices start at 0, so organs.1 is the second entry, Bow, and organs.2 further down is
    // past the end.
    EXPECT_TRUE(ScriptPlayer::Compare(ScriptPlayer::Find(state, "player.organs.1"), "==", "Bow"));
    EXPECT_TRUE(ScriptPlayer::Compare(ScriptPlayer::Find(state, "screens.win"), "==", "false"));
    EXPECT_EQ(ScriptPlayer::Find(state, "player.organs.2"), nullptr);
    // The level is a number and has nothing below it, so a path that goes on from there finds
    // nothing instead of failing.
    EXPECT_EQ(ScriptPlayer::Find(state, "player.level.x"), nullptr);
    // A missing value differs from everything: != holds and == does not. A script can therefore
    // test a path that is not there yet without an error.
    EXPECT_TRUE(ScriptPlayer::Compare(nullptr, "!=", "3"));
    EXPECT_FALSE(ScriptPlayer::Compare(nullptr, "==", "3"));
}

TEST(Options, RejectsBadArgumentsWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The rows cover a missing value, values out of range or of the wrong form, and options that
    // do not go together. In the last two --headless stands once before and once after the option
    // it clashes with, so the clash must be found whatever the order.
    for (const Case& c : {Case{{"--frames", "-3"}, "--frames needs"},
                          {{"--seed"}, "--seed needs a value"},
                          {{"--location", "-1"}, "--location needs"},
                          {{"--size", "10x10"}, "--size needs"},
                          {{"--bogus"}, "unknown option '--bogus'"},
                          {{"--autoplay", "expert"}, "--autoplay plays as skilled or novice"},
                          {{"--autoplay", "--deaths", "0"}, "--deaths needs a whole number"},
                          {{"--autoplay", "--try-seconds", "1.5"}, "--try-seconds needs"},
                          {{"--fight-seconds", "60"}, "the bot's limits: add --autoplay"},
                          {{"--headless", "--record", "r.script"}, "--record needs a window"},
                          {{"--screenshot", "s.png", "--headless"},
                           "--screenshot needs a window; a --headless run"}}) {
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
    // The word after --autoplay is optional. Another option there, long or short like -h, is not
    // taken as the style, and the bot then plays as Skilled. A plain word that is no known style
    // is an error, as the "expert" row in the test above shows.
    for (const Case& c : {Case{{"--autoplay"}, BotStyle::Skilled},
                          {{"--autoplay", "--headless"}, BotStyle::Skilled},
                          {{"--autoplay", "-h"}, BotStyle::Skilled},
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
