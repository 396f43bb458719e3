/*
 * Checks how SDL events become game input, and that the same events recorded as a script play back
 * to the same result. Events enter through SdlInput::Handle, which feeds the Input system and,
 * when one is given, a ScriptRecorder; EndFrame marks where each frame ends in the file. The
 * simpler tests compare input state or the file's text, while the gamepad test runs a whole
 * session, replays its recording in a second one and compares their final states.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../support/TempFolder.h"
#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/ScriptRecorder.h"
#include "app/runner/Session.h"
#include "app/window/SdlInput.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace cf {
namespace {

// A file that cannot be opened gives an empty string, so a missing recording shows up as a failed
// comparison.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// SDL_Event is a union, so motion and button events need their coordinates in different members.
// `which` names the source: 0 stands for an ordinary mouse, SDL_TOUCH_MOUSEID for the copy SDL
// makes of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        event.motion.which = which;
    } else {
        event.button.x = x;
        event.button.y = y;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
    }
    return event;
}

// x and y are fractions of the window from its top left, from 0 to 1, unlike the mouse's points.
// The id is SDL's own and may be any number.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}

class InputRecordingTest : public ::testing::Test {
protected:
    // Other checkouts run the same tests at the same time: a folder of this run's own.
    TempFolder folder;
    const std::string path = (folder / "recording.txt").string();
    Scene scene;
    Input& input = scene.system<Input>();
    // A window of 270 x 480 points drawn at 540 x 960 pixels (a high-density screen).
    const glm::ivec2 drawable{540, 960};
    const glm::ivec2 window{270, 480};
};

TEST_F(InputRecordingTest, TheMouseIsThePointerInPixelsFromTheBottomLeft) {
    SdlInput sdl(input, nullptr);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), drawable, window);
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Two pixels per point turn (10, 20) into (20, 40). SDL counts y from the top and the game
    // from the bottom, hence 960 - 40.
    EXPECT_EQ(input.mousePosition(), glm::vec2(20, 960 - 40));
    // SDL's mouse copy of a touch is not a second pointer.
    sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_TOUCH_MOUSEID), drawable, window);
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(input.GetMouseButton(0));
    // Losing focus lets go of everything held.
    sdl.ReleaseAll();
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(InputRecordingTest, FingersAreNumberedInTheOrderTheyLandAndReuseFreedNumbers) {
    SdlInput sdl(input, nullptr);
    sdl.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), drawable, window);
    sdl.Handle(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.9f), drawable, window);
    scene.Frame(1.0f / 60.0f);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // 0.5 of 540 is 270; 0.25 of 960 is 240 from the top, so 720 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(270, 720));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // Frees number 0 while finger 12 keeps number 1, so the next finger to land must take 0 rather
    // than 2.
    sdl.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), drawable, window);
    scene.Frame(1.0f / 60.0f);
    sdl.Handle(Finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f), drawable, window);
    scene.Frame(1.0f / 60.0f);
    // Looks for the touch by number and phase, so the test does not depend on the order of the
    // list.
    bool reused = false;
    for (const Touch& touch : input.touches())
        reused = reused || (touch.fingerId == 0 && touch.phase == TouchPhase::Began);
    EXPECT_TRUE(reused);
}

TEST_F(InputRecordingTest, TheRecordingIsAScriptOfTheInputAndItsFrames) {
    {
        // The block ends the recorder's life before the file is read below.
        ScriptRecorder recorder(path, {"a test"});
        SdlInput sdl(input, &recorder);
        for (int i = 0; i < 3; ++i)
            recorder.EndFrame();
        sdl.Handle(Mouse(SDL_MOUSEMOTION, 5, 5), drawable, window);  // not held: not recorded
        sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), drawable, window);
        sdl.Handle(Mouse(SDL_MOUSEMOTION, 11, 20), drawable, window);
        sdl.Handle(Mouse(SDL_MOUSEMOTION, 12, 20), drawable, window);
        recorder.EndFrame();
        sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 12.5, 20), drawable, window);
        sdl.Handle(Finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f), drawable, window);
        recorder.EndFrame();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_LSHIFT;
        sdl.Handle(key, drawable, window);
        // A media key has no script name: left out, so the recording still replays.
        key.key.keysym.sym = SDLK_AUDIONEXT;
        sdl.Handle(key, drawable, window);
        recorder.EndFrame();
        recorder.EndFrame();
    }
    // Idle frames add up, so the first three become "frames 3", while a frame with input closes
    // with its own "frames 1". Of the two moves in one frame only the last is kept: 12 points, 24
    // pixels. The release first writes its own position, even an unchanged one. The touch at
    // (0.25, 0.5) becomes (135, 480). Eleven commands follow the comment line, which Load does not
    // count.
    const std::string expected =
        "# a test\n"
        "frames 3\n"
        "pointer down 20 920\n"
        "pointer move 24 920\n"
        "frames 1\n"
        "pointer move 24 920\n"
        "pointer up\n"
        "touch 0 began 135 480\n"
        "frames 1\n"
        "key left_shift down\n"
        "frames 1\n"
        "frames 1\n";
    EXPECT_EQ(Slurp(path), expected);
    // It reads back as a script.
    EXPECT_EQ(Script::Load(path).lines.size(), 11u);
}

// The real game, headless: a body of three cells takes its two opening choices, then the gamepad
// alone walks it (d-pad held, then the stick) and pauses the fight with Start.
class PadRecording : public InputRecordingTest {
protected:
    // Both sessions are built from these same options; with another seed the replay could not be
    // expected to match.
    static Options Seed1() {
        Options options;
        options.headless = true;
        options.seed = 1;
        return options;
    }
    // Brings a session to the point where recording starts. The recorder is created after this, so
    // the file lacks the opening and the replaying session must run it as well.
    static void Begin(Session& session) {
        ScriptPlayer(session, -1)
            .Run(Script::Parse("until screens.scheme == true 3\nwait 0.6\ndraw 0 0\n"
                               "draw 0.95 0\ndraw 0.475 0.82\npointer up\nframes 1\n"
                               "press scheme.Play\nuntil screens.upgrade == true 3\n"
                               "immortal on\nwait 0.3\npress upgrade.*\n"
                               "until player.level == 2 1\nwait 0.3\npress upgrade.*\n"
                               "until screens.upgrade == false 1\n",
                               "fight"));
    }
};

TEST_F(PadRecording, ARecordedGamepadReplaysToTheSameGame) {
    nlohmann::ordered_json played;
    {
        Session session(Seed1());
        Begin(session);
        ScriptRecorder recorder(path, {});
        SdlInput sdl(session.scene().system<Input>(), &recorder);
        // Pairs every step with one EndFrame. A step left unmarked would shift all later input in
        // the replay by a frame.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                session.Step();
                recorder.EndFrame();
            }
        };
        sdl.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), drawable,
                   window);
        frames(40);
        sdl.Handle(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP), drawable,
                   window);
        sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000), drawable, window);
        sdl.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 12000), drawable, window);
        frames(40);
        // Held when the window loses the focus: the recording lets go of it too.
        sdl.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), drawable,
                   window);
        // Lets the game see Start pressed before ReleaseAll lets go of it; no button-up event is
        // ever sent.
        frames(1);
        sdl.ReleaseAll();
        frames(30);
        // Taken after 40 + 40 + 1 + 30 = 111 recorded frames, the point where the replay stops
        // too.
        played = session.State();
        std::string error;
        // Finished by hand so that a failed write is reported here, with its reason, and not as a
        // puzzling difference in the replay.
        ASSERT_TRUE(recorder.Finish(error)) << error;
    }
    EXPECT_EQ(played["screens"]["settings"], true) << "Start paused the fight";
    Session replay(Seed1());
    Begin(replay);
    ScriptPlayer(replay, -1).Run(Script::Load(path));
    // Compares the whole state as text, so any value that differs fails the test; the recording is
    // printed along with it.
    EXPECT_EQ(replay.State().dump(1), played.dump(1)) << Slurp(path);
}

TEST_F(InputRecordingTest, NumbersReadBackAsTheSameFloat) {
    // 0.1 and 123.456 have no exact binary form, so the text needs enough digits to lead back to
    // the very same float.
    for (float value : {0.0f, 1.0f, 270.5f, 0.1f, 123.456f, 1e-3f})
        EXPECT_EQ(std::stof(ScriptRecorder::Number(value)), value);
    EXPECT_THROW(ScriptRecorder("/nonexistent/dir/recording.txt", {}), std::runtime_error);
}

}  // namespace
}  // namespace cf
