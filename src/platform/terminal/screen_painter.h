// Brings the terminal from what it shows to what the screen model holds: only the
// cells that changed, then the cursor, as one string of bytes to write at once.
// Where the terminal is smaller than 80 x 24 it shows a notice instead.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "platform/screen_model.h"
#include "platform/terminal/terminal_profile.h"

namespace platform {

constexpr int MINIMUM_ROWS = 24;     // rows 1-24 are the program's; row 25 is shown when there
constexpr int MINIMUM_COLUMNS = 80;

class ScreenPainter {
public:
    // Paints with the profile's strings; the profile must outlive the painter.
    explicit ScreenPainter(const TerminalProfile& profile);

    // The terminal has this size now; the next paint draws everything.
    void resize(int rows, int columns);
    // What the terminal shows is unknown (after a resume); the next paint draws everything.
    void invalidate();
    // The bytes that make the terminal show the model; empty when it already does.
    std::string paint(const ScreenModel& model);
    bool tooSmall() const { return rows_ < MINIMUM_ROWS || columns_ < MINIMUM_COLUMNS; }

private:
    enum class CursorLook { UNKNOWN, HIDDEN, VISIBLE };

    // The centred notice of a terminal too small.
    std::string notice() const;
    // Every cell that differs from what the terminal shows.
    void paintCells(const ScreenModel& model, std::string& out);
    // One cell at the terminal's cursor, in its attribute.
    void paintCell(int row, int column, const Cell& cell, std::string& out);
    // The cursor's place, visibility and shape.
    void paintCursor(const Cursor& cursor, std::string& out);
    // Brings the terminal's cursor to a cell, the cheaper way.
    void moveTo(int row, int column, const ScreenModel& model, std::string& out);
    // True when the cursor's scan lines make it a block rather than an underline.
    bool isBlockShape(const Cursor& cursor) const;
    // Rows of the model that the terminal has room for.
    int visibleRows() const { return rows_ < SCREEN_ROWS ? rows_ : SCREEN_ROWS; }

    const TerminalProfile& profile_;
    int rows_ = SCREEN_ROWS;
    int columns_ = SCREEN_COLUMNS;
    bool repaintAll_ = true;
    bool noticeShown_ = false;
    std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> shown_{};
    std::bitset<SCREEN_ROWS * SCREEN_COLUMNS> known_;  // cells whose look on the terminal is known
    int cursorRow_ = 0;      // where the terminal's cursor stands; 0 when unknown
    int cursorColumn_ = 0;
    int attribute_ = -1;     // the attribute the terminal writes with; -1 when unknown
    CursorLook cursorLook_ = CursorLook::UNKNOWN;
    int cursorShape_ = -1;   // 0 block, 1 underline, -1 unknown
};

}  // namespace platform
