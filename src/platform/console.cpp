// Console services over the installed host. The Esc trap, the tone queue and the
// typed-line editor live here, once, so that every host behaves the same.
#include "platform/console.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "platform/conditions.h"

namespace platform {

namespace {

struct ConsoleState {
    Host* host = nullptr;
    ScreenModel screen;
    std::uint64_t shownVersion = ~0ULL;
    EscapeAction escapeAction = nullptr;
    RefusalAction refusalAction = nullptr;
    bool textInput = false;  // the read waiting is one of text
    bool lastKeyPasted = false;
    bool escapePending = false;
    int holdDepth = 0;
    double toneEnd = 0.0;  // monotonic time at which the last requested tone ends
    double shownAt = 0.0;  // monotonic time of the last flush
    double trapAskedAt = -std::numeric_limits<double>::infinity();  // last look for a trapped Esc
    int unclockedBoundaries = 0;  // step boundaries passed since the clock was last read
};

}  // namespace

// Times the program has asked for input. It only ever grows, across runs too, so
// that a count remembered in one run never matches a count of the next.
std::uint64_t detail::inputWaitCount = 0;
unsigned detail::smallSteps = 0;

namespace {

ConsoleState& state() {
    static ConsoleState console;
    return console;
}

// While the program works without waiting, the host is asked for a trapped Esc at
// most this often: asking costs a system call, the clock check does not. Added to
// the host's pause that tells a lone Esc, it keeps the abort prompt.
constexpr double TRAP_INTERVAL_SECONDS = 0.002;
// Longest time the screen goes unshown while the program works without waiting.
constexpr double SHOW_INTERVAL_SECONDS = 0.05;
// Reading the clock costs more than the rest of a step boundary, and work over a
// whole file passes one every few hundred nanoseconds: the clock is read at every
// this many boundaries, and at once after a wait or with an abort pending.
constexpr int BOUNDARIES_PER_CLOCK_READ = 16;
// Longest line accepted by the typed-line input.
constexpr std::size_t MAX_LINE = 255;

bool isTypable(const std::string& key) {
    if (key.size() != 1) return false;
    const auto code = static_cast<unsigned char>(key[0]);
    return code >= 32 && code != 127;
}

// Takes a trapped Esc from the host into the pending abort.
void askForTrappedEscape(double now) {
    ConsoleState& console = state();
    console.trapAskedAt = now;
    if (host().takeTrappedEscape()) console.escapePending = true;
}

// Time has passed in a wait: the next step boundary asks the host at once.
void afterWait() {
    ++detail::inputWaitCount;
    state().trapAskedAt = -std::numeric_limits<double>::infinity();
}

// Whether a key reaches the read that waits: a refused character is signalled and a
// paste counts only where text is read.
bool reachesRead(const KeyPress& key) {
    ConsoleState& console = state();
    if (key.pasted && !console.textInput) return false;
    console.lastKeyPasted = key.pasted;
    if (!key.refused) return true;
    if (console.refusalAction != nullptr) console.refusalAction();
    return false;
}

// Waits for a key; a trapped Esc meanwhile only becomes a pending abort.
std::string waitKeyHoldingEscape() {
    flushScreen();
    for (;;) {
        KeyPress key = host().waitKey();
        afterWait();
        if (!key.trappedEscape) {
            if (reachesRead(key)) return key.text;
            continue;
        }
        if (state().escapeAction == nullptr) return "\x1b";
        state().escapePending = true;
    }
}

}  // namespace

void installHost(Host* newHost) {
    state() = ConsoleState{};
    state().host = newHost;
}

Host& host() {
    if (state().host == nullptr) {
        std::fputs("lingotraxer: no console host installed\n", stderr);
        std::abort();
    }
    return *state().host;
}

ScreenModel& screen() { return state().screen; }

void installEscapeTrap(EscapeAction action) {
    state().escapeAction = action;
    state().escapePending = false;
}

void installRefusalSignal(RefusalAction action) { state().refusalAction = action; }

TextInput::TextInput() : outer_(state().textInput) { state().textInput = true; }

TextInput::~TextInput() { state().textInput = outer_; }

bool lastKeyPasted() { return state().lastKeyPasted; }

void holdEscape(bool hold) {
    ConsoleState& console = state();
    console.holdDepth += hold ? 1 : -1;
    // An Esc typed during the held work acts at the very next step, as after a wait.
    if (console.holdDepth == 0) console.trapAskedAt = -std::numeric_limits<double>::infinity();
}

EscapeHold::EscapeHold() { holdEscape(true); }

EscapeHold::~EscapeHold() { holdEscape(false); }

void detail::passStepBoundary() {
    ConsoleState& console = state();
    if (console.host == nullptr) return;  // disk work before any console exists
    console.unclockedBoundaries = 0;
    const double now = host().monotonicSeconds();
    // Long work without a wait still shows its progress on the screen.
    if (now - console.shownAt >= SHOW_INTERVAL_SECONDS) flushScreen();
    if (console.escapeAction == nullptr) return;
    if (now - console.trapAskedAt >= TRAP_INTERVAL_SECONDS) askForTrappedEscape(now);
    if (console.escapePending && console.holdDepth == 0) {
        console.escapePending = false;
        console.escapeAction();
    }
}

void stepBoundary() {
    ConsoleState& console = state();
    const bool afterWait = console.trapAskedAt == -std::numeric_limits<double>::infinity();
    if (++console.unclockedBoundaries < BOUNDARIES_PER_CLOCK_READ && !afterWait && !console.escapePending) return;
    detail::passStepBoundary();
}

void setColours(int foreground, int background) {
    stepBoundary();
    screen().setColours(foreground, background);
}

void clearScreen() {
    stepBoundary();
    screen().clear();
}

void locate(int row, int column) {
    stepBoundary();
    screen().locate(row, column);
}

void showCursor(bool visible) {
    stepBoundary();
    screen().setCursorVisible(visible);
}

void setCursorShape(int firstLine, int lastLine) {
    stepBoundary();
    screen().setCursorShape(firstLine, lastLine);
}

int cursorRow() { return screen().cursor().row; }

int cursorColumn() { return screen().cursor().column; }

bool monochromeAdapter() { return host().monochrome(); }

void writeText(std::string_view text) {
    stepBoundary();
    screen().write(text);
}

void endLine() {
    stepBoundary();
    screen().endLine();
}

void writeLine(std::string_view text) {
    writeText(text);
    endLine();
}

namespace {

// An integer as text in a buffer of the caller's: a blank before it when it is not
// negative; where the text ends. Work over a whole file writes one for every record.
char* putInteger(long value, char* text, char* end) {
    if (value >= 0) *text++ = ' ';
    return std::to_chars(text, end, value).ptr;
}

constexpr std::size_t INTEGER_TEXT = 24;  // a blank, a sign, 19 digits and the blank after

}  // namespace

std::string integerText(long value) {
    char text[INTEGER_TEXT];
    return std::string(text, putInteger(value, text, text + sizeof text));
}

void writeInteger(long value) {
    char text[INTEGER_TEXT];
    char* end = putInteger(value, text, text + sizeof text - 1);
    *end++ = ' ';
    writeText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void flushScreen() {
    ConsoleState& console = state();
    console.shownAt = host().monotonicSeconds();
    if (console.shownVersion == console.screen.version()) return;
    console.host->show(console.screen);
    console.shownVersion = console.screen.version();
}

std::string waitKey() {
    stepBoundary();
    std::string key = waitKeyHoldingEscape();
    stepBoundary();
    return key;
}

std::string pollKey() {
    stepBoundary();
    for (;;) {
        std::optional<KeyPress> key = host().pollKey();
        // A look that finds no key is no step of the user's: work goes on as one operation.
        if (!key) return "";
        ++detail::inputWaitCount;
        if (!key->trappedEscape) {
            if (reachesRead(*key)) return key->text;
            continue;
        }
        if (state().escapeAction == nullptr) return "\x1b";
        state().escapePending = true;
        stepBoundary();
        return "";
    }
}

void idle(double seconds) {
    stepBoundary();
    flushScreen();
    host().waitForInput(seconds);
    afterWait();
    stepBoundary();
}

void idleUntilKey() { idle(std::numeric_limits<double>::infinity()); }

namespace {

// The echo of a typed line: where each character stands, and the row the line began
// on, both moved up with the screen when the echo scrolls it.
struct LineEcho {
    std::vector<std::pair<int, int>> cells;  // row and column of each character
    int firstRow = 1;

    // Writes the character by the writing rules: past column 80 on the next row.
    void add(const std::string& key) {
        ScreenModel& model = screen();
        if (model.cursor().pendingWrap && model.cursor().row == SCROLL_BOTTOM) {
            for (auto& cell : cells) --cell.first;
            --firstRow;
        }
        model.write(key);
        const Cursor& cursor = model.cursor();
        cells.emplace_back(cursor.row, cursor.pendingWrap ? cursor.column : cursor.column - 1);
    }

    // Blanks the last character, also back across a wrap, and puts the cursor there.
    void eraseLast() {
        const auto [row, column] = cells.back();
        cells.pop_back();
        ScreenModel& model = screen();
        model.locate(row, column);
        model.write(" ");
        model.locate(row, column);
    }

    int rows() const { return (cells.empty() ? firstRow : cells.back().first) - firstRow + 1; }
};

}  // namespace

TypedLine readTypedLine() {
    stepBoundary();
    const TextInput typing;
    TypedLine line;
    LineEcho echo;
    echo.firstRow = screen().cursor().row;
    for (;;) {
        const std::string key = waitKeyHoldingEscape();
        if (key == "\r") break;
        if (key == "\b") {
            if (line.text.empty()) continue;
            line.text.pop_back();
            echo.eraseLast();
        } else if (isTypable(key) && line.text.size() < MAX_LINE) {
            line.text += key;
            echo.add(key);
        }
    }
    line.rows = echo.rows();
    screen().endLine();
    stepBoundary();
    return line;
}

std::string readLine() { return readTypedLine().text; }

void tone(double hertz, double ticks) {
    stepBoundary();
    if (hertz < 37 || hertz > 32767 || ticks < 0) {
        raiseCondition(ERROR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    ConsoleState& console = state();
    const double now = console.host->monotonicSeconds();
    if (now < console.toneEnd) {
        flushScreen();
        console.host->sleepSeconds(console.toneEnd - now);
        console.trapAskedAt = -std::numeric_limits<double>::infinity();
        stepBoundary();
    }
    const double seconds = ticks * TIMER_TICK_SECONDS;
    console.host->startTone(hertz, seconds);
    console.toneEnd = console.host->monotonicSeconds() + seconds;
}

void speak(const std::vector<SpokenWords>& words) {
    stepBoundary();
    std::vector<SpokenWords> spoken;
    for (const SpokenWords& part : words) {
        if (!part.text.empty()) spoken.push_back(SpokenWords{part.language, toUtf8(part.text)});
    }
    if (!spoken.empty()) host().speak(spoken);
}

void bell() {
    stepBoundary();
    host().bell();
}

double secondsSinceMidnight() {
    stepBoundary();
    return host().secondsSinceMidnight();
}

void randomize(double seed) {
    stepBoundary();
    host().seedRandom(seed);
}

double randomFraction() {
    stepBoundary();
    return host().nextRandom();
}


void SeededRandom::seed(double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&bits, &value, sizeof bits);
    state_ = bits ^ 0x9E3779B97F4A7C15ULL;
    next();
}

double SeededRandom::next() {
    // splitmix64: small, fast and well distributed.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace platform
