// The painter keeps a copy of what the terminal shows and sends the difference,
// choosing among the ways to say it the one with the fewest bytes.
#include "platform/terminal/screen_painter.h"

#include "platform/code_page.h"

namespace platform {

namespace {

// Scan lines of a character cell: a cursor of at least half of it is a block.
constexpr int COLOUR_CELL_LINES = 8;
constexpr int MONOCHROME_CELL_LINES = 13;
// Line feeds worth trying before a cursor address is surely shorter.
constexpr int MOST_LINE_FEEDS = 3;
// Backspaces worth trying before a carriage return is surely shorter.
constexpr int MOST_BACKSPACES = 3;
// A rewrite as a move stops at this length: a cursor address is never longer.
constexpr std::size_t LONGEST_REWRITE = 10;
// What a cursor address after an erase costs, where the terminal cannot move right.
constexpr std::size_t ADDRESS_BYTES = 8;
constexpr std::uint8_t BLACK = 0x00;
// A clear and everything is worth working out once this share of the cells changed.
constexpr int AFRESH_SHARE = 4;

const std::array<std::string, 256>& glyphBytes() {
    static const std::array<std::string, 256> glyphs = [] {
        std::array<std::string, 256> table;
        for (int code = 0; code < 256; ++code)
            appendUtf8(table[static_cast<std::size_t>(code)], glyphOf(static_cast<std::uint8_t>(code)));
        return table;
    }();
    return glyphs;
}

std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + (column - 1));
}

bool isBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// The bytes that change the terminal's look from one attribute to another: the
// parts that differ, or the whole look where a flag has to go, whichever is shorter.
std::string lookChange(const AttributeLook& now, const AttributeLook& next) {
    const bool dropsFlag = (!now.bold.empty() && next.bold.empty()) || (!now.blink.empty() && next.blink.empty()) ||
                           (!now.reverse.empty() && next.reverse.empty());
    if (dropsFlag) return next.whole;
    std::string change;
    if (now.bold.empty()) change += next.bold;
    if (now.blink.empty()) change += next.blink;
    if (now.reverse.empty()) change += next.reverse;
    if (now.foreground != next.foreground) change += next.foreground;
    if (now.background != next.background) change += next.background;
    change = mergeSgr(change);
    return change.size() < next.whole.size() ? change : next.whole;
}

void keepShorter(std::string& best, const std::optional<std::string>& candidate) {
    if (candidate && candidate->size() < best.size()) best = *candidate;
}

}  // namespace

ScreenPainter::ScreenPainter(const TerminalProfile& profile) : profile_(profile) {}

void ScreenPainter::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    rowOffset_ = rows > SCREEN_ROWS ? (rows - SCREEN_ROWS) / 2 : 0;
    columnOffset_ = columns > SCREEN_COLUMNS ? (columns - SCREEN_COLUMNS) / 2 : 0;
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
    if (!repaintAll_) return paintChangesOrAfresh(model);
    repaintAll_ = false;
    startAfresh(model, out);
    paintScreen(model, out);
    return out;
}

std::string ScreenPainter::paintChangesOrAfresh(const ScreenModel& model) {
    // A clear leaves the cursor's look alone: painting afresh starts from it too.
    const CursorLook cursorLook = cursorLook_;
    const int cursorShape = cursorShape_;
    std::string changes;
    const int changedCells = paintScreen(model, changes);
    if (AFRESH_SHARE * changedCells < visibleRows() * SCREEN_COLUMNS || changes.size() <= leastAfresh(model))
        return changes;
    const Snapshot changed = snapshot();
    cursorLook_ = cursorLook;
    cursorShape_ = cursorShape;
    std::string afresh;
    startAfresh(model, afresh);
    paintScreen(model, afresh, changes.size());
    if (afresh.size() < changes.size()) return afresh;
    restore(changed);
    return changes;
}

int ScreenPainter::paintScreen(const ScreenModel& model, std::string& out, std::size_t enough) {
    int changedCells = 0;
    for (int row = 1; row <= visibleRows(); ++row) {
        if (out.size() >= enough) return changedCells;
        changedCells += paintRow(model, row, out);
    }
    paintCursor(model, out);
    return changedCells;
}

std::size_t ScreenPainter::leastAfresh(const ScreenModel& model) const {
    // A clear in colour leaves blanks that a few bytes may erase in runs; every
    // other cell takes its glyph, and one in no colour a blank around the screen too.
    const bool inColour = !profile_.clearInLook.empty();
    std::size_t bytes = inColour ? profile_.clearInLook.size() : profile_.clearScreen.size();
    const int outside = rows_ * columns_ - visibleRows() * SCREEN_COLUMNS;
    if (!inColour && outside > 0) bytes += static_cast<std::size_t>(outside - 1);
    for (int row = 1; row <= visibleRows(); ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = model.cell(row, column);
            if (!(inColour && isBlank(cell)) && !unsafeCell(row, column)) bytes += glyphBytes()[cell.ch].size();
        }
    }
    return bytes;
}

ScreenPainter::Snapshot ScreenPainter::snapshot() const {
    return {shown_, known_, cursorRow_, cursorColumn_, attribute_, cursorLook_, cursorShape_};
}

void ScreenPainter::restore(const Snapshot& snapshot) {
    shown_ = snapshot.shown;
    known_ = snapshot.known;
    cursorRow_ = snapshot.cursorRow;
    cursorColumn_ = snapshot.cursorColumn;
    attribute_ = snapshot.attribute;
    cursorLook_ = snapshot.cursorLook;
    cursorShape_ = snapshot.cursorShape;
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

void ScreenPainter::startAfresh(const ScreenModel& model, std::string& out) {
    known_.reset();
    cursorRow_ = cursorColumn_ = 1;
    const int base = clearingAttribute(model);
    if (base < 0) {
        out += profile_.clearScreen;
        attribute_ = -1;
        paintOutside(out);
        return;
    }
    // The clear leaves every cell a blank in the look set, which paints the most.
    out += profile_.looks[static_cast<std::size_t>(base)].whole + profile_.clearInLook;
    attribute_ = base;
    const Cell blank{' ', static_cast<std::uint8_t>(base)};
    for (int row = 1; row <= visibleRows(); ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            shown_[cellIndex(row, column)] = blank;
            known_.set(cellIndex(row, column));
        }
    }
}

int ScreenPainter::clearingAttribute(const ScreenModel& model) const {
    if (profile_.clearInLook.empty()) return -1;
    const bool outside = rows_ > SCREEN_ROWS || columns_ > SCREEN_COLUMNS;
    std::array<int, 256> blanks{};
    for (int row = 1; row <= visibleRows(); ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = model.cell(row, column);
            if (isBlank(cell) && erasable(cell.attr) && (!outside || cell.background() == 0)) ++blanks[cell.attr];
        }
    }
    int best = outside ? BLACK : -1;
    for (int attribute = 0; attribute < 256; ++attribute)
        if (blanks[static_cast<std::size_t>(attribute)] > (best < 0 ? 0 : blanks[static_cast<std::size_t>(best)]))
            best = attribute;
    return best;
}

void ScreenPainter::paintOutside(std::string& out) {
    if (rows_ <= SCREEN_ROWS && columns_ <= SCREEN_COLUMNS) return;
    setLook(BLACK, out);
    const auto blanks = [&](int row, int from, int to) {
        if (row == rows_ && to == columns_ && !profile_.lastCellSafe) --to;
        if (from > to) return;
        out += profile_.moveTo(row, from) + std::string(static_cast<std::size_t>(to - from + 1), ' ');
    };
    for (int row = 1; row <= rows_; ++row) {
        if (row <= rowOffset_ || row > rowOffset_ + visibleRows()) {
            blanks(row, 1, columns_);
            continue;
        }
        blanks(row, 1, columnOffset_);
        blanks(row, columnOffset_ + SCREEN_COLUMNS + 1, columns_);
    }
    cursorRow_ = cursorColumn_ = 0;
}

int ScreenPainter::paintRow(const ScreenModel& model, int row, std::string& out) {
    int lastChange = 0;
    int changes = 0;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
        if (!changed(model, row, column)) continue;
        lastChange = column;
        ++changes;
    }
    int eraseFrom = 1;  // the first column where an erase may pay
    for (int column = 1; column <= lastChange;) {
        if (!changed(model, row, column) || unsafeCell(row, column)) {
            ++column;
            continue;
        }
        const int erased = column >= eraseFrom ? eraseBlanks(model, row, column, lastChange, eraseFrom, out) : 0;
        if (erased > 0) {
            column += erased;
            continue;
        }
        moveTo(row, column, model, out);
        paintCell(row, column, model.cell(row, column), out);
        ++column;
    }
    return changes;
}

int ScreenPainter::eraseBlanks(const ScreenModel& model, int row, int column, int lastChange, int& eraseFrom,
                               std::string& out) {
    const Cell& blank = model.cell(row, column);
    if (!canErase() || !isBlank(blank) || !erasable(blank.attr)) return 0;
    BlankRun run{column, column, column};
    while (run.end < SCREEN_COLUMNS && model.cell(row, run.end + 1) == blank)
        if (changed(model, row, ++run.end)) run.lastChanged = run.end;
    // Where erasing from the run's start does not pay, it may from further in.
    eraseFrom = run.end + 1;
    for (int start = column; start <= run.lastChanged; ++start) {
        const std::string erase = erasure(run, start, lastChange > run.end);
        if (erase.empty()) continue;
        if (start > column) {
            eraseFrom = start;
            return 0;
        }
        moveTo(row, column, model, out);
        setLook(blank.attr, out);
        out += erase;
        const int done = erase == profile_.clearToLineEnd ? SCREEN_COLUMNS : run.lastChanged;
        for (int at = column; at <= done; ++at) {
            shown_[cellIndex(row, at)] = blank;
            known_.set(cellIndex(row, at));
        }
        return done - column + 1;
    }
    return 0;
}

std::string ScreenPainter::erasure(const BlankRun& run, int start, bool laterChanges) const {
    const int length = run.lastChanged - start + 1;
    const bool toRightEdge = run.end == SCREEN_COLUMNS && columnOffset_ + SCREEN_COLUMNS == columns_;
    std::string erase;
    if (toRightEdge && !profile_.clearToLineEnd.empty()) erase = profile_.clearToLineEnd;
    else if (profile_.eraseCharacters) erase = profile_.eraseCharacters(length);
    // An erase leaves the cursor at its start; writing the blanks moves it on.
    std::size_t cost = erase.size();
    if (laterChanges) cost += profile_.moveRight ? profile_.moveRight(length).size() : ADDRESS_BYTES;
    return cost < static_cast<std::size_t>(length) ? erase : std::string();
}

void ScreenPainter::paintCell(int row, int column, const Cell& cell, std::string& out) {
    setLook(cell.attr, out);
    out += glyphBytes()[cell.ch];
    shown_[cellIndex(row, column)] = cell;
    known_.set(cellIndex(row, column));
    // After the terminal's last column its cursor stands where its wrapping puts it.
    const int terminalColumn = column + columnOffset_;
    if (terminalColumn < columns_) {
        cursorColumn_ = terminalColumn + 1;
        return;
    }
    cursorColumn_ = 0;
    if (!profile_.wrapKeepsRow) cursorRow_ = 0;
}

void ScreenPainter::setLook(int attribute, std::string& out) {
    if (attribute_ == attribute) return;
    const AttributeLook& next = profile_.looks[static_cast<std::size_t>(attribute)];
    if (attribute_ < 0) {
        out += next.whole;
    } else {
        const auto key = static_cast<std::uint16_t>(attribute_ << 8 | attribute);
        auto [change, isNew] = lookChanges_.try_emplace(key);
        if (isNew) change->second = lookChange(profile_.looks[static_cast<std::size_t>(attribute_)], next);
        out += change->second;
    }
    attribute_ = attribute;
}

void ScreenPainter::moveTo(int row, int column, const ScreenModel& model, std::string& out) {
    const int targetRow = row + rowOffset_;
    const int targetColumn = column + columnOffset_;
    if (cursorRow_ == targetRow && cursorColumn_ == targetColumn) return;
    std::string best = profile_.moveTo(targetRow, targetColumn);
    const int down = targetRow - cursorRow_;
    if (cursorRow_ > 0 && down >= 0 && down <= MOST_LINE_FEEDS) {
        // Line feeds keep the column; a carriage return goes to the first.
        const std::string feeds(static_cast<std::size_t>(down), '\n');
        const auto after = [&](const std::string& prefix, const std::optional<std::string>& move) {
            return move ? std::optional<std::string>(prefix + *move) : std::nullopt;
        };
        if (cursorColumn_ > 0) keepShorter(best, after(feeds, horizontalMove(targetRow, cursorColumn_, targetColumn, model)));
        keepShorter(best, after(feeds + "\r", horizontalMove(targetRow, 1, targetColumn, model)));
        if (profile_.moveToColumn) keepShorter(best, feeds + profile_.moveToColumn(targetColumn));
    }
    out += best;
    cursorRow_ = targetRow;
    cursorColumn_ = targetColumn;
}

std::optional<std::string> ScreenPainter::horizontalMove(int row, int from, int to, const ScreenModel& model) const {
    if (from == to) return std::string();
    if (from > to) {
        if (from - to > MOST_BACKSPACES) return std::nullopt;
        return std::string(static_cast<std::size_t>(from - to), '\b');
    }
    std::optional<std::string> best = rewriteShown(row, from, to, model);
    if (profile_.moveRight) {
        std::string right = profile_.moveRight(to - from);
        if (!best || right.size() < best->size()) best = std::move(right);
    }
    return best;
}

std::optional<std::string> ScreenPainter::rewriteShown(int row, int from, int to, const ScreenModel& model) const {
    const int modelRow = row - rowOffset_;
    std::string glyphs;
    for (int at = from; at < to; ++at) {
        const int column = at - columnOffset_;
        if (column < 1 || column > SCREEN_COLUMNS) return std::nullopt;
        const Cell& cell = model.cell(modelRow, column);
        if (changed(model, modelRow, column) || cell.attr != attribute_) return std::nullopt;
        glyphs += glyphBytes()[cell.ch];
        if (glyphs.size() > LONGEST_REWRITE) return std::nullopt;
    }
    return glyphs;
}

void ScreenPainter::paintCursor(const ScreenModel& model, std::string& out) {
    const Cursor& cursor = model.cursor();
    if (!cursor.visible || cursor.row > visibleRows()) {
        if (cursorLook_ != CursorLook::HIDDEN) out += profile_.hideCursor;
        cursorLook_ = CursorLook::HIDDEN;
        return;
    }
    moveTo(cursor.row, cursor.column, model, out);
    if (cursorLook_ != CursorLook::VISIBLE) {
        out += profile_.showCursor;
        cursorLook_ = CursorLook::VISIBLE;
        cursorShape_ = -1;  // showing the cursor may reset its shape (the Linux console)
    }
    const int shape = isBlockShape(cursor) ? 0 : 1;
    if (shape != cursorShape_) out += shape == 0 ? profile_.blockCursor : profile_.underlineCursor;
    cursorShape_ = shape;
}

bool ScreenPainter::changed(const ScreenModel& model, int row, int column) const {
    const std::size_t index = cellIndex(row, column);
    return !known_[index] || shown_[index] != model.cell(row, column);
}

bool ScreenPainter::canErase() const { return !profile_.clearToLineEnd.empty() || bool(profile_.eraseCharacters); }

bool ScreenPainter::erasable(int attribute) const {
    // An erase gives a cell the look's colours; a terminal may leave out its flags.
    // Bold shows nothing on a blank; blink may (some consoles show it as a bright
    // background), and reverse changes the colours.
    const AttributeLook& look = profile_.looks[static_cast<std::size_t>(attribute)];
    return look.blink.empty() && look.reverse.empty();
}

bool ScreenPainter::unsafeCell(int row, int column) const {
    return !profile_.lastCellSafe && row + rowOffset_ == rows_ && column + columnOffset_ == columns_;
}

bool ScreenPainter::isBlockShape(const Cursor& cursor) const {
    const int cellLines = profile_.depth == ColourDepth::NONE ? MONOCHROME_CELL_LINES : COLOUR_CELL_LINES;
    if (cursor.firstLine > cursor.lastLine) return true;  // a split cursor covers the cell
    return 2 * (cursor.lastLine - cursor.firstLine + 1) >= cellLines;
}

}  // namespace platform
