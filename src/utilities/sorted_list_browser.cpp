// The sorted-list browser: the window and keys of the paged list browser over the
// sort table, with its own colours, legend and messages, and no output dialog after it.
#include "utilities/sorted_list_browser.h"

#include <string>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace utilities {

namespace {

constexpr long PAGE_STEP = 17;
constexpr long PAGE_ROWS = 18;
constexpr int FIRST_ROW = 3;
constexpr int MESSAGE_ROW = 23;

constexpr int SCAN_HOME = 71;
constexpr int SCAN_UP = 72;
constexpr int SCAN_PGUP = 73;
constexpr int SCAN_END = 79;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PGDN = 81;
constexpr int SCAN_ALT_D = 32;

const char* const TITLE = " LIST of the sorted vocabulary ";
const char* const COLUMN_HEAD = "Vocable Language 1             Vocable Language 2             Vocable (Status)";
const char* const KEY_LEGEND = " ***** PGUP *** PGDOWN *** HOME *** END *** UP/DOWN ***** [Quit = SPACE] **** ";
const char* const PGDN_END = " ****************************** End of Listing ****************************** ";
const char* const PGUP_TOP = " ****************************** Beginning of List *************************** ";
const char* const HOME_TOP = " ***************************** Beginning of List **************************** ";
const char* const END_END = " **************************** End of Listing ******************************** ";
const char* const UP_TOP = " **************************** Beginning of List ***************************** ";
const char* const DOWN_END = " ***************************** End of Listing ******************************* ";

// The shown part of the table: entries top to bottom.
struct Window {
    long top = 1;
    long bottom = PAGE_ROWS;
};

void drawScreen() {
    platform::setColours(platform::screen().foreground(), ui::black);
    platform::clearScreen();
    if (ui::brown == 7)
        ui::fillRows(ui::white, ui::black);
    else
        ui::fillRows(ui::bright + ui::brown, ui::red);
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(1, 25, TITLE);
    ui::writeAt(2, 2, COLUMN_HEAD);
}

void drawEntry(int row, long recordNumber) {
    data::readRecord(recordNumber);
    ui::writeAt(row, 2, data::paddedField(data::record.vocable1));
    ui::writeAt(row, 33, data::paddedField(data::record.vocable2));
    ui::writeAt(row, 64, " Nr.");
    platform::writeInteger(recordNumber);
    platform::writeText("     ");
    ui::writeAt(row, 75, "(");
    platform::writeInteger(data::record.status);
    platform::writeText(")");
}

void drawWindow(const SortTable& table, const Window& window) {
    platform::setColours(ui::bright + ui::green, ui::black);
    for (long i = window.top; i <= window.bottom; ++i)
        drawEntry(FIRST_ROW + static_cast<int>(i - window.top), table[static_cast<std::size_t>(i)].recordNumber);
}

void showMessage(const char* text, int foreground, int background) {
    platform::setColours(foreground, background);
    ui::writeAt(MESSAGE_ROW, 2, text);
}

void pageDown(Window& window, long n) {
    window.top += PAGE_STEP;
    window.bottom += PAGE_STEP;
    if (window.bottom >= n) {
        window.bottom = n;
        window.top = n - PAGE_STEP;
        showMessage(PGDN_END, ui::white, ui::blue);
    }
}

void pageUp(Window& window, long n) {
    window.top -= PAGE_STEP;
    window.bottom -= PAGE_STEP;
    if (window.top <= 1) {
        window = Window{};
        showMessage(PGUP_TOP, ui::blue, ui::white);
        if (n < window.bottom) {
            window.bottom = n;
            window.top = n - PAGE_STEP;
        }
    }
}

void home(Window& window, long n) {
    window = Window{};
    if (n < window.bottom) window.bottom = n;
    showMessage(HOME_TOP, ui::magenta, ui::green);
}

void end(Window& window, long n) {
    window.top = n - PAGE_STEP;
    window.bottom = n;
    showMessage(END_END, ui::bright + ui::brown, ui::red);
}

void lineUp(Window& window) {
    if (window.top > 1) {
        --window.top;
        --window.bottom;
    }
    if (window.top == 1) showMessage(UP_TOP, ui::bright + ui::cyan, ui::magenta);
}

void lineDown(Window& window, long n) {
    if (window.bottom + 1 <= n) {
        ++window.top;
        ++window.bottom;
    }
    if (window.bottom == n) showMessage(DOWN_END, ui::magenta, ui::cyan);
}

// Acts on an extended key; true when it ends the browser.
bool actOnExtendedKey(int scanCode, Window& window, long n) {
    switch (scanCode) {
        case SCAN_PGDN: pageDown(window, n); break;
        case SCAN_PGUP: pageUp(window, n); break;
        case SCAN_HOME: home(window, n); break;
        case SCAN_END: end(window, n); break;
        case SCAN_UP: lineUp(window); break;
        case SCAN_DOWN: lineDown(window, n); break;
        case SCAN_ALT_D:
            ui::soundUp();
            ui::soundDown();
            ui::soundUp();
            return true;
        default: ui::soundDown(); break;
    }
    return false;
}

// Acts on one key; true when it ends the browser.
bool actOnKey(const std::string& key, Window& window, long n) {
    if (key.size() == 1) {
        if (key[0] != ' ' && key[0] != 27) return false;
        ui::warningSound();
        return true;
    }
    platform::setColours(platform::screen().foreground(), ui::red);
    ui::clearInside(MESSAGE_ROW);
    return actOnExtendedKey(static_cast<unsigned char>(key[1]), window, n);
}

}  // namespace

void browseSortedList(const SortTable& table, long n) {
    drawScreen();
    Window window;
    for (;;) {
        if (n < window.bottom) window.bottom = n;
        if (window.top < 1) window.top = 1;
        drawWindow(table, window);
        platform::showCursor(false);
        platform::setColours(ui::black, ui::white);
        ui::writeAt(22, 2, KEY_LEGEND);
        if (actOnKey(ui::pollForKey(), window, n)) return;
    }
}

}  // namespace utilities
