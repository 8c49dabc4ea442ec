// The tone player on an ALSA sound device. It plays through ALSA's PCM "default", so
// an ALSA configuration (ALSA_CONFIG_PATH, ~/.asoundrc) chooses the device.
#pragma once

#include <memory>

#include "platform/tone_player.h"

namespace platform {

// Time from a tone request to its sound: the device is kept this far ahead.
constexpr double TONE_LATENCY_SECONDS = 0.040;

// A player on the default PCM, opened without blocking and without a word from ALSA;
// null when no device can be opened and set up.
std::unique_ptr<TonePlayer> openAlsaTonePlayer();

}  // namespace platform
