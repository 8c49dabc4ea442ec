// The one seam between the program and the machine it runs on. Everything above
// platform/ reaches the host only through the console and disk services, which call
// the installed Host. Two hosts exist: the real terminal and the scripted test host.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/screen_model.h"

namespace platform {

// One key press as the program sees it. `text` is a DOS key text: one byte for an
// ordinary key, "\0" + scan code for an extended key. An Esc press that the Esc
// trap takes out of the input is `trappedEscape` with an empty text; an Esc that is
// not trapped is the ordinary key "\x1b". A pasted character is `pasted`: typing for
// a text, never an answer. A typed character the code page lacks is `refused`, with
// an empty text.
struct KeyPress {
    std::string text;
    bool trappedEscape = false;
    bool pasted = false;
    bool refused = false;
};

// Words to be spoken in the voice of a language of the data file (1 or 2); the
// console hands them to the host as UTF-8.
struct SpokenWords {
    int language = 1;
    std::string text;
};

class Host {
public:
    virtual ~Host() = default;

    // Brings the host's display up to date with the model.
    virtual void show(const ScreenModel& screen) = 0;

    // The next key press if one is waiting; never blocks.
    virtual std::optional<KeyPress> pollKey() = 0;
    // Waits as long as it takes for the next key press.
    virtual KeyPress waitKey() = 0;
    // Waits until a key press is waiting or the time has passed, without taking it;
    // an infinite time waits for the key alone, without waking before it.
    virtual void waitForInput(double seconds) = 0;
    // Takes a trapped Esc press out of the input if one is waiting there.
    virtual bool takeTrappedEscape() = 0;

    // Starts a tone on the speaker; returns at once.
    virtual void startTone(double hertz, double seconds) = 0;
    // Starts saying the words one after the other; returns at once, and cuts short
    // what is still being said.
    virtual void speak(const std::vector<SpokenWords>& words) = 0;
    // Rings the terminal's bell.
    virtual void bell() = 0;

    // A monotonic clock in seconds, and a sleep on it.
    virtual double monotonicSeconds() = 0;
    virtual void sleepSeconds(double seconds) = 0;
    // Wall-clock seconds since midnight.
    virtual double secondsSinceMidnight() = 0;

    // The random source: reseeding and the next uniform fraction in [0, 1).
    virtual void seedRandom(double seed) = 0;
    virtual double nextRandom() = 0;

    // True on a monochrome display adapter (cursor cells of 13 scan lines).
    virtual bool monochrome() = 0;
};

// A deterministic uniform generator for hosts that draw their own random numbers.
class SeededRandom {
public:
    void seed(double value);
    double next();

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace platform
