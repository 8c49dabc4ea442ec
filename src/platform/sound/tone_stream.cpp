// The speaker's timeline: where each tone starts, what replaces it, and where the
// stream waits for a tone that continues a sweep.
#include "platform/sound/tone_stream.h"

#include <algorithm>

namespace platform {

namespace {
// A request this little before the end of the last tone is still its successor: the
// clock readings behind the two positions differ by a moment and by rounding.
constexpr double EARLY_SECONDS = 0.001;
}  // namespace

ToneStream::ToneStream(int sampleRate)
    : sampleRate_(sampleRate),
      joinSamples_(samplesFor(JOIN_SECONDS, sampleRate)),
      driftSamples_(samplesFor(DRIFT_SECONDS, sampleRate)),
      earlySamples_(samplesFor(EARLY_SECONDS, sampleRate)) {}

void ToneStream::request(double hertz, double seconds, std::int64_t at) {
    std::int64_t start = at - drift_;  // where the request falls among the joined tones
    const bool successor = lastEnd_ && rendered_ <= *lastEnd_ && start >= *lastEnd_ - earlySamples_ &&
                           start < joinsBefore();
    if (successor && isAudible(hertz, sampleRate_)) {
        drift_ = std::max<std::int64_t>(0, drift_ + start - *lastEnd_);
        start = *lastEnd_;  // the next tone of a sweep
    } else if (successor || !lastEnd_ || start >= *lastEnd_) {
        // After a gap, or at silence (which sounds the same wherever it starts), the
        // requests' own times hold again.
        drift_ = 0;
        start = std::max(at, lastEnd_.value_or(at));
    }
    start = std::max(start, rendered_);
    while (!segments_.empty() && segments_.back().start >= start) segments_.pop_back();
    if (!segments_.empty()) segments_.back().end = std::min(segments_.back().end, start);
    const std::int64_t end = start + samplesFor(seconds, sampleRate_);
    segments_.push_back(Segment{start, end, hertz});
    lastEnd_ = end;
}

void ToneStream::renderTo(std::int64_t target, std::vector<std::int16_t>& out) {
    // A request arriving now would fall at target - drift_.
    if (lastEnd_ && rendered_ <= *lastEnd_ && target > *lastEnd_ && target - drift_ < joinsBefore()) {
        target = *lastEnd_;  // a successor may still come to join the last tone
    }
    renderUpTo(target, out);
}

std::int64_t ToneStream::joinsBefore() const {
    return *lastEnd_ + std::min(joinSamples_, driftSamples_ - drift_ + 1);
}

void ToneStream::finish(std::vector<std::int16_t>& out) {
    const std::int64_t end = std::max(rendered_, lastEnd_.value_or(0));
    renderUpTo(end + samplesFor(FADE_SECONDS, sampleRate_) + 1, out);
}

std::optional<std::int64_t> ToneStream::quietSince() const {
    if (wave_.gain > 0.0) return std::nullopt;
    for (const Segment& segment : segments_) {
        if (segment.end > rendered_ && isAudible(segment.hertz, sampleRate_)) return std::nullopt;
    }
    return quietSince_;
}

void ToneStream::renderUpTo(std::int64_t limit, std::vector<std::int16_t>& out) {
    while (rendered_ < limit) {
        while (!segments_.empty() && segments_.front().end <= rendered_) segments_.pop_front();
        if (segments_.empty()) {
            renderPiece(0.0, limit - rendered_, out);
        } else if (segments_.front().start > rendered_) {
            renderPiece(0.0, std::min(limit, segments_.front().start) - rendered_, out);
        } else {
            const Segment& tone = segments_.front();
            renderPiece(tone.hertz, std::min(limit, tone.end) - rendered_, out);
        }
    }
}

void ToneStream::renderPiece(double hertz, std::int64_t count, std::vector<std::int16_t>& out) {
    const std::size_t first = out.size();
    out.resize(first + static_cast<std::size_t>(count));
    const bool sounding = isAudible(hertz, sampleRate_) || wave_.gain > 0.0;
    wave_ = renderTone(wave_, hertz, sampleRate_, std::span(out).subspan(first));
    rendered_ += count;
    if (sounding) quietSince_.reset();
    if (wave_.gain <= 0.0 && !isAudible(hertz, sampleRate_) && !quietSince_) quietSince_ = rendered_;
}

}  // namespace platform
