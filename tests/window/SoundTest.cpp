/*
 * Checks the generated sounds and the mixer that plays them, with no audio device involved.
 * SoundSynth::Make returns a clip's samples for a given rate, so length, loudness and endings can
 * be measured directly. The mixer tests register small clips with known samples, start voices or a
 * loop, and compare what Mix writes with sums worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window/Mixer.h"
#include "app/window/SoundSynth.h"

namespace cf {
namespace {

// The largest distance from zero on either side; 0 for an empty clip.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    return peak;
}

TEST(SoundSynth, EveryGameSoundIsShortAudibleAndWithinRange) {
    for (const char* clip : {"click", "money", "noMoney", "pop", "fail", "confetti", "stack", "hit",
                             "levelUp", "boss"}) {
        const std::vector<float> at48 = SoundSynth::Make(clip, 48000);
        const std::vector<float> at22 = SoundSynth::Make(clip, 22050);
        ASSERT_FALSE(at48.empty()) << clip;
        // One sample per tick of the rate, so size over rate is the length in seconds: 24000
        // samples at 48000 would be half a second.
        const float seconds = static_cast<float>(at48.size()) / 48000.0f;
        EXPECT_GT(seconds, 0.02f) << clip;
        EXPECT_LT(seconds, 1.0f) << clip;
        // The same length at any device rate.
        EXPECT_NEAR(static_cast<float>(at22.size()) / 22050.0f, seconds, 1e-3f) << clip;
        EXPECT_NEAR(Peak(at48), 0.7f, 1e-3f) << clip;
        // Ends in silence: no click when the voice stops.
        EXPECT_LT(std::abs(at48.back()), 0.05f) << clip;
    }
    // The ten effects above and "music".
    EXPECT_EQ(SoundSynth::ClipNames().size(), 11u);
    EXPECT_TRUE(SoundSynth::Make("no such clip", 48000).empty());
}

TEST(SoundSynth, TheMusicIsLongAndLoopsWithoutASeam) {
    const std::vector<float> music = SoundSynth::Make("music", 48000);
    EXPECT_GT(music.size(), 10u * 48000u);
    EXPECT_NEAR(Peak(music), 0.7f, 1e-3f);
    // The step from the last sample back to the first is no bigger than the steps inside.
    float largest = 0;
    for (size_t i = 1; i < music.size(); ++i)
        largest = std::max(largest, std::abs(music[i] - music[i - 1]));
    EXPECT_LE(std::abs(music.front() - music.back()), largest);
}

TEST(Mixer, TheLoopRepeatsOutsideTheVoiceCountUntilStopped) {
    Mixer mixer;
    mixer.AddClip("loop", {0.1f, 0.2f, 0.3f});
    mixer.AddClip("long", std::vector<float>(100, 0.0f));
    EXPECT_FALSE(mixer.Loop("missing", 1.0f));
    EXPECT_TRUE(mixer.Loop("loop", 1.0f));
    // More voices than the mixer holds: if the loop counted as one, it would be pushed out. The
    // clip is all zeros, so the output is the loop alone, and seven samples make its three wrap
    // round twice.
    for (size_t i = 0; i < Mixer::maxVoices + 2; ++i)
        mixer.Play("long", 1.0f);
    std::vector<float> out(7);
    mixer.Mix(out.data(), 7, 1);
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    mixer.StopLoop("loop");
    EXPECT_FALSE(mixer.looping());
    mixer.Mix(out.data(), 1, 1);
    // Had the loop gone on, its eighth sample would be 0.2.
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(Mixer, VoicesAddUpAtTheirVolumeAndEnd) {
    Mixer mixer;
    mixer.AddClip("a", std::vector<float>(4, 0.5f));
    mixer.AddClip("b", std::vector<float>(2, 0.25f));
    EXPECT_TRUE(mixer.Play("a", 1.0f));
    EXPECT_TRUE(mixer.Play("b", 0.5f));
    EXPECT_FALSE(mixer.Play("missing", 1.0f));
    EXPECT_FALSE(mixer.Play("a", 0.0f));
    // Filled with -1 so that a sample Mix fails to write stands out, also in the silent tail.
    std::vector<float> out(12, -1.0f);
    mixer.Mix(out.data(), 6, 2);
    // Six frames of two channels, each frame written to both. Frames 1 and 2 hold both voices, 0.5
    // + 0.25 * 0.5 = 0.625; frames 3 and 4 only "a"; the last two come after both have ended.
    const std::vector<float> expected = {0.625f, 0.625f, 0.625f, 0.625f, 0.5f, 0.5f,
                                         0.5f,   0.5f,   0.0f,   0.0f,   0.0f, 0.0f};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(mixer.voices(), 0u);
}

TEST(Mixer, ACrowdSaturatesSoftlyAndTheOldestVoiceGivesWay) {
    // Quiet samples pass unchanged. Louder ones are bent towards 1 but keep their order, so 1.2
    // still comes out above 1.0, and negative samples mirror positive ones.
    EXPECT_FLOAT_EQ(Mixer::Limit(0.5f), 0.5f);
    EXPECT_LT(Mixer::Limit(1.2f), 1.0f);
    EXPECT_GT(Mixer::Limit(1.2f), Mixer::Limit(1.0f));
    EXPECT_LE(Mixer::Limit(50.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mixer::Limit(-1.2f), -Mixer::Limit(1.2f));

    Mixer mixer;
    mixer.AddClip("long", std::vector<float>(1000, 0.7f));
    // Five more than fit: each extra Play replaces a voice, so the count stays at the maximum.
    for (size_t i = 0; i < Mixer::maxVoices + 5; ++i)
        mixer.Play("long", 1.0f);
    EXPECT_EQ(mixer.voices(), Mixer::maxVoices);
    float sample = 0;
    mixer.Mix(&sample, 1, 1);
    EXPECT_LE(sample, 1.0f);
    // Replacing a clip silences its voices instead of leaving them reading freed samples.
    mixer.AddClip("long", std::vector<float>(10, 0.1f));
    EXPECT_EQ(mixer.voices(), 0u);
}

}  // namespace
}  // namespace cf
