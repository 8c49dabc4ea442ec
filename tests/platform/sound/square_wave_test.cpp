// The synthesized sound measured from its samples: the sweeps' frequencies and
// durations, the square wave's harmonics, silence above the audible band, and soft
// starts and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "platform/sound/sweeps.h"
#include "platform/sound/square_wave.h"

namespace {

using platform::WaveState;
using sound_testing::RenderedSweep;
using sound_testing::renderSweep;
using sound_testing::SweepTone;
using sound_testing::TICK_SECONDS;

constexpr int RATE = 48000;
constexpr double THRESHOLD = 0.3 * platform::SQUARE_WAVE_LEVEL;

// Cycles the table's frequencies make up from the start of the sweep to `position`.
double cyclesUpTo(const std::vector<SweepTone>& tones, const std::vector<std::int64_t>& borders,
                  double position, int rate) {
    double cycles = 0.0;
    // The borders hold one entry more than the tones, so index k + 1 is valid for the last tone as
    // well.
    for (std::size_t k = 0; k < tones.size(); ++k) {
        const double from = static_cast<double>(borders[k]);
        // The tone that contains the position counts only up to it, and later tones give a
        // negative length and are skipped. At 48000 samples a second, 120 samples of 600 Hz and
        // then 60 of 800 Hz make 1.5 + 1 = 2.5 cycles.
        const double to = std::min(position, static_cast<double>(borders[k + 1]));
        if (to > from) cycles += (to - from) * tones[k].hertz / rate;
    }
    return cycles;
}

double secondsOf(const SweepTone& tone) { return tone.ticks * TICK_SECONDS; }

TEST(SquareWave, EachSweepHoldsItsTonesForTheirDurationsAtTheirFrequencies) {
    for (const sound_testing::Sweep& sweep : sound_testing::soundEffects()) {
        SCOPED_TRACE(sweep.name);
        const RenderedSweep rendered = renderSweep(sweep.tones, RATE);
        const std::vector<double> crossings = sound_testing::zeroCrossings(rendered.samples, THRESHOLD);
        for (std::size_t k = 0; k < sweep.tones.size(); ++k) {
            SCOPED_TRACE(sweep.tones[k].hertz);
            const double expected = secondsOf(sweep.tones[k]);
            const double counted = static_cast<double>(rendered.borders[k + 1] - rendered.borders[k]) / RATE;
            // Durations are rounded to whole samples, so they are compared within one percent.
            EXPECT_NEAR(counted, expected, 0.01 * expected);
            // Both searches need the crossings in ascending order. They select those from this
            // tone's start up to, but not including, the start of the next, so a crossing on a
            // border belongs to the later tone.
            const auto first = std::lower_bound(crossings.begin(), crossings.end(),
                                                static_cast<double>(rendered.borders[k]));
            const auto last = std::lower_bound(crossings.begin(), crossings.end(),
                                               static_cast<double>(rendered.borders[k + 1]));
            // Crossings lie half a cycle apart, so three of them span one whole cycle, the least
            // used here for a frequency. The end iterator is one past the tone's last crossing,
            // hence the - 1 below.
            if (last - first >= 3) {
                const double measured = sound_testing::frequencyBetween(
                    crossings, first - crossings.begin(), last - crossings.begin() - 1, RATE);
                EXPECT_NEAR(measured, sweep.tones[k].hertz, 0.01 * sweep.tones[k].hertz);
            } else {
                // A tone of two cycles or more has at least three crossings, so only a tone too
                // short to measure may end up here.
                EXPECT_FALSE(sound_testing::measurable(sweep.tones[k]));
            }
        }
    }
}

TEST(SquareWave, EveryCrossingOfASweepFallsWhereTheTonesPhaseRunsWithoutARestart) {
    // The sound starts on a rising edge, so the n-th crossing comes after n half cycles of
    // the table's frequencies; this holds for the tones too short to show a cycle.
    for (const sound_testing::Sweep& sweep : sound_testing::soundEffects()) {
        SCOPED_TRACE(sweep.name);
        const RenderedSweep rendered = renderSweep(sweep.tones, RATE);
        const std::vector<double> crossings = sound_testing::zeroCrossings(rendered.samples, THRESHOLD);
        // Without any crossing the loop below would check nothing and pass.
        ASSERT_FALSE(crossings.empty());
        for (std::size_t j = 0; j < crossings.size(); ++j) {
            if (crossings[j] > static_cast<double>(rendered.borders.back())) break;  // the fade-out
            // The rising edge at the start is not counted, so crossing 0 is due after 0.5 cycles
            // and crossing 1 after 1.0. The tolerance is a hundredth of a cycle over the whole
            // sweep and does not grow with j, so a phase restart at any border would show in the
            // crossings after it.
            EXPECT_NEAR(cyclesUpTo(sweep.tones, rendered.borders, crossings[j], RATE), 0.5 * (j + 1), 0.01)
                << "crossing " << j << " at sample " << crossings[j];
        }
    }
}

TEST(SquareWave, SweepMeasurementFindsTheTonesAndTheirBorders) {
    // The measurement the device test relies on, checked on sweeps whose borders are known.
    for (const sound_testing::Sweep& sweep : sound_testing::soundEffects()) {
        SCOPED_TRACE(sweep.name);
        const RenderedSweep rendered = renderSweep(sweep.tones, RATE);
        const auto spans = sound_testing::soundSpans(rendered.samples, RATE / 100);
        // One span means that no border between tones leaves a gap.
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].begin, 0u);
        // The sound runs on past the last border while it fades out, so that length is taken off
        // before the end is compared with the border.
        const std::size_t tail = static_cast<std::size_t>(platform::samplesFor(platform::FADE_SECONDS, RATE));
        EXPECT_NEAR(static_cast<double>(spans[0].end - tail), static_cast<double>(rendered.borders.back()), 2.0);
        sound_testing::expectMeasuredAsTable(
            sweep, sound_testing::measureSweep(rendered.samples, spans[0], tail, THRESHOLD, RATE));
    }
}

TEST(SquareWave, TonesAboveTheAudibleBandOrHalfTheRateAreSilence) {
    struct Case {
        double hertz;
        int rate;
    };
    // 20001 Hz at 48000 and 25000 Hz at 96000 are below half the rate, so only the audible limit
    // silences them. 15000 Hz at 22050 is audible but above half the rate, 11025 Hz, and the last
    // case lies exactly on that half.
    for (const Case c : {Case{30000, 48000}, Case{20001, 48000}, Case{32767, 44100}, Case{25000, 96000},
                         Case{15000, 22050}, Case{11025, 22050}}) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz at " << c.rate);
        const auto samples = platform::synthesizeTone(c.hertz, 0.05, c.rate);
        // The check for zeros is true for an empty range, so the tone must have samples first.
        ASSERT_FALSE(samples.empty());
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
    }
    // The counterpart: 10000 Hz is below both limits and has to sound.
    EXPECT_FALSE(platform::synthesizeTone(10000, 0.05, 22050) == std::vector<std::int16_t>(1102, 0));
}

// Amplitude of the component at `hertz` in a stretch holding whole cycles of it.
double amplitudeAt(std::span<const std::int16_t> samples, double hertz, int rate) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        // Turning each sample back by the phase of the wanted frequency makes that component
        // constant, so it adds up, while other components that also complete whole cycles in the
        // stretch cancel out.
        sum += static_cast<double>(samples[n]) * std::polar(1.0, -2.0 * std::numbers::pi * hertz * n / rate);
    }
    // A real wave of amplitude A splits evenly between the positive and the negative frequency, so
    // the sum comes to A times half the sample count. Doubling and dividing by the count gives A
    // back.
    return 2.0 * std::abs(sum) / static_cast<double>(samples.size());
}

TEST(SquareWave, ToneFrequencyHoldsAcrossTheAudibleRange) {
    for (const int rate : {48000, 44100}) {
        for (const double hertz : {37.0, 100.0, 440.0, 1000.0, 5000.0, 12000.0}) {
            SCOPED_TRACE(testing::Message() << hertz << " Hz at " << rate);
            const auto samples = platform::synthesizeTone(hertz, 0.2, rate);
            EXPECT_EQ(samples.size(), static_cast<std::size_t>(0.2 * rate));
            const auto crossings = sound_testing::zeroCrossings(samples, THRESHOLD);
            // The lowest tone, 37 Hz, makes 7.4 cycles in 0.2 s, which is about 14 crossings, so
            // ten are there at every frequency.
            ASSERT_GE(crossings.size(), 10u);
            // Measuring from the first crossing to the last spreads the error of a single crossing
            // over the whole tone, which allows a tolerance of 0.1 percent.
            const double measured = sound_testing::frequencyBetween(crossings, 0, crossings.size() - 1, rate);
            EXPECT_NEAR(measured, hertz, 0.001 * hertz);
        }
    }
}

TEST(SquareWave, TonesNearTheTopOfTheBandSoundAtTheirFrequency) {
    // Too few samples per cycle for zero crossings: look for the component itself.
    struct Case {
        double hertz;
        int rate;
    };
    // 20000 Hz still sounds, while 20001 Hz above is silent: the limit itself belongs to the band.
    // At 44100 it has only about 2.2 samples per cycle.
    for (const Case c : {Case{20000, 48000}, Case{20000, 44100}, Case{16000, 48000}}) {
        SCOPED_TRACE(testing::Message() << c.hertz << " Hz at " << c.rate);
        const auto samples = platform::synthesizeTone(c.hertz, 0.25, c.rate);
        // Leaves out the first 0.05 s with the fade-in and keeps 0.2 s. In that stretch 20000 Hz
        // makes 4000 cycles and its neighbours one percent away 3960 and 4040, all whole numbers,
        // so the tone does not leak into the readings beside it. Other lengths could break this.
        const auto steady = std::span(samples).subspan(static_cast<std::size_t>(c.rate / 20),
                                                       static_cast<std::size_t>(c.rate / 5));
        // The fundamental of a square wave is 4 / pi, about 1.27 times, as high as the wave
        // itself.
        const double level = 4.0 / std::numbers::pi * platform::SQUARE_WAVE_LEVEL;
        EXPECT_NEAR(amplitudeAt(steady, c.hertz, c.rate), level, 0.01 * level);
        EXPECT_LT(amplitudeAt(steady, 0.99 * c.hertz, c.rate), 0.01 * level);
        EXPECT_LT(amplitudeAt(steady, 1.01 * c.hertz, c.rate), 0.01 * level);
    }
}

TEST(SquareWave, HarmonicsAreThoseOfASquareWaveUpToTheAudibleLimitAndNoneFoldBack) {
    struct Case {
        double hertz;
        std::vector<std::pair<double, double>> present;  // frequency, share of the fundamental
        std::vector<double> absent;                       // even harmonics, harmonics above the band, folds
    };
    // A square wave has only odd harmonics, the n-th at 1/n of the fundamental. One above 24000
    // Hz, half the rate, would come back mirrored: 35 kHz as 48 - 35 = 13 kHz, and 49 kHz as 1
    // kHz.
    const std::vector<Case> cases = {
        {1000, {{3000, 1 / 3.0}, {5000, 1 / 5.0}, {19000, 1 / 19.0}}, {2000, 4000, 21000, 23000}},
        {7000, {}, {21000, 13000, 1000}},  // 21 kHz lies above the band; 35 and 49 kHz would fold
        {15000, {}, {3000, 18000}},        // 45 and 75 kHz would fold to 3 and 21 kHz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        const auto samples = platform::synthesizeTone(c.hertz, 0.2, RATE);
        // The stretch lasts 0.1 s, in which every whole multiple of 1000 Hz completes whole
        // cycles, as the amplitude measurement requires.
        const auto steady = std::span(samples).subspan(RATE / 100, RATE / 10);  // past the fade-in
        const double fundamental = amplitudeAt(steady, c.hertz, RATE);
        EXPECT_NEAR(fundamental, 4.0 / std::numbers::pi * platform::SQUARE_WAVE_LEVEL,
                    0.01 * platform::SQUARE_WAVE_LEVEL);
        for (const auto& [hertz, share] : c.present) {
            EXPECT_NEAR(amplitudeAt(steady, hertz, RATE) / fundamental, share, 0.02 * share) << hertz;
        }
        for (const double hertz : c.absent) EXPECT_LT(amplitudeAt(steady, hertz, RATE) / fundamental, 1e-3) << hertz;
    }
}

TEST(SquareWave, SoundRisesFromZeroAndFadesBackToZeroInsteadOfJumping) {
    // The fade must be at least 3 samples long and shorter than the 960 of each buffer, or the
    // parts cut out below would lie outside it.
    const std::int64_t fade = platform::samplesFor(platform::FADE_SECONDS, RATE);
    for (const double hertz : {100.0, 1000.0, 12000.0}) {
        SCOPED_TRACE(hertz);
        std::vector<std::int16_t> tone(static_cast<std::size_t>(RATE / 50));
        std::vector<std::int16_t> after(static_cast<std::size_t>(RATE / 50));
        const WaveState sounding = platform::renderTone(WaveState{}, hertz, RATE, tone);
        // The fade-out is rendered at the start of the silence that follows, not at the end of the
        // tone. It needs the state the tone returned; from a fresh state there would be nothing to
        // fade.
        const WaveState quiet = platform::renderTone(sounding, 0.0, RATE, after);
        EXPECT_EQ(tone[0], 0);
        const auto peak = [](std::span<const std::int16_t> part) {
            int highest = 0;
            // Widened to int first, so that the magnitude of -32768 can be held.
            for (std::int16_t s : part) highest = std::max(highest, std::abs(static_cast<int>(s)));
            return highest;
        };
        // Near either end the signal stays close to zero; in between it reaches full height.
        EXPECT_LT(peak(std::span(tone).first(3)), 0.1 * platform::SQUARE_WAVE_LEVEL);
        EXPECT_GT(peak(std::span(tone).subspan(static_cast<std::size_t>(fade))), 0.9 * platform::SQUARE_WAVE_LEVEL);
        // At the border the sound is still strong. All three tones make whole cycles in 960
        // samples (2, 20 and 240), so the fade begins at a rising edge, and five samples give the
        // wave time to leave zero.
        EXPECT_GT(peak(std::span(after).first(5)), 0.5 * platform::SQUARE_WAVE_LEVEL);
        EXPECT_LT(peak(std::span(after).subspan(static_cast<std::size_t>(fade) - 3, 3)),
                  0.1 * platform::SQUARE_WAVE_LEVEL);
        // Past the fade every sample is exactly zero, not merely small.
        EXPECT_EQ(peak(std::span(after).subspan(static_cast<std::size_t>(fade))), 0);
        EXPECT_EQ(quiet.gain, 0.0);
    }
}

}  // namespace
