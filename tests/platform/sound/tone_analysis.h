// Measuring rendered or recorded sound the way an oscilloscope would: zero crossings,
// frequencies between them, and the tones of a sweep found in one continuous signal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sound_testing {

// One tone of a sweep: its frequency in hertz and its duration in timer ticks.
struct SweepTone {
    double hertz;
    double ticks;
};

// Seconds of one PC timer tick.
constexpr double TICK_SECONDS = 65536.0 / 1193182.0;

// Sample positions (fractional, interpolated) where the signal changes sign; a change
// counts only once the signal has gone past +-threshold on the new side, so that the
// ripple of a fading or silent signal is not taken for a crossing.
std::vector<double> zeroCrossings(std::span<const std::int16_t> samples, double threshold);

// Frequency from crossings first..last (indices into `crossings`), in hertz.
double frequencyBetween(const std::vector<double>& crossings, std::size_t first, std::size_t last,
                        int sampleRate);

// Where the sound in a stretch starts and ends: the sample before the first non-zero
// one, and the sample after the last.
struct SoundSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<SoundSpan> soundSpans(std::span<const std::int16_t> samples, std::size_t minimumGap);

// A tone found in one continuous sweep: its frequency, and its duration where both of
// its ends could be located.
struct MeasuredTone {
    double hertz;
    std::optional<double> seconds;
};

// The tones of a sweep that lasts from `span.begin` to `span.end - tail` (the tail
// being the fade-out after the last tone): every run of equal half periods is a tone,
// and the border between two tones is placed where the phase, running at the two
// measured frequencies, makes up the half cycle that straddles it.
std::vector<MeasuredTone> measureSweep(std::span<const std::int16_t> samples, SoundSpan span,
                                       std::size_t tail, double threshold, int sampleRate);

}  // namespace sound_testing
