// The sorted-list browser: the paged window of the list browser over the sort
// table, with its own colours, legend, messages and end rules, and no output dialog
// after it.
#include "utilities/sorted_list_browser.h"

#include "listing/paged_browser.h"
#include "ui/screen_kit.h"

namespace utilities {

namespace {

// The browser of the sorted order in the colour scheme as it is now.
listing::BrowserLook sortedLook() {
    listing::BrowserLook look;
    look.title = " LIST of the sorted vocabulary ";
    look.titleColumn = 25;
    // Bright brown on red has a replacement pair in the black-and-white scheme.
    const bool blackAndWhite = ui::isBlackAndWhite();
    look.fillForeground = blackAndWhite ? ui::white : ui::bright + ui::brown;
    look.fillBackground = blackAndWhite ? ui::black : ui::red;
    look.entryForeground = ui::bright + ui::green;
    look.entryBackground = ui::black;
    look.legend = " ***** PGUP *** PGDOWN *** HOME *** END *** UP/DOWN ***** [Quit = SPACE] **** ";
    look.legendForeground = ui::black;
    look.legendBackground = ui::white;
    look.messageRowBackground = ui::red;
    look.pageDownAtEnd = {" ****************************** End of Listing ****************************** ", ui::white,
                          ui::blue};
    look.pageUpAtTop = {" ****************************** Beginning of List *************************** ", ui::blue,
                        ui::white};
    look.home = {" ***************************** Beginning of List **************************** ", ui::magenta,
                 ui::green};
    look.end = {" **************************** End of Listing ******************************** ",
                ui::bright + ui::brown, ui::red};
    look.upAtTop = {" **************************** Beginning of List ***************************** ",
                    ui::bright + ui::cyan, ui::magenta};
    look.downAtEnd = {" ***************************** End of Listing ******************************* ", ui::magenta,
                      ui::cyan};
    look.pageDownEndsWhenBottomReachesN = true;
    look.pageUpTopIncludesEntryOne = true;
    look.topFitsShortList = true;
    look.altDSweeps = {ui::soundUp, ui::soundDown, ui::soundUp};
    return look;
}

}  // namespace

void browseSortedList(const SortTable& table, long n) {
    listing::browsePaged(sortedLook, n,
                         [&table](long i) { return static_cast<long>(table[static_cast<std::size_t>(i)].recordNumber); });
}

}  // namespace utilities
