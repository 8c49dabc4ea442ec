// The program's four sound effects, tone by tone: frequencies in hertz and durations
// in timer ticks, as the screens play them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound/square_wave.h"
#include "platform/sound/tone_analysis.h"

namespace sound_testing {

struct Sweep {
    std::string name;
    std::vector<SweepTone> tones;
};

// Tones of `hertz` each lasting hertz / divisor ticks.
inline std::vector<SweepTone> tonesOf(std::vector<double> hertz, double divisor) {
    std::vector<SweepTone> tones;
    for (double f : hertz) tones.push_back(SweepTone{f, f / divisor});
    return tones;
}

inline std::vector<Sweep> soundEffects() {
    return {
        {"soundUp", tonesOf({600, 680, 760, 840, 920, 1000}, 7000)},
        {"soundDown", tonesOf({1200, 1120, 1040, 960, 880, 800, 720, 640}, 5000)},
        {"warningSound", tonesOf({1060, 940, 820, 700, 580, 460, 340, 220, 100}, 1000)},
        {"attentionSound", tonesOf({40, 160, 280, 400, 520, 640, 760, 880, 1000, 1120}, 2000)},
    };
}

// Zero crossings can measure a tone only when it holds some cycles: at least two.
inline bool measurable(const SweepTone& tone) {
    return tone.hertz * tone.ticks * TICK_SECONDS >= 2.0;
}

// A sweep rendered as the player renders it: tone after tone from one wave state,
// then 20 ms of silence. `borders` holds where each tone starts, and where the last ends.
struct RenderedSweep {
    std::vector<std::int16_t> samples;
    std::vector<std::int64_t> borders;
};

inline RenderedSweep renderSweep(const std::vector<SweepTone>& tones, int rate) {
    RenderedSweep sweep;
    platform::WaveState wave;
    const auto append = [&](double hertz, double seconds) {
        const std::size_t first = sweep.samples.size();
        sweep.samples.resize(first + static_cast<std::size_t>(platform::samplesFor(seconds, rate)));
        wave = platform::renderTone(wave, hertz, rate, std::span(sweep.samples).subspan(first));
    };
    for (const SweepTone& tone : tones) {
        sweep.borders.push_back(static_cast<std::int64_t>(sweep.samples.size()));
        append(tone.hertz, tone.ticks * TICK_SECONDS);
    }
    sweep.borders.push_back(static_cast<std::int64_t>(sweep.samples.size()));
    append(0.0, 0.02);
    return sweep;
}

// Checks the tones measured in one sweep against its table: every tone that holds two
// cycles is found, in order, at its frequency, and so is its duration wherever both of
// its borders can be seen (its neighbours hold two cycles as well).
inline void expectMeasuredAsTable(const Sweep& sweep, const std::vector<MeasuredTone>& measured) {
    std::vector<std::size_t> expected;
    for (std::size_t k = 0; k < sweep.tones.size(); ++k) {
        if (measurable(sweep.tones[k])) expected.push_back(k);
    }
    ASSERT_EQ(measured.size(), expected.size());
    for (std::size_t m = 0; m < measured.size(); ++m) {
        const SweepTone& tone = sweep.tones[expected[m]];
        const std::size_t k = expected[m];
        SCOPED_TRACE(testing::Message() << tone.hertz << " Hz");
        EXPECT_NEAR(measured[m].hertz, tone.hertz, 0.01 * tone.hertz);
        const bool bordersVisible = (k == 0 || measurable(sweep.tones[k - 1])) &&
                                    (k + 1 == sweep.tones.size() || measurable(sweep.tones[k + 1]));
        ASSERT_EQ(measured[m].seconds.has_value(), bordersVisible);
        const double seconds = tone.ticks * TICK_SECONDS;
        if (bordersVisible) {
            EXPECT_NEAR(*measured[m].seconds, seconds, 0.01 * seconds);
        }
    }
}

// The sweep's whole length in seconds.
inline double sweepSeconds(const Sweep& sweep) {
    double ticks = 0.0;
    for (const SweepTone& tone : sweep.tones) ticks += tone.ticks;
    return ticks * TICK_SECONDS;
}

}  // namespace sound_testing
