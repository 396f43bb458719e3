/*
 * Opens the first haptic device in steps that each need the one before. A failure at any step
 * leaves rumble false and Pulse does nothing.
 */
#include "app/window/SdlHaptics.h"

namespace cf {

namespace {

// Strength 0..1 and milliseconds: a light tap for small events, a firmer one for hits.
constexpr float lightStrength = 0.3f;
constexpr Uint32 lightMilliseconds = 20;
constexpr float mediumStrength = 0.6f;
constexpr Uint32 mediumMilliseconds = 40;

}  // namespace

SdlHaptics::SdlHaptics() {
    subsystem = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!subsystem || SDL_NumHaptics() < 1) return;
    haptic = SDL_HapticOpen(0);
    // SDL wants rumble initialised before it is played, so the flag turns true only after that
    // succeeds.
    rumble = haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE &&
             SDL_HapticRumbleInit(haptic) == 0;
}

SdlHaptics::~SdlHaptics() {
    // The device must close before its subsystem quits.
    if (haptic) SDL_HapticClose(haptic);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Pulse(HapticImpact impact) {
    if (!rumble) return;
    if (impact == HapticImpact::Light)
        SDL_HapticRumblePlay(haptic, lightStrength, lightMilliseconds);
    else
        SDL_HapticRumblePlay(haptic, mediumStrength, mediumMilliseconds);
}

}  // namespace cf
