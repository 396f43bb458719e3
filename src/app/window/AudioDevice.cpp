/*
 * Connects the game's sound calls to SDL's audio callback through one shared mixer. Play, Loop and
 * Stop change the mixer under SDL's device lock, which SDL also holds while it runs the callback,
 * so the two never touch it at once. The clips are made once, after the device has reported its
 * real rate.
 */
#include "app/window/AudioDevice.h"

#include "app/window/SoundSynth.h"

namespace cf {

namespace {

constexpr int preferredRate = 48000;
// 512 frames at 48 kHz: about 11 ms from a play to the speaker.
constexpr Uint16 bufferFrames = 512;

// Forwards to the device by reference and owns nothing, so destroying it leaves the device open.
class DeviceOutput : public AudioOutput {
public:
    explicit DeviceOutput(AudioDevice& device) : device(device) {}
    void Play(const std::string& clip, float volume) override { device.Play(clip, volume); }
    void Loop(const std::string& clip, float volume) override { device.Loop(clip, volume); }
    void Stop(const std::string& clip) override { device.Stop(clip); }

private:
    AudioDevice& device;
};

}  // namespace

AudioDevice::AudioDevice() {
    if (Open()) return;
    // No sound device here (a server, a container): SDL's dummy driver consumes samples at the
    // real rate and plays nothing, so the game runs the same.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Set before the second Open, because SDL chooses its driver when the audio subsystem starts.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // If this fails too, the device id stays 0 and the playing methods return without doing
    // anything.
    Open();
}

AudioDevice::~AudioDevice() {
    // Closing ends the callbacks before the mixer they read is destroyed.
    if (device) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = bufferFrames;
    want.callback = &AudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Rate and channel count may differ from the request, so the code below uses what was
    // obtained. A format change is not allowed, so SDL converts if needed and Fill can count on
    // floats.
    device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) return false;
    channels = have.channels;
    // SDL opens a device paused, so the clips can be added without the lock; unpausing has to come
    // last.
    for (const std::string& clip : SoundSynth::ClipNames())
        mixer.AddClip(clip, SoundSynth::Make(clip, have.freq));
    SDL_PauseAudioDevice(device, 0);
    return true;
}

std::unique_ptr<AudioOutput> AudioDevice::Output() {
    return std::make_unique<DeviceOutput>(*this);
}

void AudioDevice::Play(const std::string& clip, float volume) {
    if (!device) return;
    SDL_LockAudioDevice(device);
    mixer.Play(clip, volume);
    SDL_UnlockAudioDevice(device);
}

void AudioDevice::Loop(const std::string& clip, float volume) {
    if (!device) return;
    SDL_LockAudioDevice(device);
    mixer.Loop(clip, volume);
    SDL_UnlockAudioDevice(device);
}

void AudioDevice::Stop(const std::string& clip) {
    if (!device) return;
    SDL_LockAudioDevice(device);
    mixer.StopLoop(clip);
    SDL_UnlockAudioDevice(device);
}

void AudioDevice::SetPaused(bool paused) {
    // While paused, SDL does not call Fill, so nothing is mixed.
    if (device) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

std::string AudioDevice::driver() const {
    const char* name = device ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioDevice::Fill(void* self, Uint8* stream, int length) {
    auto& audio = *static_cast<AudioDevice*>(self);
    // The length is in bytes: 4096 bytes / 4 per float / 2 channels = 512 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / audio.channels;
    audio.mixer.Mix(reinterpret_cast<float*>(stream), frames, audio.channels);
}

}  // namespace cf
