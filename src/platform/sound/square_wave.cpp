// Band-limited square waves by additive synthesis: the odd harmonics of the tone up to
// the audible limit, so that high tones never fold back into whistles below it.
#include "platform/sound/square_wave.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr double PI = 3.14159265358979323846;
// Enough odd harmonics to fill the audible band down to about 10 Hz.
constexpr int MAX_ODD_HARMONICS = 1024;

const std::array<double, MAX_ODD_HARMONICS>& oddReciprocals() {
    static const auto table = [] {
        std::array<double, MAX_ODD_HARMONICS> values{};
        for (int j = 0; j < MAX_ODD_HARMONICS; ++j) values[j] = 1.0 / (2 * j + 1);
        return values;
    }();
    return table;
}

// The odd harmonics 1, 3, 5 ... of `hertz` that lie at or below the audible limit
// and below half the sample rate.
int harmonicCount(double hertz, int sampleRate) {
    if (!(hertz > 0.0) || sampleRate <= 0) return 0;
    const double nyquist = 0.5 * sampleRate;
    double highest = std::floor(std::min(HIGHEST_AUDIBLE_HERTZ, nyquist) / hertz);
    if (highest * hertz >= nyquist) highest -= 1.0;  // a harmonic at half the rate samples as zeros
    if (highest < 1.0) return 0;
    return static_cast<int>(std::min<double>(std::floor((highest + 1.0) / 2.0), MAX_ODD_HARMONICS));
}

// The square wave at `phase` from its first `harmonics` odd harmonics, about -1 to 1.
// sin((k + 2)x) follows from sin(kx) and sin((k - 2)x), so one sine serves them all.
double squareValue(double phase, int harmonics) {
    const double s = std::sin(2.0 * PI * phase);
    const double twiceCos2x = 2.0 * (1.0 - 2.0 * s * s);
    const auto& reciprocal = oddReciprocals();
    double previous = -s;  // sin(-x)
    double current = s;
    double sum = s;
    for (int j = 1; j < harmonics; ++j) {
        const double next = twiceCos2x * current - previous;
        previous = current;
        current = next;
        sum += current * reciprocal[j];
    }
    return 4.0 / PI * sum;
}

std::int16_t toSample(double value) {
    return static_cast<std::int16_t>(std::clamp(std::lrint(value), -32767L, 32767L));
}

double fadeStep(int sampleRate) {
    return 1.0 / static_cast<double>(std::max<std::int64_t>(1, samplesFor(FADE_SECONDS, sampleRate)));
}

}  // namespace

bool isAudible(double hertz, int sampleRate) { return harmonicCount(hertz, sampleRate) > 0; }

std::int64_t samplesFor(double seconds, int sampleRate) {
    if (!(seconds > 0.0) || sampleRate <= 0) return 0;
    return std::llround(seconds * sampleRate);
}

WaveState renderTone(const WaveState& from, double hertz, int sampleRate,
                     std::span<std::int16_t> out) {
    const bool audible = isAudible(hertz, sampleRate);
    WaveState wave = from;
    if (!audible && wave.gain <= 0.0) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        return WaveState{};
    }
    if (audible) {
        if (wave.gain <= 0.0) wave.phase = 0.0;  // sound out of silence starts on an edge
        wave.hertz = hertz;
    }
    const int harmonics = harmonicCount(wave.hertz, sampleRate);
    const double advance = wave.hertz / sampleRate;
    const double step = fadeStep(sampleRate);
    const double target = audible ? 1.0 : 0.0;
    for (std::int16_t& sample : out) {
        wave.gain = wave.gain < target ? std::min(target, wave.gain + step)
                                       : std::max(target, wave.gain - step);
        if (wave.gain <= 0.0) {
            sample = 0;
            continue;
        }
        sample = toSample(wave.gain * SQUARE_WAVE_LEVEL * squareValue(wave.phase, harmonics));
        wave.phase += advance;
        wave.phase -= std::floor(wave.phase);
    }
    return wave.gain <= 0.0 ? WaveState{} : wave;
}

std::vector<std::int16_t> synthesizeTone(double hertz, double seconds, int sampleRate) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(samplesFor(seconds, sampleRate)));
    renderTone(WaveState{}, hertz, sampleRate, samples);
    return samples;
}

}  // namespace platform
