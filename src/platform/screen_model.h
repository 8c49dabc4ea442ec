// The 80 x 25 text screen as the program sees it: one code-page-437 byte and one
// DOS attribute per cell, the cursor, and every rule of writing text onto it.
// The model is the truth; a host only shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int SCREEN_ROWS = 25;     // rows 1-25
constexpr int SCREEN_COLUMNS = 80;  // columns 1-80
constexpr int SCROLL_BOTTOM = 24;   // a line end on this row scrolls rows 1-24

// One screen cell: the character byte and the DOS attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;

    int foreground() const { return attr & 0x0F; }
    int background() const { return (attr >> 4) & 0x07; }
    bool blinking() const { return (attr & 0x80) != 0; }
    bool operator==(const Cell&) const = default;
};

// The cursor: position, visibility, shape and the pending wrap after column 80.
struct Cursor {
    int row = 1;
    int column = 1;
    bool visible = false;
    int firstLine = 6;  // first scan line of the cursor shape
    int lastLine = 7;   // last scan line of the cursor shape
    bool pendingWrap = false;  // text ended in column 80; the next write moves on first
    bool operator==(const Cursor&) const = default;
};

// Builds an attribute byte from a foreground 0-31 (16 and up blink) and a background 0-7.
std::uint8_t makeAttribute(int foreground, int background);

class ScreenModel {
public:
    ScreenModel();

    // Sets the colours of later writes and clears; foreground 0-31, background 0-7.
    void setColours(int foreground, int background);
    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // All 25 rows become blanks in the current colours; the cursor goes to (1, 1).
    void clear();
    // Moves the cursor; a value of 0 keeps that coordinate. Ends a pending wrap.
    void locate(int row, int column);
    void setCursorVisible(bool visible);
    void setCursorShape(int firstLine, int lastLine);

    // Writes text at the cursor in the current colours, with the right-edge rule.
    void write(std::string_view text);
    // Ends the line: the cursor goes to column 1 of the next row, scrolling from row 24.
    void endLine();

    const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
    const Cursor& cursor() const { return cursor_; }
    // The 80 character bytes of one row (for tests and diagnostics).
    std::string rowText(int row) const;
    // Counts every change; a host compares it to know whether anything is new.
    std::uint64_t version() const { return version_; }

private:
    static int index(int row, int column) { return (row - 1) * SCREEN_COLUMNS + (column - 1); }
    void moveToNextRow();
    void scrollUp();

    std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> cells_{};
    Cursor cursor_{};
    int foreground_ = 7;
    int background_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace platform
