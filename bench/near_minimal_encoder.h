// A reference for the terminal painter: the bytes that bring an xterm-like terminal
// with 256 colours from what it shows to what a screen model holds, with as little as
// a careful encoder needs. The cursor is moved only where the next cell is not under
// it, by the shortest of the usual moves (or by writing over cells that already show
// the right thing); an SGR sends only the colours and blink that change; runs of
// blanks are erased (ECH, EL) where erasing fills with the current background
// (terminfo bce); glyphs go out as UTF-8. The terminal is in the modes the program
// sets: autowrap off (the cursor stays in column 80) and output post-processing off
// (a line feed only moves down).
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <string>

#include "platform/code_page.h"
#include "platform/screen_model.h"
#include "platform/terminal/colour_map.h"

namespace bench {

class NearMinimalEncoder {
public:
    // `backColourErase`: erased cells take the current background (terminfo bce).
    explicit NearMinimalEncoder(bool backColourErase) : backColourErase_(backColourErase) {
        for (int code = 0; code < 256; ++code)
            platform::appendUtf8(glyphs_[static_cast<std::size_t>(code)], platform::glyphOf(static_cast<std::uint8_t>(code)));
        for (int attribute = 0; attribute < 256; ++attribute)
            styles_[static_cast<std::size_t>(attribute)] =
                platform::styleOf(static_cast<std::uint8_t>(attribute), platform::ColourDepth::PALETTE_256);
    }

    // What the terminal shows is unknown; the next encoding clears it first.
    void invalidate() {
        cleared_ = false;
        known_.reset();
        pen_ = -1;
        row_ = 0;
        cursorLook_ = -1;
        cursorShape_ = -1;
    }

    // The bytes that make the terminal show the model; empty when it already does.
    // Where much has changed, clearing first may be shorter: both are tried.
    std::string encode(const platform::ScreenModel& model) {
        if (!cleared_ || 4 * changedCells(model) < platform::SCREEN_ROWS * COLUMNS) return paint(model);
        NearMinimalEncoder fromClear = *this;
        fromClear.cleared_ = false;
        std::string cleared = fromClear.paint(model);
        std::string changed = paint(model);
        if (changed.size() <= cleared.size()) return changed;
        *this = std::move(fromClear);
        return cleared;
    }

private:
    static constexpr int COLUMNS = platform::SCREEN_COLUMNS;

    static std::size_t at(int row, int column) { return static_cast<std::size_t>((row - 1) * COLUMNS + column - 1); }
    static std::string number(int value) { return std::to_string(value); }
    static bool erasable(const platform::Cell& cell) { return cell.ch == ' ' && (cell.attr & 0x80) == 0; }

    std::string paint(const platform::ScreenModel& model) {
        std::string out;
        if (!cleared_) clearScreen(model, out);
        for (int row = 1; row <= platform::SCREEN_ROWS; ++row) paintRow(model, row, out);
        paintCursor(model, out);
        return out;
    }

    int changedCells(const platform::ScreenModel& model) const {
        int changed = 0;
        for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
            for (int column = 1; column <= COLUMNS; ++column) changed += correct(model, row, column) ? 0 : 1;
        return changed;
    }

    bool correct(const platform::ScreenModel& model, int row, int column) const {
        return known_[at(row, column)] && shown_[at(row, column)] == model.cell(row, column);
    }

    // Erases the whole screen in the background most of its blanks have.
    void clearScreen(const platform::ScreenModel& model, std::string& out) {
        std::array<int, 128> blanks{};
        for (int row = 1; row <= platform::SCREEN_ROWS; ++row)
            for (int column = 1; column <= COLUMNS; ++column)
                if (erasable(model.cell(row, column))) ++blanks[model.cell(row, column).attr];
        const int common = static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
        if (backColourErase_) setPen(common, out);
        out += "\x1b[2J";
        if (backColourErase_) {
            shown_.fill(platform::Cell{' ', static_cast<std::uint8_t>(common)});
            known_.set();
        } else {
            known_.reset();  // blanks in the terminal's own colours, which no attribute names
        }
        cleared_ = true;
    }

    // Sends the SGR parameters in which the attribute differs from the pen.
    void setPen(int attribute, std::string& out) {
        if (pen_ == attribute) return;
        const platform::CellStyle& want = styles_[static_cast<std::size_t>(attribute)];
        const bool blink = (attribute & 0x80) != 0;
        std::string parameters;
        auto add = [&parameters](const std::string& parameter) {
            if (!parameters.empty()) parameters += ';';
            parameters += parameter;
        };
        if (pen_ < 0) {
            add("0");
            if (blink) add("5");
        }
        const platform::CellStyle* had = pen_ < 0 ? nullptr : &styles_[static_cast<std::size_t>(pen_)];
        if (had == nullptr || had->foreground != want.foreground) add("38;5;" + number(want.foreground));
        if (had == nullptr || had->background != want.background) add("48;5;" + number(want.background));
        if (had != nullptr && ((pen_ & 0x80) != 0) != blink) add(blink ? "5" : "25");
        // Two attributes of one look need nothing sent ("\x1b[m" would reset the pen).
        if (!parameters.empty()) out += "\x1b[" + parameters + "m";
        pen_ = attribute;
    }

    void paintRow(const platform::ScreenModel& model, int row, std::string& out) {
        int column = 1;
        while (column <= COLUMNS) {
            if (correct(model, row, column)) {
                ++column;
                continue;
            }
            const platform::Cell& cell = model.cell(row, column);
            moveTo(model, row, column, out);
            if (backColourErase_ && erasable(cell) && eraseRun(model, row, column, out)) continue;
            setPen(cell.attr, out);
            out += glyphs_[cell.ch];
            show(row, column, cell);
            column_ = std::min(column + 1, COLUMNS);
            ++column;
        }
    }

    // Erases the blanks from the cursor on when that is cheaper than writing them;
    // moves `column` past them.
    bool eraseRun(const platform::ScreenModel& model, int row, int& column, std::string& out) {
        const platform::Cell blank = model.cell(row, column);
        int end = column;  // last blank of the run
        while (end < COLUMNS && model.cell(row, end + 1) == blank) ++end;
        int last = end;    // last cell of the run that needs painting
        while (correct(model, row, last)) --last;
        int next = last + 1;  // the next cell of the row to paint after the run
        while (next <= COLUMNS && correct(model, row, next)) ++next;
        // The pen is set the same way either way; only the bytes after it differ.
        const std::string erase = end == COLUMNS ? "\x1b[K" : "\x1b[" + number(last - column + 1) + "X";
        const std::size_t written = static_cast<std::size_t>(last - column + 1);
        std::size_t eraseCost = erase.size();
        std::size_t writeCost = written;
        if (next <= COLUMNS) {
            eraseCost += horizontal(model, row, column, next).size();
            writeCost += horizontal(model, row, std::min(last + 1, COLUMNS), next).size();
        }
        if (eraseCost >= writeCost) return false;
        setPen(blank.attr, out);
        out += erase;
        const int erasedTo = end == COLUMNS ? COLUMNS : last;
        for (int c = column; c <= erasedTo; ++c) show(row, c, blank);
        column = erasedTo + 1;
        return true;
    }

    void show(int row, int column, const platform::Cell& cell) {
        shown_[at(row, column)] = cell;
        known_.set(at(row, column));
    }

    // Writing over cells that already show the right glyph in the pen's attribute.
    std::string bridge(const platform::ScreenModel& model, int row, int from, int to, std::size_t limit) const {
        std::string bytes;
        for (int c = from; c < to; ++c) {
            if (!correct(model, row, c) || model.cell(row, c).attr != pen_) return "";
            bytes += glyphs_[model.cell(row, c).ch];
            if (bytes.size() >= limit) return "";
        }
        return bytes;
    }

    // The shortest way along a row from one column to another.
    std::string horizontal(const platform::ScreenModel& model, int row, int from, int to) const {
        if (from == to) return "";
        std::string best = to == 1 ? "\r" : "\x1b[" + number(to) + "G";
        auto consider = [&best](const std::string& candidate) {
            if (!candidate.empty() && candidate.size() < best.size()) best = candidate;
        };
        if (to > from) {
            consider(to - from == 1 ? "\x1b[C" : "\x1b[" + number(to - from) + "C");
            consider(bridge(model, row, from, to, best.size()));
            if (to > 1) {
                const std::string fromStart = bridge(model, row, 1, to, best.size());
                if (!fromStart.empty()) consider("\r" + fromStart);
            }
        } else {
            if (from - to <= 8) consider(std::string(static_cast<std::size_t>(from - to), '\b'));
            consider("\x1b[" + number(from - to) + "D");
        }
        return best;
    }

    void moveTo(const platform::ScreenModel& model, int row, int column, std::string& out) {
        if (row_ == row && column_ == column) return;
        std::string best = "\x1b[" + number(row) + (column == 1 ? "" : ";" + number(column)) + "H";
        if (row == 1 && column == 1) best = "\x1b[H";
        if (row_ > 0) {
            const std::string vertical = verticalMove(row_, row);
            for (const std::string& candidate :
                 {vertical + horizontal(model, row, column_, column), vertical + "\r" + horizontal(model, row, 1, column)})
                if (candidate.size() < best.size()) best = candidate;
        }
        out += best;
        row_ = row;
        column_ = column;
    }

    // The shortest way up or down a column.
    static std::string verticalMove(int from, int to) {
        if (from == to) return "";
        if (to > from && to - from <= 4) return std::string(static_cast<std::size_t>(to - from), '\n');
        const std::string relative = "\x1b[" + number(to > from ? to - from : from - to) + (to > from ? "B" : "A");
        const std::string absolute = "\x1b[" + number(to) + "d";
        return relative.size() <= absolute.size() ? relative : absolute;
    }

    void paintCursor(const platform::ScreenModel& model, std::string& out) {
        const platform::Cursor& cursor = model.cursor();
        if (!cursor.visible) {
            if (cursorLook_ != 0) out += "\x1b[?25l";
            cursorLook_ = 0;
            return;
        }
        moveTo(model, cursor.row, cursor.column, out);
        if (cursorLook_ != 1) out += "\x1b[?25h";
        cursorLook_ = 1;
        // A cursor of at least half the cell's eight scan lines is a block.
        const bool block = cursor.firstLine > cursor.lastLine || 2 * (cursor.lastLine - cursor.firstLine + 1) >= 8;
        const int shape = block ? 1 : 3;
        if (shape != cursorShape_) out += "\x1b[" + number(shape) + " q";
        cursorShape_ = shape;
    }

    bool backColourErase_;
    std::array<std::string, 256> glyphs_;
    std::array<platform::CellStyle, 256> styles_;
    bool cleared_ = false;
    std::array<platform::Cell, platform::SCREEN_ROWS * COLUMNS> shown_{};
    std::bitset<platform::SCREEN_ROWS * COLUMNS> known_;
    int pen_ = -1;      // the attribute the terminal writes with; -1 unknown
    int row_ = 0;       // where the terminal's cursor stands; 0 unknown
    int column_ = 0;
    int cursorLook_ = -1;  // 0 hidden, 1 visible, -1 unknown
    int cursorShape_ = -1;
};

}  // namespace bench
