// The scripted host of the tests: keys typed at chosen moments on a virtual clock
// that advances only when the program waits, a log of every tone, scripted or
// seeded random numbers, and the end of the script stopping the run.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace testing_support {

// Thrown when the program waits for input and the script has nothing more.
struct ScriptEnded {};

// One tone the program requested.
struct ToneRecord {
    double at;       // virtual time of the request
    double hertz;
    double seconds;
};

// Words the program asked to be spoken.
struct SpeechRecord {
    double at;  // virtual time of the request
    std::vector<platform::SpokenWords> words;
};

// Key texts for scripts.
inline const std::string ENTER = "\r";
inline const std::string BACKSPACE = "\b";
inline const std::string UNTRAPPED_ESC = "\x1b";
// An extended key: code 0 and the scan code.
std::string extendedKey(int scanCode);
inline const std::string F1 = extendedKey(59);
inline const std::string UP = extendedKey(72);
inline const std::string DOWN = extendedKey(80);
inline const std::string LEFT = extendedKey(75);
inline const std::string RIGHT = extendedKey(77);
inline const std::string HOME = extendedKey(71);
inline const std::string END = extendedKey(79);
inline const std::string PGUP = extendedKey(73);
inline const std::string PGDN = extendedKey(81);
inline const std::string INS = extendedKey(82);
inline const std::string DEL = extendedKey(83);

// How long the user takes before a key that is typed while the program waits.
constexpr double DEFAULT_KEY_DELAY = 1.0;

class VirtualHost final : public platform::Host {
public:
    VirtualHost();

    // Keys typed one after another, each a second after the one before (counted from
    // the moment the key before it was typed, not from when the program starts to
    // wait); a program that waits gets them then, one busy for longer finds them
    // already waiting. A text of several bytes is split into one-byte keys.
    void type(const std::string& keys);
    // One key text (one byte, or an extended key) typed after the delay.
    void typeKey(const std::string& key, double delay = DEFAULT_KEY_DELAY);
    // Keys typed right after the keys before them, so that they are already waiting
    // when the program next looks.
    void typeAhead(const std::string& keys);
    // A trapped Esc typed after the delay.
    void pressEscape(double delay = DEFAULT_KEY_DELAY);
    // Code-page text pasted after the delay: its characters come at once, as pasted keys.
    void paste(const std::string& text, double delay = DEFAULT_KEY_DELAY);
    // A character the code page lacks typed after the delay.
    void typeRefused(double delay = DEFAULT_KEY_DELAY);
    // Something the user does to the machine at that moment instead of typing (a
    // printer switched on, a disk changed): the action runs when its moment comes.
    void doAt(std::function<void()> action, double delay = DEFAULT_KEY_DELAY);
    // Random numbers the program draws next, before the seeded generator takes over.
    void scriptRandom(std::vector<double> values);
    void setMonochrome(bool mono) { monochrome_ = mono; }
    void setSecondsSinceMidnight(double seconds) { midnightOffset_ = seconds; }

    const std::vector<ToneRecord>& tones() const { return tones_; }
    int bells() const { return bells_; }
    const std::vector<SpeechRecord>& speech() const { return speech_; }
    void clearTones() { tones_.clear(); }
    double now() const { return now_; }
    // Keys typed but not yet read by the program.
    std::size_t keysWaiting() const { return buffer_.size(); }
    // Keys of the script not yet typed.
    std::size_t keysToCome() const { return script_.size(); }
    int showCount() const { return showCount_; }
    // Times the program looked for a trapped Esc, and times it waited for input.
    int trapChecks() const { return trapChecks_; }
    int waits() const { return waits_; }
    // Called with every screen the program shows, from now on.
    void observeShows(std::function<void(const platform::ScreenModel&)> observer) { showObserver_ = std::move(observer); }

    void show(const platform::ScreenModel& screen) override;
    std::optional<platform::KeyPress> pollKey() override;
    platform::KeyPress waitKey() override;
    void waitForInput(double seconds) override;
    bool takeTrappedEscape() override;
    void startTone(double hertz, double seconds) override;
    void speak(const std::vector<platform::SpokenWords>& words) override { speech_.push_back({now_, words}); }
    void bell() override { ++bells_; }
    double monotonicSeconds() override { return now_; }
    void sleepSeconds(double seconds) override;
    double secondsSinceMidnight() override { return midnightOffset_ + now_; }
    void seedRandom(double seed) override;
    double nextRandom() override;
    bool monochrome() override { return monochrome_; }

private:
    struct Moment {
        platform::KeyPress key;
        double delay;  // after the moment before it was typed
        std::function<void()> action;  // instead of the key, when set
    };

    void addMoment(platform::KeyPress key, double delay, std::function<void()> action = {});
    // Types every key whose moment has come.
    void releaseDueKeys();
    // Advances the clock, typing the keys whose moments come meanwhile.
    void advance(double seconds);
    double nextReleaseTime() const;
    [[noreturn]] void endScript();

    std::deque<Moment> script_;
    std::deque<platform::KeyPress> buffer_;
    double now_ = 0.0;
    double lastRelease_ = 0.0;
    std::vector<ToneRecord> tones_;
    std::vector<SpeechRecord> speech_;
    std::deque<double> randomScript_;
    platform::SeededRandom random_;
    bool monochrome_ = false;
    double midnightOffset_ = 36000.0;
    int showCount_ = 0;
    int trapChecks_ = 0;
    int waits_ = 0;
    int bells_ = 0;
    std::function<void(const platform::ScreenModel&)> showObserver_;
};

}  // namespace testing_support
