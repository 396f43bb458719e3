#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "app/window/Mixer.h"
#include "engine/feedback/AudioOutput.h"

namespace cf {

// The sound card: opens SDL's default audio device (or, when none opens, SDL's silent dummy
// driver, so a machine without sound plays on), synthesises the game's clips at its rate and
// mixes whatever the game plays. Needs SDL initialised for its whole life.
class AudioDevice {
public:
    AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // What the scene's Audio plays through; it must not outlive this device.
    std::unique_ptr<AudioOutput> Output();
    void Play(const std::string& clip, float volume);
    void Loop(const std::string& clip, float volume);
    void Stop(const std::string& clip);
    // Silences the device (window minimised or unfocused) and resumes it.
    void SetPaused(bool paused);
    bool isOpen() const { return device != 0; }
    // The SDL driver in use ("pulseaudio", "alsa", "dummy"...), empty when none opened.
    std::string driver() const;

private:
    bool Open();
    static void Fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device = 0;
    int channels = 2;
    Mixer mixer;
};

}  // namespace cf
