// Brings the terminal from what it shows to what the screen model holds: only the
// cells that changed, then the cursor, as one string of bytes to write at once,
// in few bytes: only the parts of a look that change, blank runs erased where the
// terminal erases in colour, short cursor moves. A terminal larger than the screen
// shows it centred with black around it; one smaller than 80 x 24 shows a notice.
// Where much has changed, clearing and painting afresh may be shorter than the
// changes: both are worked out and the shorter is sent.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <cstdint>
#include <string>
#include <unordered_map>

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
    // What the painter knows of the terminal, to paint one way, then another.
    struct Snapshot {
        std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> shown;
        std::bitset<SCREEN_ROWS * SCREEN_COLUMNS> known;
        int cursorRow, cursorColumn, attribute;
        CursorLook cursorLook;
        int cursorShape;
    };

    // The changes, or a clear and everything where that is shorter.
    std::string paintChangesOrAfresh(const ScreenModel& model);
    // Every row, then the cursor: what differs from what the terminal shows; the
    // number of cells that differed. Stops once `out` has `enough` bytes.
    int paintScreen(const ScreenModel& model, std::string& out, std::size_t enough = std::string::npos);
    // The fewest bytes a clear and everything could take: the glyphs of the cells
    // that the clear leaves wrong.
    std::size_t leastAfresh(const ScreenModel& model) const;
    // What the painter knows now, and taking it back.
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

    // The centred notice of a terminal too small.
    std::string notice() const;
    // Clears the terminal for a paint of everything, with black around the screen.
    void startAfresh(const ScreenModel& model, std::string& out);
    // The attribute of the most blank cells that a clear can give them, or -1.
    int clearingAttribute(const ScreenModel& model) const;
    // Black blanks around the screen, where a clear cannot colour them.
    void paintOutside(std::string& out);
    // Every cell of the row that differs from what the terminal shows; their number.
    int paintRow(const ScreenModel& model, int row, std::string& out);
    // A run of like blanks on a row, and the last of it that the terminal lacks.
    struct BlankRun {
        int start, end, lastChanged;
    };
    // Erases the run of blanks at the cell where that is cheaper than writing it;
    // the number of cells done, 0 when it is not, and then in eraseFrom where in
    // the run it would be. lastChange is the row's last cell the terminal lacks.
    int eraseBlanks(const ScreenModel& model, int row, int column, int lastChange, int& eraseFrom, std::string& out);
    // The bytes that erase the run from `start` on, where that is cheaper than
    // writing its blanks; "" where it is not.
    std::string erasure(const BlankRun& run, int start, bool laterChanges) const;
    // True when the terminal can erase in the look's colours.
    bool canErase() const;
    // One cell at the terminal's cursor, in its attribute.
    void paintCell(int row, int column, const Cell& cell, std::string& out);
    // Makes the terminal write in the attribute's look, sending what changes.
    void setLook(int attribute, std::string& out);
    // The cursor's place, visibility and shape.
    void paintCursor(const ScreenModel& model, std::string& out);
    // Brings the terminal's cursor to a cell of the model, the cheapest way.
    void moveTo(int row, int column, const ScreenModel& model, std::string& out);
    // A move along a terminal row between two of its columns, if there is one.
    std::optional<std::string> horizontalMove(int row, int from, int to, const ScreenModel& model) const;
    // The glyphs the terminal shows from one of its columns to before another, to
    // write over them as a move; nothing when that would change or cost too much.
    std::optional<std::string> rewriteShown(int row, int from, int to, const ScreenModel& model) const;
    // True when the cell differs from what the terminal shows of it.
    bool changed(const ScreenModel& model, int row, int column) const;
    // True when an erase gives a blank of this attribute its exact look.
    bool erasable(int attribute) const;
    // True when the cell is the terminal's last one and writing it would scroll.
    bool unsafeCell(int row, int column) const;
    // True when the cursor's scan lines make it a block rather than an underline.
    bool isBlockShape(const Cursor& cursor) const;
    // Rows of the model that the terminal has room for.
    int visibleRows() const { return rows_ < SCREEN_ROWS ? rows_ : SCREEN_ROWS; }

    const TerminalProfile& profile_;
    int rows_ = SCREEN_ROWS;
    int columns_ = SCREEN_COLUMNS;
    int rowOffset_ = 0;      // terminal rows above the screen's first row
    int columnOffset_ = 0;   // terminal columns left of the screen's first column
    bool repaintAll_ = true;
    bool noticeShown_ = false;
    std::array<Cell, SCREEN_ROWS * SCREEN_COLUMNS> shown_{};
    std::bitset<SCREEN_ROWS * SCREEN_COLUMNS> known_;  // cells whose look on the terminal is known
    // Where the terminal's cursor stands, in terminal rows and columns: 0 when
    // unknown; a row with column 0 is the right edge after its last cell was written.
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    int attribute_ = -1;     // the attribute the terminal writes with; -1 when unknown
    CursorLook cursorLook_ = CursorLook::UNKNOWN;
    int cursorShape_ = -1;   // 0 block, 1 underline, -1 unknown
    // The bytes of each change of look made so far, by the attributes from and to.
    std::unordered_map<std::uint16_t, std::string> lookChanges_;
};

}  // namespace platform
