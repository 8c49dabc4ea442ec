// The speaker's sound as samples: a band-limited square wave, computed by pure
// functions from a frequency, a length and a sample rate. A sweep stays continuous
// because each tone carries on from the wave state the previous one left behind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// Nothing above this frequency is rendered: neither tones nor harmonics.
constexpr double HIGHEST_AUDIBLE_HERTZ = 20000.0;
// Height of the square wave's flat top, in 16-bit sample units.
constexpr double SQUARE_WAVE_LEVEL = 8000.0;
// Sound fades in over this time where it starts from silence and fades out over it
// where it stops, so that neither end is a jump of the signal.
constexpr double FADE_SECONDS = 0.001;

// Where a wave stopped: enough to continue it without a jump.
struct WaveState {
    double phase = 0.0;  // position in the cycle, 0 to 1; 0 is a rising edge
    double hertz = 0.0;  // frequency of the wave sounding or fading out
    double gain = 0.0;   // 1 while a tone sounds, 0 in silence
};

// True when a tone of this frequency has a fundamental that can be heard and sampled.
bool isAudible(double hertz, int sampleRate);

// The number of samples that last `seconds` at `sampleRate`.
std::int64_t samplesFor(double seconds, int sampleRate);

// Renders out.size() samples of a tone at `hertz` continuing from `from`, and returns
// the state after the last sample. An inaudible frequency renders silence: a wave
// still sounding in `from` fades out first.
WaveState renderTone(const WaveState& from, double hertz, int sampleRate,
                     std::span<std::int16_t> out);

// The samples of one tone started from silence.
std::vector<std::int16_t> synthesizeTone(double hertz, double seconds, int sampleRate);

}  // namespace platform
