// The speaker's thread: takes the newest words, synthesises them part by part with a
// short pause between the parts, and hands the samples to the player unless newer
// words came meanwhile.
#include "platform/sound/speaker.h"

namespace platform {

namespace {
// The pause between the two sides of a vocable.
constexpr double PAUSE_SECONDS = 0.25;
}  // namespace

Speaker::Speaker(std::unique_ptr<SpeechEngine> engine, TonePlayer& player)
    : engine_(std::move(engine)), player_(player), thread_([this] { work(); }) {}

Speaker::~Speaker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Speaker::say(std::vector<SpokenWords> words) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = Request{std::move(words), std::chrono::steady_clock::now()};
    }
    wake_.notify_one();
}

void Speaker::work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (stopping_) return;
            request = std::move(*waiting_);
            waiting_.reset();
        }
        const std::vector<std::int16_t> samples = synthesize(request);
        if (!samples.empty() && !superseded()) player_.speak(samples, engine_->sampleRate(), request.askedAt);
    }
}

std::vector<std::int16_t> Speaker::synthesize(const Request& request) {
    const std::function<bool()> stop = [this] { return superseded(); };
    std::vector<std::int16_t> samples;
    for (const SpokenWords& part : request.words) {
        if (!engine_->speaks(part.language) || part.text.empty()) continue;
        const std::vector<std::int16_t> spoken = engine_->synthesize(part.language, part.text, stop);
        if (stop()) return {};
        if (spoken.empty()) continue;
        if (!samples.empty()) samples.resize(samples.size() + static_cast<std::size_t>(PAUSE_SECONDS * engine_->sampleRate()));
        samples.insert(samples.end(), spoken.begin(), spoken.end());
    }
    return samples;
}

bool Speaker::superseded() {
    std::lock_guard lock(mutex_);
    return stopping_ || waiting_.has_value();
}

}  // namespace platform
