// The speaker's timeline: tone requests in, one continuous stream of samples out.
// Positions are sample indices of the stream; the player maps its clock onto them.
// A request that arrives a moment after the previous tone ended starts right at that
// end, so the tones of a sweep join without a gap, and for that moment the stream
// holds back at the end of a tone before it turns to silence. The moments add up
// along a sweep: its tones run ahead of their requests by the sum, within a limit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/sound/square_wave.h"

namespace platform {

// How long after a tone's end a new request still joins it without a gap.
constexpr double JOIN_SECONDS = 0.010;
// How far the joined tones of one sweep may run ahead of their requests in all.
constexpr double DRIFT_SECONDS = 0.015;

class ToneStream {
public:
    explicit ToneStream(int sampleRate);

    // A tone asked for at stream position `at`; from its start it replaces any tone
    // still sounding or still to come.
    void request(double hertz, double seconds, std::int64_t at);
    // Appends the samples from the end of what was rendered up to `target`, stopping
    // short at the end of the last tone while a successor may still join it.
    void renderTo(std::int64_t target, std::vector<std::int16_t>& out);
    // Appends everything requested up to its end, and the fade-out after it.
    void finish(std::vector<std::int16_t>& out);

    // The position up to which samples were rendered.
    std::int64_t rendered() const { return rendered_; }
    // The position from which no requested tone sounds any more.
    std::int64_t tonesEnd() const { return std::max(rendered_, lastEnd_.value_or(0)); }
    // The position from which the stream has been silent, when nothing audible is
    // still to come.
    std::optional<std::int64_t> quietSince() const;

private:
    struct Segment {
        std::int64_t start;
        std::int64_t end;
        double hertz;
    };

    // The position before which a request still joins the last tone.
    std::int64_t joinsBefore() const;
    // Renders the requested tones and the silence between them up to `limit`.
    void renderUpTo(std::int64_t limit, std::vector<std::int16_t>& out);
    // Renders `count` samples of one tone, or of silence for an inaudible frequency.
    void renderPiece(double hertz, std::int64_t count, std::vector<std::int16_t>& out);

    int sampleRate_;
    std::int64_t joinSamples_;   // JOIN_SECONDS in samples
    std::int64_t driftSamples_;  // DRIFT_SECONDS in samples
    std::int64_t earlySamples_;  // how early a successor may come
    std::deque<Segment> segments_;  // requested tones in order, none before rendered_
    std::optional<std::int64_t> lastEnd_;  // where the last requested tone ends
    std::int64_t drift_ = 0;  // how far the joined tones run ahead of their requests
    std::int64_t rendered_ = 0;
    std::optional<std::int64_t> quietSince_{0};
    WaveState wave_;  // where the rendered wave stopped
};

}  // namespace platform
