// The paged window of the list browsers: the screen, the entries of the window read
// afresh on every pass, and the keys that move it, with each browser's texts,
// colours and end rules taken from its look.
#include "listing/paged_browser.h"

#include <string>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

constexpr long PAGE_STEP = 17;
constexpr long PAGE_ROWS = 18;
constexpr int FIRST_ROW = 3;
constexpr int MESSAGE_ROW = 23;

constexpr int SCAN_PGDN = 81;
constexpr int SCAN_PGUP = 73;
constexpr int SCAN_HOME = 71;
constexpr int SCAN_END = 79;
constexpr int SCAN_UP = 72;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_ALT_D = 32;

const char* const HEADING = "Vocable Language 1             Vocable Language 2             Vocable (Status)";

// Entries top .. bottom of the list are in view.
struct Window {
    long top = 1;
    long bottom = PAGE_ROWS;
};

// One browser at work: its look as the colour scheme makes it now, the list's
// length and the window.
struct Browser {
    BrowserLook look;
    long n;
    Window window;
};

std::string numberForm(long value) { return platform::integerText(value) + " "; }

void showMessage(const BrowserMessage& message) {
    platform::setColours(message.foreground, message.background);
    ui::writeAt(MESSAGE_ROW, 2, message.text);
}

void drawScreen(const BrowserLook& look) {
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    ui::fillRows(look.fillForeground, look.fillBackground);
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(1, look.titleColumn, look.title);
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
void drawWindow(Browser& browser, const std::function<long(long)>& recordNumberOf) {
    Window& window = browser.window;
    if (browser.n < window.bottom) window.bottom = browser.n;
    if (window.top < 1) window.top = 1;
    platform::setColours(browser.look.entryForeground, browser.look.entryBackground);
    for (long i = window.top; i <= window.bottom; ++i)
        drawEntry(FIRST_ROW + static_cast<int>(i - window.top), recordNumberOf(i));
}

// The window back at the top of the list, ending at n at once where the look says so.
void toTop(Browser& browser) {
    browser.window = Window{};
    if (browser.look.topFitsShortList && browser.n < browser.window.bottom) browser.window.bottom = browser.n;
}

void pageDown(Browser& browser) {
    Window& window = browser.window;
    window.top += PAGE_STEP;
    window.bottom += PAGE_STEP;
    const bool atEnd = browser.look.pageDownEndsWhenBottomReachesN ? window.bottom >= browser.n
                                                                   : window.top >= browser.n - PAGE_STEP;
    if (!atEnd) return;
    window = Window{browser.n - PAGE_STEP, browser.n};
    showMessage(browser.look.pageDownAtEnd);
}

void pageUp(Browser& browser) {
    Window& window = browser.window;
    window.top -= PAGE_STEP;
    window.bottom -= PAGE_STEP;
    const bool atTop = browser.look.pageUpTopIncludesEntryOne ? window.top <= 1 : window.top < 1;
    if (!atTop) return;
    browser.window = Window{};
    showMessage(browser.look.pageUpAtTop);
    // A short list then ends at n with a top of n - 17 or less, which the next pass raises.
    if (browser.look.topFitsShortList && browser.n < browser.window.bottom)
        browser.window = Window{browser.n - PAGE_STEP, browser.n};
}

void lineUp(Browser& browser) {
    Window& window = browser.window;
    if (window.top > 1) {
        --window.top;
        --window.bottom;
    }
    if (window.top == 1) showMessage(browser.look.upAtTop);
}

void lineDown(Browser& browser) {
    Window& window = browser.window;
    if (window.bottom + 1 <= browser.n) {
        ++window.top;
        ++window.bottom;
    }
    if (window.bottom == browser.n) showMessage(browser.look.downAtEnd);
}

// Acts on an extended key; true when it ends the browser.
bool actOnExtendedKey(int scanCode, Browser& browser) {
    platform::setColours(platform::screen().foreground(), browser.look.messageRowBackground);
    ui::clearInside(MESSAGE_ROW);
    switch (scanCode) {
        case SCAN_PGDN: pageDown(browser); break;
        case SCAN_PGUP: pageUp(browser); break;
        case SCAN_HOME:
            toTop(browser);
            showMessage(browser.look.home);
            break;
        case SCAN_END:
            browser.window = Window{browser.n - PAGE_STEP, browser.n};
            showMessage(browser.look.end);
            break;
        case SCAN_UP: lineUp(browser); break;
        case SCAN_DOWN: lineDown(browser); break;
        case SCAN_ALT_D:
            for (void (*sweep)() : browser.look.altDSweeps) sweep();
            return true;
        default: ui::soundDown(); break;
    }
    return false;
}

// One key of a pass; true when it ends the browser.
bool actOnKey(const std::string& key, Browser& browser) {
    if (key.size() == 2 && key[0] == '\0') return actOnExtendedKey(static_cast<unsigned char>(key[1]), browser);
    if (key != " " && key != "\x1b") return false;
    ui::warningSound();
    return true;
}

}  // namespace

void browsePaged(const std::function<BrowserLook()>& lookNow, long n, const std::function<long(long)>& recordNumberOf) {
    Browser browser{lookNow(), n, Window{}};
    drawScreen(browser.look);
    for (bool quit = false; !quit;) {
        browser.look = lookNow();
        drawWindow(browser, recordNumberOf);
        platform::setColours(browser.look.legendForeground, browser.look.legendBackground);
        platform::showCursor(false);
        ui::writeAt(22, 2, browser.look.legend);
        const std::string key = ui::pollForKey();
        browser.look = lookNow();
        quit = actOnKey(key, browser);
    }
}

}  // namespace listing
