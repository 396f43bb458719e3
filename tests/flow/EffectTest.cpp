/*
 * Checks which sounds, pulses and particle bursts the Effect object gives, under each setting and
 * when calls crowd together. Calls go to the active Effect of a built game scene and the results
 * are read from that scene's FeedbackLog. Repeats are limited by spacings measured in game time,
 * so tests step frames to let a spacing pass. Settings live in the global Data and are set before
 * the scene is built where the start matters.
 */
#include "FlowScene.h"
#include "engine/feedback/AudioSource.h"
#include "engine/feedback/FeedbackLog.h"
#include "engine/feedback/ParticleSystem.h"
#include "organs/Effect.h"

namespace cf {
namespace {

constexpr glm::vec3 here{1, 0, 2};
constexpr glm::vec4 red{1, 0, 0, 1};

class EffectTest : public FlowScene {
protected:
    // Builds the scene on first use, so a test can change settings beforehand and have the game
    // start with them.
    Effect& effect() {
        if (!game) Build();
        return *Effect::active();
    }
    int Light() { return scene.system<FeedbackLog>().lightPulses(); }
    int Medium() { return scene.system<FeedbackLog>().mediumPulses(); }
    // One frame of exactly this much game time.
    void Advance(float seconds) { scene.Frame(seconds); }
};

TEST_F(EffectTest, SettingsGateSoundsAndPulsesIndependently) {
    struct Case {
        bool sound, vibro;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        // Each case starts from default settings and a new scene, so neither counts nor spacing
        // stamps carry over from the case before.
        Data::Reset();
        Data::SetSound(c.sound);
        Data::SetVibro(c.vibro);
        Scene fresh(1);
        GameScene::Build(fresh);
        fresh.Frame(frameTime);
        Effect& fx = *Effect::active();
        fx.Click();
        fx.NoMoney();
        fx.Money();
        fx.Kill(here, red, 1);
        const FeedbackLog& log = fresh.system<FeedbackLog>();
        int sounds = 0;
        // Music is left out of the sum because the sound setting does not govern it; it is checked
        // on its own below.
        for (auto& [name, count] : log.sounds())
            if (name != "music") sounds += count;
        // Each spaced sound has its own stamp, so all four play; the pulses share one.
        EXPECT_EQ(sounds, c.sound ? 4 : 0) << "sound " << c.sound << " vibro " << c.vibro;
        EXPECT_EQ(log.lightPulses(), c.vibro ? 1 : 0)
            << "sound " << c.sound << " vibro " << c.vibro;
        EXPECT_EQ(log.bursts().at("kill"), 1) << "particles ignore both settings";
        EXPECT_EQ(log.sounds().at("music"), 1) << "the music has its own switch";
    }
}

TEST_F(EffectTest, TheMusicFollowsItsOwnSettingAndStartsOnce) {
    // Set before effect() builds the scene, so the game starts with its music off.
    Data::SetMusic(false);
    Effect& fx = effect();
    Frames(2);
    ASSERT_NE(fx.music, nullptr);
    EXPECT_FALSE(fx.music->isPlaying());
    EXPECT_EQ(Sounds("music"), 0);
    Data::SetMusic(true);
    fx.UpdateMusic();
    // A second call while the music plays must not start it again, so the count stays at 1.
    fx.UpdateMusic();
    EXPECT_TRUE(fx.music->isPlaying());
    EXPECT_EQ(Sounds("music"), 1);
    // Turning sounds off leaves the music playing; only its own setting stops it.
    Data::SetSound(false);
    fx.UpdateMusic();
    EXPECT_TRUE(fx.music->isPlaying());
    Data::SetMusic(false);
    fx.UpdateMusic();
    EXPECT_FALSE(fx.music->isPlaying());
}

TEST_F(EffectTest, HitsOfACrowdGiveOneThudPerSpacing) {
    Effect& fx = effect();
    Frames(1);
    for (int i = 0; i < 10; ++i)
        fx.Hit();
    EXPECT_EQ(Sounds("hitSound"), 1);
    // Half a spacing is too soon. The next step brings the time since the thud to one and a half
    // spacings, which shows that the refused hit did not hold back the next one.
    Advance(Effect::hitTime * 0.5f);
    fx.Hit();
    EXPECT_EQ(Sounds("hitSound"), 1);
    Advance(Effect::hitTime);
    fx.Hit();
    EXPECT_EQ(Sounds("hitSound"), 2);
}

TEST_F(EffectTest, ManyHitsInOneFrameGiveEveryBurstButOnePulse) {
    Effect& fx = effect();
    Frames(1);
    for (int i = 0; i < 20; ++i)
        fx.Damage(here, red, 0.5f, HapticImpact::Medium);
    // Bursts have no spacing, so each of the twenty hits shows, while the pulses share one stamp.
    // The impact passed in picks the pulse, so no light one is felt.
    EXPECT_EQ(Bursts("kill"), 20);
    EXPECT_EQ(Medium(), 1);
    EXPECT_EQ(Light(), 0);
}

TEST_F(EffectTest, SpacedEffectsRepeatOnlyAfterTheirSpacingOfGameTime) {
    struct Case {
        const char* what;
        float gap;
        int expected;
    };
    // Pops and money sounds are 1/15 s apart at most, pulses 0.05 s.
    const Case cases[] = {{"pop", 0.05f, 1},   {"pop", 0.07f, 2},   {"money", 0.05f, 1},
                          {"money", 0.07f, 2}, {"pulse", 0.04f, 1}, {"pulse", 0.06f, 2}};
    for (const Case& c : cases) {
        Data::Reset();
        Scene fresh(1);
        GameScene::Build(fresh);
        fresh.Frame(frameTime);
        Effect& fx = *Effect::active();
        const FeedbackLog& log = fresh.system<FeedbackLog>();
        // A sound that was never played has no entry in the log, so a missing name counts as 0.
        auto count = [&] {
            if (std::string(c.what) == "pulse") return log.lightPulses();
            auto& sounds = log.sounds();
            auto found = sounds.find(std::string(c.what) == "pop" ? "popSound" : "moneySound");
            return found == sounds.end() ? 0 : found->second;
        };
        // Kill stands for the pop and Click for the pulse, each being a call that sets off the
        // effect counted above.
        auto fire = [&] {
            if (std::string(c.what) == "money")
                fx.Money();
            else if (std::string(c.what) == "pop")
                fx.Kill(here, red, 1);
            else
                fx.Click();
        };
        fire();
        // A single frame as long as the gap, so the second call comes exactly that much game time
        // after the first.
        fresh.Frame(c.gap);
        fire();
        EXPECT_EQ(count(), c.expected) << c.what << " " << c.gap << " s apart";
    }
}

TEST_F(EffectTest, WhileTimeStandsStillSpacedEffectsWaitButClicksStillSound) {
    Effect& fx = effect();
    Frames(1);
    fx.Click();
    fx.Money();
    scene.time.timeScale = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        fx.Click();
        fx.Money();
    }
    EXPECT_EQ(Light(), 1) << "no game time passes, so no second pulse";
    EXPECT_EQ(Sounds("moneySound"), 1);
    // One click before the pause and thirty during it: the click sound has no spacing, unlike the
    // money sound and the pulse.
    EXPECT_EQ(Sounds("clickSound"), 31);

    scene.time.timeScale = 1;
    Frames(4);
    fx.Click();
    EXPECT_EQ(Light(), 2) << "more than 0.05 s of game time later";
}

TEST_F(EffectTest, BurstsHappenWhereAsked) {
    Effect& fx = effect();
    fx.ArrowHit({3, 0, 4});
    // The particle system itself is moved to the spot before it bursts, so its transform tells
    // where the burst was made.
    EXPECT_EQ(fx.arrowHit->transform().position(), glm::vec3(3, 0, 4));
    fx.Explosion({-2, 0, 5});
    EXPECT_EQ(fx.explosion->transform().position(), glm::vec3(-2, 0, 5));
    EXPECT_EQ(Bursts("arrowHit"), 1);
    EXPECT_EQ(Bursts("explosion"), 1);
    EXPECT_EQ(Pulses(), 0) << "arrow hits and explosions give no pulse";
}

}  // namespace
}  // namespace cf
