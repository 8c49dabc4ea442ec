// Writing rules of the text screen: pending wrap at column 80, no scroll when the
// cell at row 24, column 80 is written, a line end on row 24 scrolls rows 1-24.
#include "platform/screen_model.h"

#include <algorithm>

namespace platform {

std::uint8_t makeAttribute(int foreground, int background) {
    const int blink = (foreground & 0x10) ? 0x80 : 0;
    return static_cast<std::uint8_t>(blink | ((background & 0x07) << 4) | (foreground & 0x0F));
}

ScreenModel::ScreenModel() { clear(); }

void ScreenModel::setColours(int foreground, int background) {
    foreground_ = foreground & 0x1F;
    background_ = background & 0x07;
}

void ScreenModel::clear() {
    const Cell blank{' ', makeAttribute(foreground_, background_)};
    cells_.fill(blank);
    cursor_.row = 1;
    cursor_.column = 1;
    cursor_.pendingWrap = false;
    ++version_;
}

void ScreenModel::locate(int row, int column) {
    if (row > 0) cursor_.row = std::clamp(row, 1, SCREEN_ROWS);
    if (column > 0) cursor_.column = std::clamp(column, 1, SCREEN_COLUMNS);
    cursor_.pendingWrap = false;
    ++version_;
}

void ScreenModel::setCursorVisible(bool visible) {
    if (cursor_.visible == visible) return;
    cursor_.visible = visible;
    ++version_;
}

void ScreenModel::setCursorShape(int firstLine, int lastLine) {
    cursor_.firstLine = firstLine;
    cursor_.lastLine = lastLine;
    ++version_;
}

// The text goes on in runs, each as far as the cursor's row takes it; the cursor
// is kept apart from the cells while a run is written, so that no cell write makes
// the next one wait for it.
void ScreenModel::write(std::string_view text) {
    const std::uint8_t attr = makeAttribute(foreground_, background_);
    while (!text.empty()) {
        if (cursor_.pendingWrap) {
            cursor_.pendingWrap = false;
            moveToNextRow();
        }
        const int column = cursor_.column;
        const std::size_t run = std::min<std::size_t>(text.size(), static_cast<std::size_t>(SCREEN_COLUMNS - column + 1));
        Cell* cell = &cells_[index(cursor_.row, column)];
        for (std::size_t i = 0; i < run; ++i) cell[i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
        text.remove_prefix(run);
        // Text that ends in column 80 leaves the cursor there until the next character.
        const int end = column + static_cast<int>(run);
        cursor_.pendingWrap = end > SCREEN_COLUMNS;
        cursor_.column = std::min(end, SCREEN_COLUMNS);
    }
    ++version_;
}

void ScreenModel::endLine() {
    cursor_.pendingWrap = false;
    moveToNextRow();
    ++version_;
}

void ScreenModel::moveToNextRow() {
    cursor_.column = 1;
    if (cursor_.row < SCROLL_BOTTOM)
        ++cursor_.row;
    else if (cursor_.row == SCROLL_BOTTOM)
        scrollUp();
    // Row 25 lies outside the scrolling area: the cursor stays on it.
}

void ScreenModel::scrollUp() {
    const auto rowStart = [this](int row) { return cells_.begin() + index(row, 1); };
    std::copy(rowStart(2), rowStart(SCROLL_BOTTOM + 1), rowStart(1));
    const Cell blank{' ', makeAttribute(foreground_, background_)};
    std::fill(rowStart(SCROLL_BOTTOM), rowStart(SCROLL_BOTTOM + 1), blank);
}

std::string ScreenModel::rowText(int row) const {
    std::string text(SCREEN_COLUMNS, ' ');
    for (int column = 1; column <= SCREEN_COLUMNS; ++column)
        text[column - 1] = static_cast<char>(cell(row, column).ch);
    return text;
}

}  // namespace platform
