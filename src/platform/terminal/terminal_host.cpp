// The terminal host: every wait blocks in ppoll() on the keyboard and the event
// pipe, so waiting costs no CPU; keys are decoded as they come and queued.
#include "platform/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/terminal/terminal_mode.h"

namespace platform {

namespace {

// A lone Esc is told from the start of a sequence by this pause after it.
constexpr double ESCAPE_DELAY = 0.025;
constexpr double FOREVER = std::numeric_limits<double>::infinity();

timespec timespecOf(double seconds) {
    timespec span{};
    span.tv_sec = static_cast<time_t>(seconds);
    span.tv_nsec = static_cast<long>((seconds - static_cast<double>(span.tv_sec)) * 1e9);
    return span;
}

// The keyboard has gone (a hang-up): end the way SIGHUP ends the program.
[[noreturn]] void terminalGone() {
    ::raise(SIGHUP);
    leaveTerminalMode();  // SIGHUP was ignored from the start
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::open(std::string& problem) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        problem = "standard input and output must be a terminal";
        return nullptr;
    }
    std::optional<TerminalProfile> profile = loadTerminalProfile(STDOUT_FILENO, problem);
    if (!profile) return nullptr;
    if (!enterTerminalMode(*profile, problem)) return nullptr;
    return std::unique_ptr<TerminalHost>(new TerminalHost(std::move(*profile)));
}

TerminalHost::TerminalHost(TerminalProfile profile)
    : profile_(std::move(profile)), painter_(profile_), decoder_(profile_.keys), tones_(openTonePlayer()) {
    const TerminalSize size = terminalSize();
    painter_.resize(size.rows, size.columns);
    // A run whose intro is cut short before its first placement still draws
    // different numbers from the last one.
    random_.seed(secondsSinceMidnight());
}

TerminalHost::~TerminalHost() { leaveTerminalMode(); }

void TerminalHost::show(const ScreenModel& screen) {
    handleTerminalEvents();
    shown_ = screen;
    haveScreen_ = true;
    paint();
}

std::optional<KeyPress> TerminalHost::pollKey() {
    pollInput(0.0);
    if (keys_.empty()) return std::nullopt;
    KeyPress key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

KeyPress TerminalHost::waitKey() {
    waitUntil(FOREVER);
    KeyPress key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void TerminalHost::waitForInput(double seconds) { waitUntil(monotonicSeconds() + seconds); }

bool TerminalHost::takeTrappedEscape() {
    pollInput(0.0);
    settleEscape();
    const auto escape = std::find_if(keys_.begin(), keys_.end(), [](const KeyPress& key) { return key.trappedEscape; });
    if (escape == keys_.end()) return false;
    keys_.erase(escape);
    return true;
}

void TerminalHost::startTone(double hertz, double seconds) { tones_->play(hertz, seconds); }

void TerminalHost::speak(const std::vector<SpokenWords>& words) {
    if (speaker_) speaker_->say(words);
}

void TerminalHost::startSpeech(std::unique_ptr<SpeechEngine> engine) {
    speaker_ = std::make_unique<Speaker>(std::move(engine), *tones_);
}

void TerminalHost::bell() { writeToTerminal(profile_.audibleBell); }

double TerminalHost::monotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void TerminalHost::sleepSeconds(double seconds) {
    // One plain sleep, as a silent tone costs nothing but its time: keys typed meanwhile
    // wait in the terminal's input, and a resize is redrawn at the next wait.
    const timespec deadline = timespecOf(monotonicSeconds() + std::max(seconds, 0.0));
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

double TerminalHost::secondsSinceMidnight() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) * 1e-9;
}

void TerminalHost::seedRandom(double seed) { random_.seed(seed); }

double TerminalHost::nextRandom() { return random_.next(); }

bool TerminalHost::monochrome() { return profile_.depth == ColourDepth::NONE; }

bool TerminalHost::waitUntil(double deadline) {
    for (;;) {
        pollInput(0.0);
        if (!keys_.empty()) return true;
        const double now = monotonicSeconds();
        if (now >= deadline) return false;
        double wait = deadline - now;
        // An undecided Esc is decided when its pause has passed.
        if (decoder_.undecided()) wait = std::min(wait, std::max(0.0, lastInputAt_ + ESCAPE_DELAY - now));
        pollInput(wait == FOREVER ? -1.0 : wait);
    }
}

void TerminalHost::settleEscape() {
    for (;;) {
        if (!decoder_.escapeUndecided()) return;
        const double left = lastInputAt_ + ESCAPE_DELAY - monotonicSeconds();
        if (left <= 0.0) {
            decodeKeys();
            return;
        }
        pollInput(left);
    }
}

void TerminalHost::pollInput(double seconds) {
    pollfd sources[2] = {{terminalInput(), POLLIN, 0}, {terminalEventSource(), POLLIN, 0}};
    const timespec span = timespecOf(std::max(seconds, 0.0));
    const int ready = ::ppoll(sources, 2, seconds < 0 ? nullptr : &span, nullptr);
    if (ready > 0) {
        if (sources[1].revents & POLLIN) handleTerminalEvents();
        if (sources[0].revents & (POLLIN | POLLHUP | POLLERR)) readTerminal();
    }
    decodeKeys();
}

void TerminalHost::readTerminal() {
    char bytes[4096];
    const ssize_t count = ::read(terminalInput(), bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
        lastInputAt_ = monotonicSeconds();
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    terminalGone();
}

void TerminalHost::decodeKeys() {
    const bool settled = monotonicSeconds() - lastInputAt_ >= ESCAPE_DELAY;
    while (std::optional<KeyPress> key = decoder_.next(settled))
        if (!painter_.tooSmall()) keys_.push_back(std::move(*key));
}

void TerminalHost::handleTerminalEvents() {
    const TerminalEvents events = takeTerminalEvents();
    if (!events.resized && !events.resumed) return;
    const TerminalSize size = terminalSize();
    painter_.resize(size.rows, size.columns);
    if (haveScreen_) paint();
}

void TerminalHost::paint() {
    const std::string bytes = painter_.paint(shown_);
    if (!bytes.empty()) writeToTerminal(bytes);
}

}  // namespace platform
