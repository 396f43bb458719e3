/*
 * Checks that sound and vibration still work as calls on a machine that lacks the hardware. Each
 * test starts SDL, hands a device to a scene's system, uses it through that system and shuts SDL
 * down. The inner blocks matter: they destroy scene and device before SDL_Quit.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/AudioDevice.h"
#include "app/window/SdlHaptics.h"
#include "engine/core/Scene.h"
#include "engine/feedback/Audio.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/Haptics.h"

namespace cf {
namespace {

TEST(AudioDevice, WithoutASoundCardTheGamePlaysOnSilently) {
    // A driver that does not exist stands for a machine without sound: the device falls back to
    // SDL's dummy driver instead of failing.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no_such_driver");
    ASSERT_EQ(SDL_Init(0), 0);
    {
        // Declared before the scene, so it is destroyed after it and the output given to the
        // scene's audio stays valid.
        AudioDevice audio;
        EXPECT_TRUE(audio.isOpen());
        EXPECT_EQ(audio.driver(), "dummy");
        Scene scene;
        scene.system<Audio>().SetOutput(audio.Output());
        AudioSource& pop = scene.CreateObject("popSound").AddComponent<AudioSource>();
        pop.clip = "pop";
        pop.Play();
        audio.SetPaused(true);
        audio.SetPaused(false);
    }
    SDL_Quit();
}

TEST(SdlHaptics, AMachineWithoutAMotorReportsUnsupported) {
    ASSERT_EQ(SDL_Init(0), 0);
    {
        Scene scene;
        auto device = std::make_unique<SdlHaptics>();
        // Read before the move, which leaves `device` empty.
        const bool rumble = device->supported();
        scene.system<Haptics>().SetDevice(std::move(device));
        EXPECT_EQ(scene.system<Haptics>().supported(), rumble);
        if (SDL_NumHaptics() == 0) {
            EXPECT_FALSE(rumble);
        }
        scene.system<Haptics>().Light();
        scene.system<Haptics>().Medium();
    }
    SDL_Quit();
}

}  // namespace
}  // namespace cf
