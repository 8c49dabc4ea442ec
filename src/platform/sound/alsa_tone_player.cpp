// Tones on an ALSA PCM. The caller's play() only hands the request to a worker thread;
// the worker keeps the device a fixed latency ahead of the clock with non-blocking
// writes, places each request at the stream position its arrival time maps to, and
// closes the stream down a while after the last sound has been heard. Through that
// silence the worker feeds the device in steps just under the latency instead of its
// short steps for tones. Speech is added to the same stream from the end of the tone
// sounding when it came; an audible tone or the next utterance cuts it short with a
// short fade, so the tones keep their places exactly.
#include "platform/sound/alsa_tone_player.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound/resampling.h"
#include "platform/sound/tone_stream.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned WANTED_RATE = 48000;
constexpr unsigned BUFFER_MICROSECONDS = 200000;
constexpr unsigned PERIOD_MICROSECONDS = 10000;
// The worker tops the device up this often while a stream runs.
constexpr auto WAKE_INTERVAL = std::chrono::milliseconds(5);
// How long after its last sound has been heard the stream is stopped until the next
// audible tone (a drop would lose what a slow device has not played yet).
constexpr auto IDLE_AFTER_SOUND = std::chrono::milliseconds(200);
// The worker's steps through that silence: the device never runs dry in them.
constexpr auto SILENT_WAKE_INTERVAL = std::chrono::milliseconds(30);
// Rendered sound the device may leave untaken before the stream counts as stuck.
constexpr double STUCK_SECONDS = 1.0;
// An utterance cut short fades out over this time.
constexpr double SPEECH_FADE_SECONDS = 0.003;

// ALSA reports problems on stderr, which is the user's screen: say nothing instead.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

// Mono 16-bit samples near 48 kHz; the device starts as soon as samples arrive.
bool configure(snd_pcm_t* pcm, unsigned& rate) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    unsigned bufferTime = BUFFER_MICROSECONDS;
    unsigned periodTime = PERIOD_MICROSECONDS;
    if (snd_pcm_hw_params_any(pcm, hw) < 0 || snd_pcm_hw_params_set_rate_resample(pcm, hw, 1) < 0 ||
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw, 1) < 0 ||
        snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) < 0 ||
        snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr) < 0 ||
        snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr) < 0 ||
        snd_pcm_hw_params(pcm, hw) < 0) {
        return false;
    }
    snd_pcm_uframes_t period = 0;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    return snd_pcm_hw_params_get_period_size(hw, &period, nullptr) >= 0 &&
           snd_pcm_sw_params_current(pcm, sw) >= 0 &&
           snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
           snd_pcm_sw_params_set_avail_min(pcm, sw, period) >= 0 && snd_pcm_sw_params(pcm, sw) >= 0;
}

class AlsaTonePlayer final : public TonePlayer {
public:
    AlsaTonePlayer(Pcm pcm, unsigned rate)
        : pcm_(std::move(pcm)),
          rate_(static_cast<int>(rate)),
          latency_(samplesFor(TONE_LATENCY_SECONDS, rate_)),
          worker_([this] { work(); }) {}

    ~AlsaTonePlayer() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

    void play(double hertz, double seconds) override {
        {
            std::lock_guard lock(mutex_);
            const Clock::time_point now = Clock::now();
            requests_.push_back(Request{hertz, seconds, now});
            if (isAudible(hertz, rate_)) lastToneAt_ = now;
        }
        wake_.notify_one();
    }

    void speak(std::span<const std::int16_t> samples, int sampleRate, Clock::time_point askedAt) override {
        std::vector<std::int16_t> resampled = resample(samples, sampleRate, rate_);
        {
            std::lock_guard lock(mutex_);
            speech_ = Speech{std::move(resampled), askedAt};
        }
        wake_.notify_one();
    }

private:
    struct Request {
        double hertz;
        double seconds;
        Clock::time_point at;
    };
    struct Speech {
        std::vector<std::int16_t> samples;  // at the device's rate
        Clock::time_point askedAt;
    };
    // Speech on the stream: its samples from stream position `start`.
    struct Utterance {
        std::vector<std::int16_t> samples;
        std::int64_t start;
    };

    void work();                                   // the worker thread's loop
    void take(const Request& request);             // puts a request on the stream
    void takeSpeech(Speech speech, Clock::time_point now);  // puts speech on the stream
    void cutUtterance();                           // fades the utterance out from now
    void mixUtterance(std::int64_t from, std::size_t at);  // adds it to rendered samples
    void startRun(Clock::time_point at);           // prepares the device for a stream
    void endRun();                                 // stops the device until the next tone
    void pump(Clock::time_point now);              // renders up to the clock and writes
    // When the last sound of the run will have been heard, once all of it has gone to
    // the device and only silence follows; none before that.
    std::optional<Clock::time_point> silentFrom() const;
    void writePending(Clock::time_point now);      // hands rendered samples to the device
    std::int64_t positionAt(Clock::time_point time) const;  // stream position of a time

    Pcm pcm_;
    const int rate_;
    const std::int64_t latency_;

    // Shared with the callers' threads: requests_, speech_, lastToneAt_ and stopping_
    // under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Request> requests_;
    std::optional<Speech> speech_;
    Clock::time_point lastToneAt_{};  // when the last audible tone was asked for
    bool stopping_ = false;

    // The worker's own: the running stream, the clock time of its position 0, and
    // rendered samples the device has not taken yet.
    std::optional<ToneStream> stream_;
    Clock::time_point origin_;
    std::vector<std::int16_t> pending_;
    std::size_t pendingFrom_ = 0;
    std::optional<Utterance> utterance_;
    bool broken_ = false;

    std::thread worker_;  // last, so that it starts with everything else in place
};

void AlsaTonePlayer::work() {
    std::vector<Request> arrived;
    for (;;) {
        Clock::time_point now;
        bool stopping = false;
        std::optional<Speech> speech;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] { return stopping_ || !requests_.empty() || speech_; };
            if (const std::optional<Clock::time_point> silent = silentFrom()) {
                wake_.wait_until(lock, std::min(*silent + IDLE_AFTER_SOUND, Clock::now() + SILENT_WAKE_INTERVAL), ready);
            } else if (stream_) {
                wake_.wait_for(lock, WAKE_INTERVAL, ready);
            } else {
                wake_.wait(lock, ready);
            }
            arrived.swap(requests_);
            // Speech asked for before the last audible tone is cut short by it at once.
            if (speech_ && speech_->askedAt >= lastToneAt_) speech.swap(speech_);
            speech_.reset();
            now = Clock::now();  // no request still to come arrived before this
            stopping = stopping_;
        }
        for (const Request& request : arrived) take(request);
        arrived.clear();
        if (speech) takeSpeech(std::move(*speech), now);
        if (stopping) {
            // Hand the device what was asked for; a recording device keeps it all.
            if (stream_) {
                const std::int64_t from = stream_->rendered();
                const std::size_t at = pending_.size();
                stream_->finish(pending_);
                mixUtterance(from, at);
                writePending(now);
            }
            return;
        }
        if (stream_) pump(now);
    }
}

void AlsaTonePlayer::take(const Request& request) {
    if (broken_) return;
    if (!stream_) {
        if (!isAudible(request.hertz, rate_)) return;  // silence needs no device
        startRun(request.at);
        if (!stream_) return;
    }
    if (isAudible(request.hertz, rate_)) cutUtterance();
    stream_->request(request.hertz, request.seconds, positionAt(request.at));
}

void AlsaTonePlayer::takeSpeech(Speech speech, Clock::time_point now) {
    if (broken_) return;
    if (!stream_) startRun(now);
    if (!stream_) return;
    cutUtterance();
    const std::int64_t start = std::max(positionAt(now), stream_->tonesEnd());
    utterance_ = Utterance{std::move(speech.samples), start};
}

void AlsaTonePlayer::cutUtterance() {
    if (!utterance_) return;
    const std::int64_t from = stream_->rendered() - utterance_->start;
    const std::int64_t fade = samplesFor(SPEECH_FADE_SECONDS, rate_);
    std::vector<std::int16_t>& samples = utterance_->samples;
    if (from <= 0) {
        utterance_.reset();
        return;
    }
    const auto end = static_cast<std::size_t>(std::min<std::int64_t>(from + fade, static_cast<std::int64_t>(samples.size())));
    for (std::size_t i = static_cast<std::size_t>(std::min<std::int64_t>(from, end)); i < end; ++i) {
        const double left = static_cast<double>(end - i) / static_cast<double>(fade + 1);
        samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * left));
    }
    samples.resize(end);
}

void AlsaTonePlayer::mixUtterance(std::int64_t from, std::size_t at) {
    if (!utterance_) return;
    const std::vector<std::int16_t>& samples = utterance_->samples;
    for (std::size_t i = at; i < pending_.size(); ++i) {
        const std::int64_t k = from + static_cast<std::int64_t>(i - at) - utterance_->start;
        if (k < 0 || k >= static_cast<std::int64_t>(samples.size())) continue;
        const int sum = pending_[i] + samples[static_cast<std::size_t>(k)];
        pending_[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
}

void AlsaTonePlayer::startRun(Clock::time_point at) {
    if (snd_pcm_prepare(pcm_.get()) < 0) {
        broken_ = true;
        return;
    }
    origin_ = at;
    stream_.emplace(rate_);
    pending_.clear();
    pendingFrom_ = 0;
}

void AlsaTonePlayer::endRun() {
    snd_pcm_drop(pcm_.get());
    stream_.reset();
    utterance_.reset();
    pending_.clear();
    pendingFrom_ = 0;
}

std::optional<Clock::time_point> AlsaTonePlayer::silentFrom() const {
    if (!stream_ || pendingFrom_ != pending_.size()) return std::nullopt;
    const std::optional<std::int64_t> quiet = stream_->quietSince();
    if (!quiet) return std::nullopt;
    std::int64_t end = *quiet;
    if (utterance_) {
        const std::int64_t spoken = utterance_->start + static_cast<std::int64_t>(utterance_->samples.size());
        if (spoken > stream_->rendered()) return std::nullopt;
        end = std::max(end, spoken);
    }
    // The sample at position p is heard at origin_ + p / rate.
    return origin_ + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(static_cast<double>(end) / rate_));
}

void AlsaTonePlayer::pump(Clock::time_point now) {
    if (const std::optional<Clock::time_point> silent = silentFrom(); silent && now >= *silent + IDLE_AFTER_SOUND) {
        endRun();  // everything has been heard
        return;
    }
    const std::int64_t from = stream_->rendered();
    const std::size_t at = pending_.size();
    stream_->renderTo(positionAt(now), pending_);
    mixUtterance(from, at);
    writePending(now);
    if (!stream_) return;
    const bool stuck = static_cast<std::int64_t>(pending_.size() - pendingFrom_) >
                       samplesFor(STUCK_SECONDS, rate_);
    if (stuck) endRun();
}

void AlsaTonePlayer::writePending(Clock::time_point now) {
    while (pendingFrom_ < pending_.size()) {
        const snd_pcm_sframes_t written =
            snd_pcm_writei(pcm_.get(), pending_.data() + pendingFrom_, pending_.size() - pendingFrom_);
        if (written > 0) {
            pendingFrom_ += static_cast<std::size_t>(written);
            continue;
        }
        if (written == 0 || written == -EAGAIN) break;
        if (snd_pcm_recover(pcm_.get(), static_cast<int>(written), 1) < 0) {
            endRun();
            broken_ = true;
            return;
        }
        // The device ran dry and starts afresh: what is left plays from now on.
        const auto unwritten = static_cast<std::int64_t>(pending_.size() - pendingFrom_);
        const double deviceSeconds = static_cast<double>(stream_->rendered() - unwritten) / rate_;
        origin_ = now - std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(deviceSeconds));
    }
    if (pendingFrom_ == pending_.size()) {
        pending_.clear();
        pendingFrom_ = 0;
    }
}

std::int64_t AlsaTonePlayer::positionAt(Clock::time_point time) const {
    const double seconds = std::chrono::duration<double>(time - origin_).count();
    return std::llround(seconds * rate_) + latency_;
}

}  // namespace

std::unique_ptr<TonePlayer> openAlsaTonePlayer() {
    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* opened = nullptr;
    if (snd_pcm_open(&opened, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    Pcm pcm(opened);
    unsigned rate = WANTED_RATE;
    if (!configure(pcm.get(), rate)) return nullptr;
    try {
        return std::make_unique<AlsaTonePlayer>(std::move(pcm), rate);
    } catch (const std::system_error&) {
        return nullptr;  // no thread for the worker: stay silent
    }
}

}  // namespace platform
