// The scripted test host.
#include "support/virtual_host.h"

namespace testing_support {

namespace {
// Virtual seconds a polling or pacing loop may go on after the script has ended.
constexpr double IDLE_LIMIT = 120.0;
}  // namespace

// The zero byte is built by count because a string literal would end at it. extendedKey(71) is the
// two bytes 0 and 71, so its size tells it from a typed character.
std::string extendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

VirtualHost::VirtualHost() { random_.seed(1.0); }

void VirtualHost::addMoment(platform::KeyPress key, double delay, std::function<void()> action) {
    script_.push_back(Moment{std::move(key), delay, std::move(action)});
}

// The empty key never reaches the program: releaseDueKeys runs the action in its place.
void VirtualHost::doAt(std::function<void()> action, double delay) {
    addMoment(platform::KeyPress{}, delay, std::move(action));
}

void VirtualHost::type(const std::string& keys) {
    for (char ch : keys) typeKey(std::string(1, ch));
}

void VirtualHost::typeKey(const std::string& key, double delay) {
    addMoment(platform::KeyPress{key, false}, delay);
}

void VirtualHost::typeAhead(const std::string& keys) {
    for (char ch : keys) addMoment(platform::KeyPress{std::string(1, ch), false}, 0.0);
}

void VirtualHost::pressEscape(double delay) { addMoment(platform::KeyPress{"", true}, delay); }

// Only the first character carries the delay; the rest follow at 0, so one release puts the whole
// text in the buffer.
void VirtualHost::paste(const std::string& text, double delay) {
    for (char ch : text) {
        addMoment(platform::KeyPress{std::string(1, ch), false, true}, delay);
        delay = 0.0;
    }
}

void VirtualHost::typeRefused(double delay) { addMoment(platform::KeyPress{"", false, false, true}, delay); }

void VirtualHost::scriptRandom(std::vector<double> values) {
    randomScript_.insert(randomScript_.end(), values.begin(), values.end());
}

// The script must not be empty here. The delay counts from the release before, not from now_.
double VirtualHost::nextReleaseTime() const { return lastRelease_ + script_.front().delay; }

// lastRelease_ takes the due time rather than the clock, so delays do not drift: two keys a second
// apart, looked for at 5.0, count as typed at 1.0 and 2.0. Each moment leaves the script before
// its action runs, so an action may add moments.
void VirtualHost::releaseDueKeys() {
    while (!script_.empty() && nextReleaseTime() <= now_ + 1e-12) {
        lastRelease_ = nextReleaseTime();
        Moment moment = std::move(script_.front());
        script_.pop_front();
        if (moment.action)
            moment.action();
        else
            buffer_.push_back(std::move(moment.key));
    }
}

// The clock stops at each due moment on the way, so an action sees its own time in now(). An
// overdue moment does not turn the clock back.
void VirtualHost::advance(double seconds) {
    const double target = now_ + seconds;
    while (!script_.empty() && nextReleaseTime() <= target) {
        now_ = std::max(now_, nextReleaseTime());
        releaseDueKeys();
    }
    now_ = target;
    if (script_.empty() && buffer_.empty() && now_ - lastRelease_ > IDLE_LIMIT) endScript();
}

void VirtualHost::endScript() { throw ScriptEnded{}; }

void VirtualHost::show(const platform::ScreenModel& screen) {
    ++showCount_;
    if (showObserver_) showObserver_(screen);
}

std::optional<platform::KeyPress> VirtualHost::pollKey() {
    releaseDueKeys();
    if (buffer_.empty()) return std::nullopt;
    platform::KeyPress key = buffer_.front();
    buffer_.pop_front();
    return key;
}

// The clock jumps from moment to moment. An action leaves the buffer empty, so the loop goes on to
// the next moment until a key comes or the script ends.
platform::KeyPress VirtualHost::waitKey() {
    ++waits_;
    releaseDueKeys();
    while (buffer_.empty()) {
        if (script_.empty()) endScript();
        now_ = std::max(now_, nextReleaseTime());
        releaseDueKeys();
    }
    platform::KeyPress key = buffer_.front();
    buffer_.pop_front();
    return key;
}

// Returns at the next moment even when that was an action and brought no key, so a caller must
// look again.
void VirtualHost::waitForInput(double seconds) {
    ++waits_;
    releaseDueKeys();
    if (!buffer_.empty()) return;
    if (script_.empty()) endScript();
    advance(std::min(seconds, std::max(0.0, nextReleaseTime() - now_)));
}

// Searches the whole buffer, so an Esc behind unread keys is found at once; those keys keep their
// order.
bool VirtualHost::takeTrappedEscape() {
    ++trapChecks_;
    releaseDueKeys();
    for (auto it = buffer_.begin(); it != buffer_.end(); ++it) {
        if (it->trappedEscape) {
            buffer_.erase(it);
            return true;
        }
    }
    return false;
}

void VirtualHost::startTone(double hertz, double seconds) {
    tones_.push_back(ToneRecord{now_, hertz, seconds});
}

void VirtualHost::sleepSeconds(double seconds) { advance(seconds); }

void VirtualHost::seedRandom(double seed) { random_.seed(seed); }

double VirtualHost::nextRandom() {
    if (randomScript_.empty()) return random_.next();
    const double value = randomScript_.front();
    randomScript_.pop_front();
    return value;
}

}  // namespace testing_support
