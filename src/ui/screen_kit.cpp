// Frames, dividers, message rows, the answer cursor and the one-key and typed answers.
#include "ui/screen_kit.h"

#include <algorithm>
#include <utility>

#include "platform/conditions.h"
#include "platform/console.h"

namespace ui {

namespace {

// Double-line box characters as single bytes of code page 437.
constexpr char HORIZONTAL = static_cast<char>(205);
constexpr char VERTICAL = static_cast<char>(186);
constexpr char TOP_LEFT = static_cast<char>(201);
constexpr char TOP_RIGHT = static_cast<char>(187);
constexpr char BOTTOM_LEFT = static_cast<char>(200);
constexpr char BOTTOM_RIGHT = static_cast<char>(188);
constexpr char DIVIDER_LEFT = static_cast<char>(204);
constexpr char DIVIDER_RIGHT = static_cast<char>(185);
constexpr long INTEGER_MAX = 32767;

void putCharacter(int row, int column, char ch) { writeAt(row, column, std::string_view(&ch, 1)); }

}  // namespace

void drawFrame(int left, int right, int top, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Equal edges are spread by one so that the frame has two distinct sides.
    if (right == left) ++right;
    if (bottom == top) ++bottom;
    // The near edges stop one short of the far edges' limits, so the sides stay distinct after
    // clamping: left and right both 80 become 80 and 81, then 79 and 80.
    left = std::clamp(left, 1, 79);
    right = std::clamp(right, 2, 80);
    top = std::clamp(top, 1, 23);
    bottom = std::clamp(bottom, 2, 24);
    for (int column = left; column <= right; ++column) {
        putCharacter(top, column, HORIZONTAL);
        putCharacter(bottom, column, HORIZONTAL);
    }
    for (int row = top; row <= bottom; ++row) {
        putCharacter(row, left, VERTICAL);
        putCharacter(row, right, VERTICAL);
    }
    // The corners come last because both loops above have already written a line character into
    // these four cells.
    putCharacter(top, left, TOP_LEFT);
    putCharacter(top, right, TOP_RIGHT);
    putCharacter(bottom, left, BOTTOM_LEFT);
    putCharacter(bottom, right, BOTTOM_RIGHT);
}

void drawDivider(int row) {
    writeAt(row, 1, std::string(80, HORIZONTAL));
    putCharacter(row, 1, DIVIDER_LEFT);
    putCharacter(row, 80, DIVIDER_RIGHT);
}

// Leaves the given colours set for whatever is written next.
void fillRows(int foreground, int background) {
    platform::setColours(foreground, background);
    for (int row = 1; row <= 24; ++row) writeAt(row, 1, std::string(80, ' '));
}

// Columns 1 and 80 are spared, so the sides of a full-screen frame survive.
void clearInside(int row) { writeAt(row, 2, std::string(78, ' ')); }

void showAnswerCursor(int row, int column) {
    platform::locate(row, column);
    platform::setCursorShape(0, 7);
    platform::showCursor(true);
}

void writeAt(int row, int column, std::string_view text) {
    platform::locate(row, column);
    platform::writeText(text);
}

std::string upperCase(std::string text) {
    // Bytes outside a to z, accented letters included, pass through unchanged.
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

std::string readKey() { return platform::waitKey(); }

std::string readKeyUpper() { return upperCase(readKey()); }

std::string pollForKey() {
    for (;;) {
        // Polling comes before idling, so a key already typed is returned without a sleep.
        std::string key = platform::pollKey();
        if (!key.empty()) return key;
        platform::idleUntilKey();
    }
}

std::string readYesNo() { return readKeyUpper() == "Y" ? "Y" : "N"; }

void waitAnyKey() {
    // Drains the keys typed ahead; without this an old key would end the wait below at once.
    while (!platform::pollKey().empty()) {
    }
    while (platform::pollKey().empty()) platform::idleUntilKey();
    soundUp();
}

std::string inputDigits(std::string_view prompt) {
    platform::writeText(prompt);
    const std::string line = platform::readLine();
    std::string digits;
    // Other characters are dropped, not refused: "1a2" gives "12" and "-5" gives "5". An empty
    // line gives an empty text, which digitsToNumber turns into 0.
    std::copy_if(line.begin(), line.end(), std::back_inserter(digits),
                 [](char ch) { return ch >= '0' && ch <= '9'; });
    return digits;
}

// Expects digits only, as inputDigits returns them; other characters are not checked for.
long digitsToNumber(const std::string& digits) {
    long value = 0;
    for (char ch : digits) {
        // The limit is tested after each digit, so value is at most 32767 before this step and
        // 327679 after it, which a long holds however many digits follow. "32768" passes at 3276
        // and raises the condition on its last digit.
        value = value * 10 + (ch - '0');
        // Retrying cannot make the number fit; the receiver leaves by the main menu.
        while (value > INTEGER_MAX) platform::raiseCondition(platform::ERROR_OVERFLOW);
    }
    return value;
}

}  // namespace ui
