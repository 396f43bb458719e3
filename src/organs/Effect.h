#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace cf {

class AudioSource;
class CameraKick;
class ParticleSystem;
enum class HapticImpact;

// The one place where the game produces feedback: particle bursts, short sounds and haptic
// pulses. It applies the sound and vibration settings and keeps money sounds, pop sounds and
// pulses from repeating faster than their spacing, so many hits in one moment give one pulse and
// one pop. Callers only name the kind of feedback and where it happens.
class Effect : public Component {
public:
    // Seconds of game time between pulses, money sounds and pop sounds.
    static constexpr float vibroTime = 0.05f;
    static constexpr float moneyTime = 1.0f / 15.0f;
    static constexpr float popTime = 1.0f / 15.0f;
    // Seconds of game time between hit sounds: a crowd biting the body is one thud, not a roll.
    static constexpr float hitTime = 0.15f;

    static Effect* active();

    void Click();
    void Money();
    void NoMoney();
    // color is RGBA 0..1; size is the particles' start size.
    void Damage(glm::vec3 point, glm::vec4 color, float size, HapticImpact impact);
    void Kill(glm::vec3 point, glm::vec4 color, float size);
    void ElectroHit(glm::vec3 point);
    void Explosion(glm::vec3 point);
    void ArrowHit(glm::vec3 point);
    // The player's body hurt: a thud, spaced by hitTime.
    void Hit();
    void LevelUp();
    void BossArrival();
    void Win();
    void Fail();
    // A cell drawn onto the body in the build mode.
    void Stack();
    // A grenade's kill: the camera jolts.
    void GrenadeKill();
    // Starts or stops the music as the "Music" setting says.
    void UpdateMusic();

    void Start() override;

    // Set in the scene.
    ParticleSystem* kill = nullptr;
    ParticleSystem* electroHit = nullptr;
    ParticleSystem* explosion = nullptr;
    ParticleSystem* arrowHit = nullptr;
    AudioSource* clickSound = nullptr;
    AudioSource* moneySound = nullptr;
    AudioSource* noMoneySound = nullptr;
    AudioSource* failSound = nullptr;
    AudioSource* confettiSound = nullptr;
    AudioSource* stackSound = nullptr;
    AudioSource* popSound = nullptr;
    AudioSource* hitSound = nullptr;
    AudioSource* levelUpSound = nullptr;
    AudioSource* bossSound = nullptr;
    // Loops; follows the "Music" setting only, not "Sound".
    AudioSource* music = nullptr;
    // On the main camera.
    CameraKick* cameraKick = nullptr;
    // The blast's parts beside explosion's ring: a white-hot flash and smoke that rises and
    // swells.
    ParticleSystem* explosionFlash = nullptr;
    ParticleSystem* explosionSmoke = nullptr;
    // Set in the scene: how far above the blast's centre the flash stands, over the fireball's
    // top where the swell does not hide it.
    float flashLift = 0;

private:
    void Vibro(HapticImpact type);
    // Plays sound only while sounds are on and the game time is past stamp, which then moves
    // spacing ahead. Calls in between are dropped, not queued.
    void PlaySpaced(AudioSource* sound, float& stamp, float spacing);
    void Play(AudioSource* sound);
    void Burst(ParticleSystem* system, glm::vec3 point, int count);
    void Burst(ParticleSystem* system, glm::vec3 point, int count, glm::vec4 color, float size);

    float lastVibro = 0;
    float lastMoney = 0;
    float lastPop = 0;
    float lastHit = 0;
};

}  // namespace cf
