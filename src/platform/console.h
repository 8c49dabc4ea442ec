// Console services: screen, keyboard with the Esc trap, speaker tones, clock and
// random numbers, as free functions over the installed host and the screen model.
// Every service first passes the step boundary, where a pending Esc abort acts.
#pragma once

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#else
#include <cmath>
#endif

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/screen_model.h"

namespace platform {

// Seconds of one PC timer tick (65536 / 1193182).
constexpr double TIMER_TICK_SECONDS = 65536.0 / 1193182.0;

// Installs the host for the run and resets the whole console state (a new blank
// screen, an empty tone queue, no Esc trap, nothing pending).
void installHost(Host* host);
Host& host();
ScreenModel& screen();

// What the Esc trap does when a pending abort is acted upon; it leaves by an exception.
using EscapeAction = void (*)();
// Switches the Esc trap on; from now on a trapped Esc press is a pending abort.
void installEscapeTrap(EscapeAction action);
// While held (the error handler), a pending abort waits instead of acting.
void holdEscape(bool hold);
// Holds a pending abort back while it lives: work that must be finished first.
class EscapeHold {
public:
    EscapeHold();
    ~EscapeHold();
    EscapeHold(const EscapeHold&) = delete;
    EscapeHold& operator=(const EscapeHold&) = delete;
};
// Acts on a pending abort unless held: the point between two steps of the program.
// While the program works without waiting, the clock is read at every 16th boundary
// and the host asked for a trapped Esc only every few milliseconds; after every wait
// and after held work it is asked at once.
void stepBoundary();
// The step boundary of work done in very many small steps (records read from
// memory): only every 64th call passes the whole boundary, so that the others cost
// a count and no look at the clock. Inline, as it is passed on every record read.
namespace detail {
extern unsigned smallSteps;
// The whole boundary: the clock, the screen shown when due, a trapped Esc asked for.
void passStepBoundary();
}
inline void smallStepBoundary() {
    if ((++detail::smallSteps & 63U) == 0) detail::passStepBoundary();
}
// Counts the times the program waited for input or found a key: work done between
// two counts is one operation of the user's (a look for a key that finds none, as a
// long loop makes to be stopped by one, is not). Read on every record read, so inline.
namespace detail {
extern std::uint64_t inputWaitCount;
}
inline std::uint64_t inputWaits() { return detail::inputWaitCount; }

// Screen.
void setColours(int foreground, int background);
void clearScreen();
void locate(int row, int column);  // 0 keeps a coordinate
void showCursor(bool visible);
void setCursorShape(int firstLine, int lastLine);
int cursorRow();
int cursorColumn();
bool monochromeAdapter();
void writeText(std::string_view text);
void endLine();
void writeLine(std::string_view text);  // the text, then the line end
// An integer on its own: a blank before it when not negative, one blank after it.
void writeInteger(long value);
// An integer turned into text: the leading blank only.
std::string integerText(long value);
// Shows the model on the host now (done by itself before every wait).
void flushScreen();

// Keyboard.
// What the user hears when a typed character cannot be entered (the code page lacks it).
using RefusalAction = void (*)();
void installRefusalSignal(RefusalAction action);
// While one lives, key reads are reads of text (a field, a typed line) and pasted
// characters are typing; at every other read a paste is no answer and is dropped.
class TextInput {
public:
    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

private:
    bool outer_;  // the kind of read around this one
};
// True when the key read last came from a paste.
bool lastKeyPasted();
// Waits for one key without echo; a trapped Esc meanwhile makes the key void.
std::string waitKey();
// The waiting key's text, or an empty text; a trapped Esc acts at once.
std::string pollKey();
// Waits until a key is waiting or the time has passed, without reading it.
void idle(double seconds);
// Waits as long as it takes for a key to be waiting, without reading it; a trapped
// Esc meanwhile acts at once.
void idleUntilKey();
// A typed line with echo, Backspace erasing, Enter ending it (with a line end). The
// echo follows the writing rules: past column 80 it goes on in the next row, and
// Backspace erases back across that wrap; up to 255 characters.
std::string readLine();
// A typed line and the number of screen rows it took, from the row it began on
// (its line end not counted).
struct TypedLine {
    std::string text;
    int rows = 1;
};
TypedLine readTypedLine();

// Speaker: one-deep tone queue in timer ticks.
void tone(double hertz, double ticks);
// Starts saying the words (texts in the code page) one after the other; returns at
// once and cuts short what is still being said.
void speak(const std::vector<SpokenWords>& words);
// The terminal's bell, for a signal where sound effects are off.
void bell();

// Clock and random numbers.
double secondsSinceMidnight();
void randomize(double seed);
double randomFraction();
// The nearest integer, halves going to the even neighbour. Inline, as every draw of
// the vocable selection rounds: on x86-64 the one instruction the library's lrint
// runs, elsewhere that function.
inline long roundToNearest(double value) {
#if defined(__x86_64__) && defined(__SSE2__)
    return _mm_cvtsd_si64(_mm_set_sd(value));
#else
    return std::lrint(value);
#endif
}

}  // namespace platform
