// Plays the speaker's tones on the machine's sound device. Where no device can be
// opened the player is silent; it never blocks the program and never delays it.
#pragma once

#include <memory>

namespace platform {

class TonePlayer {
public:
    virtual ~TonePlayer() = default;
    // Starts a tone at once; a tone still sounding is replaced by it.
    virtual void play(double hertz, double seconds) = 0;
};

// The best player this machine offers; never null.
std::unique_ptr<TonePlayer> openTonePlayer();

}  // namespace platform
