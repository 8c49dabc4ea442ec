// Plays the speaker's tones, and spoken words, on the machine's sound device. Where
// no device can be opened the player is silent; it never blocks the program and never
// delays it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class TonePlayer {
public:
    virtual ~TonePlayer() = default;
    // Starts a tone at once; a tone still sounding is replaced by it.
    virtual void play(double hertz, double seconds) = 0;
    // Plays speech (mono samples at `sampleRate`) after the tone sounding now. It cuts
    // the utterance still playing short, and an audible tone asked for after
    // `askedAt` cuts it short, also one asked for before these samples came.
    virtual void speak(std::span<const std::int16_t> samples, int sampleRate,
                       std::chrono::steady_clock::time_point askedAt) = 0;
};

// The best player this machine offers; never null.
std::unique_ptr<TonePlayer> openTonePlayer();

}  // namespace platform
