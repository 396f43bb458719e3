/*
 * Runs input commands from scripts (press, slide, pointer, touch, key) against a small settings
 * screen in a headless session and checks what reached the controls, the input system and the
 * reported state. The fixture's SetUp builds the screen, and its callbacks count clicks and slider
 * changes. Play runs a script text on that one session, so the frame count, held pointer and
 * counters carry over between runs within a test. ErrorOf does the same but hands back the text of
 * the script error.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/runner/Options.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/Session.h"
#include "engine/core/Scene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/Haptics.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cf {
namespace {

// A settings screen in a headless session: a button that clicks, a zoom slider, a label.
struct InputCommandsTest : ::testing::Test {
    Options options;
    std::unique_ptr<Session> session;
    Canvas* canvas = nullptr;
    Slider* zoom = nullptr;
    int hides = 0;
    int zoomChanges = 0;

    void SetUp() override {
        options.headless = true;
        options.seed = 1;
        session = std::make_unique<Session>(options);
        Scene& scene = session->scene();
        GameObject& root = scene.CreateObject("Settings");
        canvas = &root.AddComponent<Canvas>();
        canvas->screenName = "settings";

        GameObject& hide = scene.CreateObject("hide", &root.transform());
        hide.AddComponent<RectTransform>().Place({1, 1}, {-100, -100}, {150, 150});
        AudioSource& click = hide.AddComponent<AudioSource>();
        click.name = "clickSound";
        Button& button = hide.AddComponent<Button>();
        button.controlName = "settings.Hide";
        // Each click leaves three traces, the counter, a sound and a light haptic, so a test can
        // compare the direct count with the effects section of the state.
        button.onClick.add([this, &click] {
            ++hides;
            click.Play();
            session->scene().system<Haptics>().Light();
        });

        GameObject& slider = scene.CreateObject("zoom", &root.transform());
        slider.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {600, 100});
        zoom = &slider.AddComponent<Slider>();
        zoom->controlName = "settings.zoom";
        zoom->maxValue = 2;
        zoom->wholeNumbers = true;
        zoom->onValueChanged.add([this](float) { ++zoomChanges; });

        GameObject& title = scene.CreateObject("title", &root.transform());
        title.AddComponent<RectTransform>();
        Text& text = title.AddComponent<Text>();
        text.labelName = "settings.title";
        text.SetText("Settings <sprite=0>");

        // Nothing plays this system. Its count must still be listed as 0, because an expect with
        // == on a missing path fails.
        scene.CreateObject("Effect").AddComponent<ParticleSystem>().name = "kill";
    }

    // A failed expect comes back in the status, while a command that cannot be carried out throws
    // ScriptError. The name given to Parse is the prefix of the error text, as in
    // "test.script:2:".
    int Play(const std::string& script) {
        ScriptPlayer player(*session, -1);
        return player.Run(Script::Parse(script, "test.script"));
    }

    // The fixed text for a run without an error makes a missing error fail the comparison with a
    // readable message.
    std::string ErrorOf(const std::string& script) {
        try {
            Play(script);
        } catch (const ScriptError& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(InputCommandsTest, PressAndSlideWorkNamedControlsAndTheStateShowsIt) {
    EXPECT_EQ(session->scene().system<Input>().screenSize(), glm::ivec2(540, 960));
    // From frame 0 the press takes two frames and the slide one, hence 2 and then 3. The pattern
    // settings.* has to land on the Hide button, which brings the click and haptic counts to 2.
    const int status = Play(
        "press settings.Hide\n"
        "expect frame == 2\n"
        "slide settings.zoom 2\n"
        "expect frame == 3\n"
        "slide settings.zoom 2\n"
        "press settings.*\n"
        "expect screens.settings == true\n"
        "expect effects.sounds.clickSound == 2\n"
        "expect effects.haptics.light == 2\n"
        "expect effects.bursts.kill == 0\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(zoom->value(), 2);
    EXPECT_EQ(zoomChanges, 1) << "sliding to the value it has changes nothing";

    const auto state = session->State();
    EXPECT_EQ(state["labels"]["settings"]["title"], "Settings <sprite=0>");
    EXPECT_EQ(state["effects"]["sounds"]["clickSound"], 2);
    // A screen that is switched off stays in the state as false instead of dropping out.
    canvas->SetEnabled(false);
    EXPECT_EQ(session->State()["screens"]["settings"], false);
}

TEST_F(InputCommandsTest, BadCommandsAreScriptErrorsWithFileAndLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (Case c :
         {Case{"frames 1\npress settings.Nope\n",
               "test.script:2: no shown control 'settings.Nope'"},
          {"slide settings.Hide 1\n", "test.script:1: 'settings.Hide' is not a slider"},
          {"slide settings.zoom high\n", "test.script:1: 'high' is not a number"},
          {"pointer sideways 1 2\n", "test.script:1: usage: pointer down X Y"},
          {"pointer down 1\n", "test.script:1: usage: pointer down X Y"},
          {"touch 0 flying 1 2\n", "test.script:1: unknown touch phase 'flying'"},
          {"pointer down 5 5\npress settings.Hide\n", "test.script:2: press needs the pointer up"},
          {"key\n", "test.script:1: usage: key NAME"}}) {
        // The message runs the script a second time, and only after a mismatch, on a session the
        // first run has already changed.
        EXPECT_NE(ErrorOf(c.script).find(c.error), std::string::npos)
            << c.script << " gave " << ErrorOf(c.script);
        // The "pointer down 5 5" case leaves the pointer held. Without this release the press
        // after the loop would fail with "press needs the pointer up" instead of the error it
        // looks for.
        session->scene().system<Input>().SetPointer(PointerAction::Up);
    }
    canvas->SetEnabled(false);
    EXPECT_NE(ErrorOf("press settings.Hide\n").find("no shown control"), std::string::npos);
}

TEST_F(InputCommandsTest, PointerTouchAndKeyFeedTheNextFrames) {
    Input& input = session->scene().system<Input>();
    // The pointer and touch lines only queue their input; the key line runs the frame. F1 in the
    // script is found as f1, so the case of a key name does not matter.
    EXPECT_EQ(Play("pointer down 10 20\ntouch 4 began 30 40\nkey F1\n"), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "key ran the frame that sees all three";
    EXPECT_TRUE(input.GetKeyDown("f1"));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(30, 40));
    // None of the first three lines runs a frame, so "frames 1" is needed before the input shows
    // them. The release has no position of its own and keeps 50 60 from the move.
    EXPECT_EQ(Play("pointer move 50 60\ntouch 4 ended 30 40\npointer up\nframes 1\n"), 0);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(50, 60));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace cf
