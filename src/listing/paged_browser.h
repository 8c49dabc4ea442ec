// The paged window that both list browsers are: 18 listed vocables a window, read
// again from the data file on every pass, moved by PgUp, PgDn, Home, End, Up and
// Down until Space, an untrapped Esc or Alt+D ends it. What one browser has of its
// own (texts, colours, its rules at the ends of the list) is a BrowserLook.
#pragma once

#include <array>
#include <functional>
#include <string_view>

namespace listing {

// A row-23 message and its colours.
struct BrowserMessage {
    std::string_view text;
    int foreground = 0;
    int background = 0;
};

// Everything in which one browser differs from the other, made from the colour
// scheme as it is at the moment the browser sets its colours. The texts it names
// live as long as the browser runs.
struct BrowserLook {
    std::string_view title;  // on the frame's top row
    int titleColumn = 1;
    int fillForeground = 0, fillBackground = 0;    // rows 1 to 24
    int entryForeground = 0, entryBackground = 0;  // the window's rows
    std::string_view legend;                       // the keys, on row 22
    int legendForeground = 0, legendBackground = 0;
    int messageRowBackground = 0;  // row 23 is cleared on it before an extended key acts
    BrowserMessage pageDownAtEnd, pageUpAtTop, home, end, upAtTop, downAtEnd;
    // The rules at the ends of the list.
    bool pageDownEndsWhenBottomReachesN = false;  // else when the top reaches n - 17
    bool pageUpTopIncludesEntryOne = false;       // else only a top that passed entry 1
    bool topFitsShortList = false;                // Home and PgUp's top make the window end at n at once
    std::array<void (*)(), 3> altDSweeps{};       // Alt+D ends the browser with these sweeps
};

// Draws the browser's screen and shows entries 1 to n, entry i being the record
// numbered recordNumberOf(i), until a quitting key; then returns. The look is made
// anew for every drawing and every key, so that it follows the colour scheme.
void browsePaged(const std::function<BrowserLook()>& lookNow, long n, const std::function<long(long)>& recordNumberOf);

}  // namespace listing
