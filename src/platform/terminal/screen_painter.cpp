// The painter keeps a copy of what the terminal shows and sends the difference.
#include "platform/terminal/screen_painter.h"

#include "platform/code_page.h"

namespace platform {

namespace {

// Scan lines of a character cell: a cursor of at least half of it is a block.
constexpr int COLOUR_CELL_LINES = 8;
constexpr int MONOCHROME_CELL_LINES = 13;

const std::array<std::string, 256>& glyphBytes() {
    static const std::array<std::string, 256> glyphs = [] {
        std::array<std::string, 256> table;
        for (int code = 0; code < 256; ++code)
            appendUtf8(table[static_cast<std::size_t>(code)], glyphOf(static_cast<std::uint8_t>(code)));
        return table;
    }();
    return glyphs;
}

int cellIndex(int row, int column) { return (row - 1) * SCREEN_COLUMNS + (column - 1); }

}  // namespace

ScreenPainter::ScreenPainter(const TerminalProfile& profile) : profile_(profile) {}

void ScreenPainter::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    invalidate();
}

void ScreenPainter::invalidate() {
    repaintAll_ = true;
    noticeShown_ = false;
    cursorLook_ = CursorLook::UNKNOWN;
    cursorShape_ = -1;
}

std::string ScreenPainter::paint(const ScreenModel& model) {
    std::string out;
    if (tooSmall()) {
        if (!noticeShown_) out = notice();
        noticeShown_ = true;
        repaintAll_ = true;
        return out;
    }
    if (repaintAll_) {
        out += profile_.clearScreen;
        known_.reset();
        cursorRow_ = cursorColumn_ = 1;
        attribute_ = -1;
        repaintAll_ = false;
    }
    paintCells(model, out);
    paintCursor(model.cursor(), out);
    return out;
}

std::string ScreenPainter::notice() const {
    const std::string lines[] = {
        "Please make the terminal at least 80 x 24.",
        "It is now " + std::to_string(columns_) + " x " + std::to_string(rows_) + ".",
    };
    std::string out = profile_.clearScreen + profile_.hideCursor;
    const int top = rows_ / 2;
    for (int i = 0; i < 2; ++i) {
        std::string line = lines[i].substr(0, static_cast<std::size_t>(columns_ > 0 ? columns_ : 0));
        if (top + i > rows_ || line.empty()) continue;
        const int column = 1 + (columns_ - static_cast<int>(line.size())) / 2;
        out += profile_.moveTo(top + i, column) + line;
    }
    return out;
}

void ScreenPainter::paintCells(const ScreenModel& model, std::string& out) {
    for (int row = 1; row <= visibleRows(); ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const int index = cellIndex(row, column);
            const Cell& cell = model.cell(row, column);
            if (known_[static_cast<std::size_t>(index)] && shown_[static_cast<std::size_t>(index)] == cell)
                continue;
            // Without a safe way to write the terminal's last cell it stays unwritten.
            if (row == rows_ && column == columns_ && !profile_.lastCellSafe) continue;
            moveTo(row, column, model, out);
            paintCell(row, column, cell, out);
        }
    }
}

void ScreenPainter::paintCell(int row, int column, const Cell& cell, std::string& out) {
    if (attribute_ != cell.attr) {
        out += profile_.attributes[cell.attr];
        attribute_ = cell.attr;
    }
    out += glyphBytes()[cell.ch];
    const auto index = static_cast<std::size_t>(cellIndex(row, column));
    shown_[index] = cell;
    known_.set(index);
    // After the last column the terminal's cursor stands where its wrapping puts it.
    if (column == columns_) cursorRow_ = cursorColumn_ = 0;
    else cursorColumn_ = column + 1;
}

void ScreenPainter::moveTo(int row, int column, const ScreenModel& model, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    const std::string jump = profile_.moveTo(row, column);
    // A short gap on the same row is cheaper to write over with what it already shows.
    if (cursorRow_ == row && cursorColumn_ > 0 && cursorColumn_ < column) {
        std::string bridge;
        for (int between = cursorColumn_; between < column; ++between) {
            const auto index = static_cast<std::size_t>(cellIndex(row, between));
            const Cell& cell = model.cell(row, between);
            if (!known_[index] || shown_[index] != cell || cell.attr != attribute_) {
                bridge.clear();
                break;
            }
            bridge += glyphBytes()[cell.ch];
            if (bridge.size() >= jump.size()) break;
        }
        if (!bridge.empty() && bridge.size() < jump.size()) {
            out += bridge;
            cursorColumn_ = column;
            return;
        }
    }
    out += jump;
    cursorRow_ = row;
    cursorColumn_ = column;
}

void ScreenPainter::paintCursor(const Cursor& cursor, std::string& out) {
    if (!cursor.visible || cursor.row > visibleRows()) {
        if (cursorLook_ != CursorLook::HIDDEN) out += profile_.hideCursor;
        cursorLook_ = CursorLook::HIDDEN;
        return;
    }
    if (cursorRow_ != cursor.row || cursorColumn_ != cursor.column) {
        out += profile_.moveTo(cursor.row, cursor.column);
        cursorRow_ = cursor.row;
        cursorColumn_ = cursor.column;
    }
    if (cursorLook_ != CursorLook::VISIBLE) {
        out += profile_.showCursor;
        cursorLook_ = CursorLook::VISIBLE;
        cursorShape_ = -1;  // showing the cursor may reset its shape (the Linux console)
    }
    const int shape = isBlockShape(cursor) ? 0 : 1;
    if (shape != cursorShape_) out += shape == 0 ? profile_.blockCursor : profile_.underlineCursor;
    cursorShape_ = shape;
}

bool ScreenPainter::isBlockShape(const Cursor& cursor) const {
    const int cellLines = profile_.depth == ColourDepth::NONE ? MONOCHROME_CELL_LINES : COLOUR_CELL_LINES;
    if (cursor.firstLine > cursor.lastLine) return true;  // a split cursor covers the cell
    return 2 * (cursor.lastLine - cursor.firstLine + 1) >= cellLines;
}

}  // namespace platform
