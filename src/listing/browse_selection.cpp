// The paged list browser: a window of 18 listed vocables, read again from the data
// file on every pass, moved by PgUp, PgDn, Home, End, Up and Down until Space (or an
// untrapped Esc, or Alt+D) ends it; then the output dialog.
#include "listing/browse_selection.h"

#include <string>

#include "data/vocable_record.h"
#include "listing/output_selection.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

constexpr int PAGE_STEP = 17;
constexpr int PAGE_ROWS = 18;
constexpr int FIRST_ROW = 3;

constexpr int SCAN_PGDN = 81;
constexpr int SCAN_PGUP = 73;
constexpr int SCAN_HOME = 71;
constexpr int SCAN_END = 79;
constexpr int SCAN_UP = 72;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_ALT_D = 32;

const char* const HEADING = "Vocable Language 1             Vocable Language 2             Vocable (Status)";
const char* const KEY_LEGEND =
    " PGUP ******* PGDOWN **** HOME **** END **** UP/DOWN **** (SPACE = Quit) **** ";
const char* const LISTING_DONE =
    " *********  Listing done !  ***********  Continue with any key !  *********** ";

// A row-23 message: a blank, asterisks, the words, asterisks, a blank.
std::string starMessage(int before, const char* words, int after) {
    return " " + std::string(before, '*') + words + std::string(after, '*') + " ";
}

const std::string END_OF_LISTING = starMessage(27, " End of listing ", 33);
const std::string TOP_OF_LIST_PAGED = starMessage(33, " Top of List ", 30);
const std::string TOP_OF_LIST = starMessage(31, " Top of List ", 32);
const std::string END_OF_LIST_JUMPED = starMessage(32, " End of List ", 31);
const std::string END_OF_LIST = starMessage(31, " End of List ", 32);

// Entries top .. bottom of the list are in view.
struct Window {
    int top = 1;
    int bottom = PAGE_STEP + 1;
};

std::string numberForm(long value) { return platform::integerText(value) + " "; }

void showMessage(const std::string& text, int foreground, int background) {
    platform::setColours(foreground, background);
    ui::writeAt(23, 2, text);
}

void drawScreen(const SelectionList& list) {
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    ui::fillRows(ui::black, ui::white);
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(1, 24, " LIST of the" + numberForm(list.n) + "selected VOCABLES ");
    ui::writeAt(2, 2, HEADING);
}

void drawEntry(int row, long recordNumber) {
    data::readRecord(recordNumber);
    ui::writeAt(row, 2, data::paddedField(data::record.vocable1));
    ui::writeAt(row, 33, data::paddedField(data::record.vocable2));
    ui::writeAt(row, 64, " Nr." + numberForm(recordNumber) + "     ");
    ui::writeAt(row, 75, "(" + numberForm(data::record.status) + ")");
}

// Clamps the window to the list and draws its entries, read afresh from the file.
void drawWindow(const SelectionList& list, Window& window) {
    if (list.n < window.bottom) window.bottom = list.n;
    if (window.top < 1) window.top = 1;
    platform::setColours(ui::bright + ui::white, ui::blue);
    for (int i = window.top; i <= window.bottom; ++i) drawEntry(FIRST_ROW + i - window.top, list.at(i));
}

void pageDown(Window& window, int n) {
    window.top += PAGE_STEP;
    window.bottom += PAGE_STEP;
    if (window.top < n - PAGE_STEP) return;
    window.top = n - PAGE_STEP;
    window.bottom = n;
    showMessage(END_OF_LISTING, ui::red == 7 ? ui::black : ui::red, ui::white);
}

void pageUp(Window& window) {
    window.top -= PAGE_STEP;
    window.bottom -= PAGE_STEP;
    if (window.top >= 1) return;
    window.top = 1;
    window.bottom = PAGE_ROWS;
    showMessage(TOP_OF_LIST_PAGED, ui::white, ui::red == 7 ? ui::black : ui::red);
}

void lineUp(Window& window) {
    if (window.top > 1) {
        --window.top;
        --window.bottom;
    }
    if (window.top == 1) showMessage(TOP_OF_LIST, ui::bright + ui::magenta, ui::black);
}

void lineDown(Window& window, int n) {
    if (window.bottom + 1 <= n) {
        ++window.top;
        ++window.bottom;
    }
    if (window.bottom == n) showMessage(END_OF_LIST, ui::blue, ui::white);
}

// Acts on an extended key; true when it ends the browser.
bool actOnExtendedKey(int scanCode, Window& window, int n) {
    platform::setColours(platform::screen().foreground(), ui::white);
    ui::clearInside(23);
    switch (scanCode) {
        case SCAN_PGDN: pageDown(window, n); break;
        case SCAN_PGUP: pageUp(window); break;
        case SCAN_HOME:
            window = Window{};
            showMessage(TOP_OF_LIST, ui::bright + ui::white, ui::green);
            break;
        case SCAN_END:
            window = Window{n - PAGE_STEP, n};
            showMessage(END_OF_LIST_JUMPED, ui::bright + ui::green, ui::black);
            break;
        case SCAN_UP: lineUp(window); break;
        case SCAN_DOWN: lineDown(window, n); break;
        case SCAN_ALT_D:
            ui::soundDown();
            ui::soundUp();
            ui::soundDown();
            return true;
        default: ui::soundDown(); break;
    }
    return false;
}

// One key of a pass; true when it ends the browser.
bool actOnKey(const std::string& key, Window& window, int n) {
    if (key.size() == 2 && key[0] == '\0') return actOnExtendedKey(static_cast<unsigned char>(key[1]), window, n);
    if (key != " " && key != "\x1b") return false;
    ui::warningSound();
    return true;
}

}  // namespace

void browseSelection(const SelectionList& list) {
    drawScreen(list);
    Window window;
    bool quit = false;
    while (!quit) {
        drawWindow(list, window);
        platform::setColours(ui::bright + ui::brown, ui::black);
        platform::showCursor(false);
        ui::writeAt(22, 2, KEY_LEGEND);
        quit = actOnKey(ui::pollForKey(), window, list.n);
    }
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::writeAt(22, 2, LISTING_DONE);
    ui::waitAnyKey();
    outputSelection(list);
}

}  // namespace listing
