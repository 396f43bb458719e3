#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace cf {
namespace {

// From start-up into the fight: three cells, Play, the two opening choices taken.
const char* const intoPlay =
    "until screens.scheme == true 2\n"
    "until camera.localEulerAngles.0 >= 89.9 2\n"
    "wait 0.6\n"
    "draw 0 0\ndraw 0.95 0\ndraw 0.475 0.82\npointer up\nframes 1\n"
    "press scheme.Play\n"
    "until screens.upgrade == true 2\n"
    "until timeScale == 0 1\nwait 0.3\npress upgrade.*\n"
    "until player.level == 2 1\nwait 0.3\npress upgrade.*\n"
    "until timeScale == 1 1\n";

// Plays the real game headless on intoPlay plus steering, and returns its state at the end.
nlohmann::json Steered(const std::string& steering) {
    const std::string dir = ::testing::TempDir() + "steering_" + std::to_string(getpid()) + "_";
    const std::string scriptPath = dir + "script.txt";
    const std::string statePath = dir + "state.json";
    std::ofstream(scriptPath) << intoPlay << steering << "state " << statePath << "\n";
    const std::string command = std::string(CELLFORGE_BINARY) + " --headless --seed 3 --script " +
                                scriptPath + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << steering;
    std::ifstream in(statePath);
    return nlohmann::json::parse(in, nullptr, false);
}

// A finger steers from the frame after it lands; a held key or the pad from the frame it is fed.
// So each of these starts one frame later than the finger's drag and must then steer alike.
const char* const fingerUp = "pointer down 270 250\nframes 1\npointer move 270 650\nframes 40\n";

TEST(Steering, KeysAndThePadSteerAsAFingerOfTheSameOffsetDoes) {
    const nlohmann::json finger = Steered(fingerUp);
    ASSERT_TRUE(finger.is_object());
    EXPECT_GT(finger["player"]["position"][2].get<double>(), 1.0);
    EXPECT_EQ(finger["steer"], nlohmann::json::parse("[0.0, 1.0]"));
    for (const char* held :
         {"frames 1\nkey W down\nframes 40\n", "frames 1\nkey up down\nframes 40\n",
          "frames 1\npad stick 0 1\nframes 40\n", "frames 1\npad dpup down\nframes 40\n"}) {
        const nlohmann::json steered = Steered(held);
        ASSERT_TRUE(steered.is_object()) << held;
        EXPECT_EQ(steered["player"]["position"], finger["player"]["position"]) << held;
        EXPECT_EQ(steered["steer"], finger["steer"]) << held;
        EXPECT_EQ(steered["stick"], true) << held;
    }
}

TEST(Steering, TwoKeysGiveAFullDiagonalAndALetGoStopsTheCreature) {
    const nlohmann::json diagonal = Steered("key d down\nkey s down\nframes 2\n");
    const double half = std::sqrt(0.5);
    EXPECT_NEAR(diagonal["steer"][0].get<double>(), half, 1e-6);
    EXPECT_NEAR(diagonal["steer"][1].get<double>(), -half, 1e-6);
    const nlohmann::json released = Steered("key d down\nframes 10\nkey d up\nframes 20\n");
    const nlohmann::json later = Steered("key d down\nframes 10\nkey d up\nframes 40\n");
    EXPECT_EQ(released["steer"], nlohmann::json::parse("[0.0, 0.0]"));
    EXPECT_GT(released["player"]["position"][0].get<double>(), 0.1);
    EXPECT_NEAR(later["player"]["position"][0].get<double>(),
                released["player"]["position"][0].get<double>(), 1e-3);
}

TEST(Steering, APadStickInsideTheDeadZoneRestsAndAFingerTakesOverFromKeys) {
    EXPECT_EQ(Steered("pad stick 0.1 0.15\nframes 5\n")["steer"],
              nlohmann::json::parse("[0.0, 0.0]"));
    const nlohmann::json half = Steered("pad stick 0.5 0\nframes 5\n");
    EXPECT_NEAR(half["steer"][0].get<double>(), 0.5, 1e-6);
    // The finger drags down-left while W is still held: the finger wins.
    const nlohmann::json taken = Steered(
        "key w down\nframes 5\npointer down 270 450\nframes 1\npointer move 70 450\nframes 2\n");
    EXPECT_EQ(taken["steer"], nlohmann::json::parse("[-1.0, 0.0]"));
}

}  // namespace
}  // namespace cf
