// The paged list browser: a window of 18 listed vocables, read again from the data
// file on every pass, moved by PgUp, PgDn, Home, End, Up and Down until Space (or an
// untrapped Esc, or Alt+D) ends it; then the output dialog.
#include "listing/browse_selection.h"

#include <string>

#include "listing/output_selection.h"
#include "listing/paged_browser.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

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

// The browser of a selection under its title, in the colour scheme as it is now.
BrowserLook selectionLook(const std::string& title) {
    // The two red messages have replacement pairs in the black-and-white scheme.
    const int red = ui::isBlackAndWhite() ? ui::black : ui::red;
    BrowserLook look;
    look.title = title;
    look.titleColumn = 24;
    look.fillForeground = ui::black;
    look.fillBackground = ui::white;
    look.entryForeground = ui::bright + ui::white;
    look.entryBackground = ui::blue;
    look.legend = KEY_LEGEND;
    look.legendForeground = ui::bright + ui::brown;
    look.legendBackground = ui::black;
    look.messageRowBackground = ui::white;
    look.pageDownAtEnd = {END_OF_LISTING, red, ui::white};
    look.pageUpAtTop = {TOP_OF_LIST_PAGED, ui::white, red};
    look.home = {TOP_OF_LIST, ui::bright + ui::white, ui::green};
    look.end = {END_OF_LIST_JUMPED, ui::bright + ui::green, ui::black};
    look.upAtTop = {TOP_OF_LIST, ui::bright + ui::magenta, ui::black};
    look.downAtEnd = {END_OF_LIST, ui::blue, ui::white};
    look.altDSweeps = {ui::soundDown, ui::soundUp, ui::soundDown};
    return look;
}

}  // namespace

void browseSelection(const SelectionList& list) {
    const std::string title = " LIST of the" + platform::integerText(list.n) + " selected VOCABLES ";
    browsePaged([&title] { return selectionLook(title); }, list.n,
                [&list](long i) { return list.at(static_cast<int>(i)); });
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::writeAt(22, 2, LISTING_DONE);
    ui::waitAnyKey();
    outputSelection(list);
}

}  // namespace listing
