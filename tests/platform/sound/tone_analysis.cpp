// Zero crossings, frequencies and the tones of a sweep, measured from samples alone.
#include "platform/sound/tone_analysis.h"

#include <cmath>
#include <cstdlib>

namespace sound_testing {

namespace {

// Consecutive half periods of equal length (within this share) belong to one tone.
constexpr double SAME_HALF_PERIOD = 0.01;

struct Run {
    std::size_t first;  // index of the first half period (crossing first to first + 1)
    std::size_t last;   // index of the last half period
};

std::vector<Run> runsOfEqualHalfPeriods(const std::vector<double>& crossings) {
    std::vector<Run> runs;
    for (std::size_t j = 0; j + 1 < crossings.size(); ++j) {
        const double length = crossings[j + 1] - crossings[j];
        if (!runs.empty() && runs.back().last + 1 == j) {
            const Run& run = runs.back();
            const double mean = (crossings[run.last + 1] - crossings[run.first]) /
                                static_cast<double>(run.last - run.first + 1);
            if (std::abs(length - mean) <= SAME_HALF_PERIOD * mean) {
                runs.back().last = j;
                continue;
            }
        }
        runs.push_back(Run{j, j});
    }
    std::erase_if(runs, [](const Run& run) { return run.last == run.first; });
    return runs;
}

// The phase of the signal as a straight line over a stretch of one tone: crossing j
// lies at j / 2 cycles, so slope * position + offset gives the phase in cycles.
struct PhaseLine {
    double slope;  // cycles per sample
    double offset;
};

std::optional<PhaseLine> fitPhase(const std::vector<double>& crossings, std::size_t from, std::size_t to) {
    if (to <= from) return std::nullopt;
    const double count = static_cast<double>(to - from + 1);
    double meanX = 0.0;
    double meanY = 0.0;
    for (std::size_t j = from; j <= to; ++j) {
        meanX += crossings[j] / count;
        meanY += 0.5 * static_cast<double>(j) / count;
    }
    double sxy = 0.0;
    double sxx = 0.0;
    for (std::size_t j = from; j <= to; ++j) {
        sxy += (crossings[j] - meanX) * (0.5 * static_cast<double>(j) - meanY);
        sxx += (crossings[j] - meanX) * (crossings[j] - meanX);
    }
    const double slope = sxy / sxx;
    return PhaseLine{slope, meanY - slope * meanX};
}

}  // namespace

std::vector<double> zeroCrossings(std::span<const std::int16_t> samples, double threshold) {
    std::vector<double> crossings;
    int armed = 0;     // the side the signal was last seen beyond the threshold
    int lastSign = 0;  // the sign of the last non-zero sample
    std::size_t lastIndex = 0;
    double candidate = -1.0;  // the latest change of sign
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double value = samples[i];
        if (value == 0.0) continue;
        const int sign = value > 0 ? 1 : -1;
        if (lastSign != 0 && sign != lastSign) {
            const double before = samples[lastIndex];
            candidate = static_cast<double>(lastIndex) +
                        before / (before - value) * static_cast<double>(i - lastIndex);
        }
        lastSign = sign;
        lastIndex = i;
        if (std::abs(value) > threshold) {
            if (armed != 0 && sign != armed) crossings.push_back(candidate);
            armed = sign;
        }
    }
    return crossings;
}

double frequencyBetween(const std::vector<double>& crossings, std::size_t first, std::size_t last,
                        int sampleRate) {
    const double halfPeriods = static_cast<double>(last - first);
    return halfPeriods / (2.0 * (crossings[last] - crossings[first])) * sampleRate;
}

std::vector<SoundSpan> soundSpans(std::span<const std::int16_t> samples, std::size_t minimumGap) {
    std::vector<SoundSpan> spans;
    std::size_t lastSound = 0;
    bool inSound = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (!inSound || i - lastSound > minimumGap) {
            if (inSound) spans.back().end = lastSound + 1;
            spans.push_back(SoundSpan{i == 0 ? 0 : i - 1, i + 1});
            inSound = true;
        }
        lastSound = i;
    }
    if (inSound) spans.back().end = lastSound + 1;
    return spans;
}

std::vector<MeasuredTone> measureSweep(std::span<const std::int16_t> samples, SoundSpan span,
                                       std::size_t tail, double threshold, int sampleRate) {
    std::vector<double> crossings = zeroCrossings(samples.subspan(span.begin, span.end - span.begin),
                                                  threshold);
    for (double& crossing : crossings) crossing += static_cast<double>(span.begin);
    const std::vector<Run> runs = runsOfEqualHalfPeriods(crossings);
    const double begin = static_cast<double>(span.begin);
    const double soundEnd = static_cast<double>(span.end - tail);

    // Each tone's phase line, from the crossings that surely lie inside it: the outer
    // crossings of a run may belong to the half period that straddles a border.
    std::vector<std::optional<PhaseLine>> lines;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t from = runs[r].first + (runs[r].first == 0 ? 0 : 1);
        const std::size_t to = runs[r].last + 1 - (r + 1 == runs.size() ? 0 : 1);
        lines.push_back(fitPhase(crossings, from, to));
    }

    std::vector<MeasuredTone> tones;
    std::optional<double> start;
    // The sound began on an edge of the first tone: half a cycle before its first crossing.
    if (!runs.empty() && runs[0].first == 0 && lines[0] &&
        std::abs(lines[0]->slope * begin + lines[0]->offset + 0.5) <= 0.05) {
        start = begin;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::optional<double> end;
        if (r + 1 < runs.size()) {
            // Where the two phase lines meet, if no more than a straddling half period
            // lies between the runs.
            if (lines[r] && lines[r + 1] && runs[r + 1].first <= runs[r].last + 2) {
                const double border =
                    (lines[r + 1]->offset - lines[r]->offset) / (lines[r]->slope - lines[r + 1]->slope);
                if (border >= crossings[runs[r].last] && border <= crossings[runs[r + 1].first + 1]) end = border;
            }
        } else {
            // The run must go on to the end; it may go on into the fade-out.
            const double half = crossings[runs[r].last + 1] - crossings[runs[r].last];
            if (runs[r].last + 2 == crossings.size() && crossings.back() >= soundEnd - 1.05 * half) {
                end = soundEnd;
            }
        }
        std::optional<double> seconds;
        if (start && end) seconds = (*end - *start) / sampleRate;
        const double hertz = lines[r] ? lines[r]->slope * sampleRate
                                      : frequencyBetween(crossings, runs[r].first, runs[r].last + 1, sampleRate);
        tones.push_back(MeasuredTone{hertz, seconds});
        start = end;
    }
    return tones;
}

}  // namespace sound_testing
