// The list browser reached through main menu item 5: its screen, every key of its
// key table as one table of cases on lists of 10, 18, 19 and 40 vocables, the
// records read again on every pass, the keys that end it and the hand-over to the
// output dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/listing_script.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using listing_tests::numberedFile;
using listing_tests::openBrowser;
using listing_tests::padded;
using listing_tests::shownEntries;
using listing_tests::tonesAt;
using testing_support::DOWN;
using testing_support::END;
using testing_support::extendedKey;
using testing_support::F1;
using testing_support::HOME;
using testing_support::PGDN;
using testing_support::PGUP;
using testing_support::ProgramRun;
using testing_support::UNTRAPPED_ESC;
using testing_support::UP;

// Alt-D arrives as an extended key with code 32, so it cannot be confused with the letter d, which
// would not end the browser.
const std::string ALT_D = extendedKey(32);
const std::string LEGEND = " PGUP ******* PGDOWN **** HOME **** END **** UP/DOWN **** (SPACE = Quit) **** ";
const std::string LISTING_DONE = " *********  Listing done !  ***********  Continue with any key !  *********** ";

std::string stars(int count) { return std::string(count, '*'); }

// The messages are 78 characters wide to fill row 23 between the frame: here 27 stars, 16
// characters of text, 33 stars and a blank at either end. Paging, jumping and single steps use
// different star counts for similar words, so an exact comparison also tells which kind of key
// wrote the message.
const std::string END_OF_LISTING = " " + stars(27) + " End of listing " + stars(33) + " ";
const std::string TOP_PAGED = " " + stars(33) + " Top of List " + stars(30) + " ";
const std::string TOP_OF_LIST = " " + stars(31) + " Top of List " + stars(32) + " ";
const std::string END_JUMPED = " " + stars(32) + " End of List " + stars(31) + " ";
const std::string END_OF_LIST = " " + stars(31) + " End of List " + stars(32) + " ";
const std::string NO_MESSAGE = std::string(78, ' ');

// Both ends are included. A window shows at most 18 entries, in screen rows 3 to 20.
struct Window {
    int top, bottom;
};

// The list holds vocables 1 to n, so entry i shows record i.
std::vector<int> entriesOf(Window window) {
    std::vector<int> entries;
    for (int i = window.top; i <= window.bottom; ++i) entries.push_back(i);
    return entries;
}

// Each element goes to the host as one key press, so an extended key is not split into the
// characters that encode it.
void typeKeys(ProgramRun& program, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) program.host.typeKey(key);
}

// One key press and its outcome. The start window is checked as well, so a wrong list of preparing
// keys fails on its own account. For rows without a message the foreground is not looked at.
struct KeyCase {
    int n;
    std::vector<std::string> before;  // keys that bring the window to `from`
    std::string key;
    Window from, to;
    std::string message;  // row 23 afterwards, from column 2
    int foreground, background;
    const char* name;
};

// Names for the lower colour numbers only; the bright ones, such as 10, 13 and 15, stand as plain
// numbers in the table.
const int WHITE = 7, BLACK = 0, RED = 4, GREEN = 2, BLUE = 1;

// A page moves by 17 so that one entry stays in view: 1 to 18 becomes 18 to 35. The next page
// would start at 35 but is held at 23, the last top that still fills the window with 40 entries.
// Upwards 23 becomes 6, then 1. Merely reaching an end already brings its message, as with Down on
// 19 vocables. An extended key without a function clears the message, a letter leaves it.
const KeyCase KEY_CASES[] = {
    {10, {}, PGDN, {1, 10}, {1, 10}, END_OF_LISTING, RED, WHITE, "PgDn, short list"},
    {10, {}, PGUP, {1, 10}, {1, 10}, TOP_PAGED, WHITE, RED, "PgUp, short list"},
    {10, {}, HOME, {1, 10}, {1, 10}, TOP_OF_LIST, 15, GREEN, "Home, short list"},
    {10, {}, END, {1, 10}, {1, 10}, END_JUMPED, 10, BLACK, "End, short list"},
    {10, {}, UP, {1, 10}, {1, 10}, TOP_OF_LIST, 13, BLACK, "Up, short list"},
    {10, {}, DOWN, {1, 10}, {1, 10}, END_OF_LIST, BLUE, WHITE, "Down, short list"},
    {18, {}, PGDN, {1, 18}, {1, 18}, END_OF_LISTING, RED, WHITE, "PgDn, one window"},
    {18, {}, END, {1, 18}, {1, 18}, END_JUMPED, 10, BLACK, "End, one window"},
    {18, {}, DOWN, {1, 18}, {1, 18}, END_OF_LIST, BLUE, WHITE, "Down, one window"},
    {19, {}, PGDN, {1, 18}, {2, 19}, END_OF_LISTING, RED, WHITE, "PgDn, one more"},
    {19, {}, DOWN, {1, 18}, {2, 19}, END_OF_LIST, BLUE, WHITE, "Down, one more"},
    {19, {DOWN}, UP, {2, 19}, {1, 18}, TOP_OF_LIST, 13, BLACK, "Up to the top"},
    {19, {DOWN}, PGUP, {2, 19}, {1, 18}, TOP_PAGED, WHITE, RED, "PgUp past the top"},
    {19, {END}, HOME, {2, 19}, {1, 18}, TOP_OF_LIST, 15, GREEN, "Home from the end"},
    {40, {}, PGDN, {1, 18}, {18, 35}, NO_MESSAGE, 0, WHITE, "PgDn keeps one entry"},
    {40, {PGDN}, PGDN, {18, 35}, {23, 40}, END_OF_LISTING, RED, WHITE, "PgDn to the end"},
    {40, {}, END, {1, 18}, {23, 40}, END_JUMPED, 10, BLACK, "End"},
    {40, {END}, PGUP, {23, 40}, {6, 23}, NO_MESSAGE, 0, WHITE, "PgUp"},
    {40, {END, PGUP}, PGUP, {6, 23}, {1, 18}, TOP_PAGED, WHITE, RED, "PgUp to the top"},
    {40, {END}, HOME, {23, 40}, {1, 18}, TOP_OF_LIST, 15, GREEN, "Home"},
    {40, {}, DOWN, {1, 18}, {2, 19}, NO_MESSAGE, 0, WHITE, "Down"},
    {40, {DOWN}, UP, {2, 19}, {1, 18}, TOP_OF_LIST, 13, BLACK, "Up reaching the top"},
    {40, {}, UP, {1, 18}, {1, 18}, TOP_OF_LIST, 13, BLACK, "Up at the top, again"},
    {40, {END}, DOWN, {23, 40}, {23, 40}, END_OF_LIST, BLUE, WHITE, "Down at the end, again"},
    {40, {END}, UP, {23, 40}, {22, 39}, NO_MESSAGE, 0, WHITE, "Up"},
    {40, {END}, F1, {23, 40}, {23, 40}, NO_MESSAGE, 0, WHITE, "another extended key"},
    {40, {END}, "q", {23, 40}, {23, 40}, END_JUMPED, 10, BLACK, "a letter leaves the message"},
    {40, {PGDN}, "Q", {18, 35}, {18, 35}, NO_MESSAGE, 0, WHITE, "Q does not end it"},
};

TEST(BrowseSelection, KeyTable) {
    for (const KeyCase& c : KEY_CASES) {
        ProgramRun program;
        openBrowser(program, numberedFile(c.n), c.n);
        typeKeys(program, c.before);
        std::vector<int> before;
        // The callback runs inside program.run(), after the preparing keys and before the key
        // under test, and stores into a local captured by reference. That local must therefore be
        // declared outside the callback and live until the run is over.
        program.host.doAt([&] { before = shownEntries(program); }, 0.5);
        program.host.typeKey(c.key, 0.5);
        program.run();

        EXPECT_EQ(before, entriesOf(c.from)) << c.name;
        EXPECT_EQ(shownEntries(program), entriesOf(c.to)) << c.name;
        EXPECT_EQ(program.text(23, 2, 78), c.message) << c.name;
        // A blank row has no visible foreground, so only the background is compared cell by cell.
        if (c.message == NO_MESSAGE) {
            for (int column = 2; column <= 79; ++column)
                EXPECT_EQ(program.cell(23, column).background(), WHITE) << c.name;
        } else {
            EXPECT_TRUE(program.coloured(23, 2, 78, c.foreground, c.background)) << c.name;
        }
        // Ending the browser replaces the legend in row 22, so finding it intact proves that the
        // key did not end the list.
        EXPECT_EQ(program.text(22, 2, 78), LEGEND) << c.name << ": still browsing";
    }
}

TEST(BrowseSelection, BlackAndWhiteSchemeReplacesTheRedMessages) {
    struct Case {
        std::string key;
        std::string message;
        int foreground, background;
    };
    // These are the two messages that use red. Black takes its place on either side: red on white
    // turns into black on white, and white on red into white on black.
    for (const Case& c : {Case{PGDN, END_OF_LISTING, BLACK, WHITE}, Case{PGUP, TOP_PAGED, WHITE, BLACK}}) {
        ProgramRun program;
        openBrowser(program, numberedFile(10), 10);
        // What the colour switch of the utilities menu does to the scheme.
        program.host.doAt([] { ui::setColourScheme(0); }, 0.5);
        // The key follows the change of scheme, so the message is drawn with the new colours
        // although the browser was opened with the old ones.
        program.host.typeKey(c.key, 0.5);
        program.run();
        EXPECT_EQ(program.text(23, 2, 78), c.message);
        EXPECT_TRUE(program.coloured(23, 2, 78, c.foreground, c.background)) << c.message;
    }
}

TEST(BrowseSelection, ScreenShowsTheCountAndOneVocableARow) {
    ProgramRun program;
    openBrowser(program, numberedFile(40), 40);
    program.run();

    EXPECT_EQ(program.text(1, 24, 34), " LIST of the 40 selected VOCABLES ");
    EXPECT_EQ(program.text(2, 2, 78),
              "Vocable Language 1             Vocable Language 2             Vocable (Status)");
    EXPECT_TRUE(program.coloured(2, 2, 78, 0, 7));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    // The row adds up to 78: 30 for the first word, a blank, 30 for the second and 17 for number
    // and status. The number is padded on the right, so the status stays in the same column for
    // vocables 1 and 18.
    EXPECT_EQ(program.text(3, 2, 78), padded("Wort1") + " " + padded("word1") + "  Nr. 1     ( 2 )");
    EXPECT_EQ(program.text(20, 2, 78), padded("Wort18") + " " + padded("word18") + "  Nr. 18    ( 1 )");
    // First and last row of a full window. The three coloured fields cover columns 2 to 31, 33 to
    // 62 and 64 to 79; column 32 between them keeps the colours of the background.
    for (int row : {3, 20}) {
        EXPECT_TRUE(program.coloured(row, 2, 30, 15, 1));
        EXPECT_TRUE(program.coloured(row, 33, 30, 15, 1));
        EXPECT_TRUE(program.coloured(row, 64, 16, 15, 1));
        EXPECT_TRUE(program.coloured(row, 32, 1, 0, 7)) << "nothing is written between the columns";
    }
    EXPECT_TRUE(program.coloured(22, 2, 78, 14, 0));
    EXPECT_FALSE(program.cursor().visible);

    ProgramRun shortList;
    openBrowser(shortList, numberedFile(10), 10);
    shortList.run();
    EXPECT_EQ(shortList.text(1, 24, 34), " LIST of the 10 selected VOCABLES ");
    // Ten entries occupy rows 3 to 12, so 13 is the first row below them.
    EXPECT_EQ(shortList.text(13, 2, 78), std::string(78, ' ')) << "rows below the list stay blank";
    EXPECT_TRUE(shortList.coloured(13, 2, 78, 0, 7));
}

TEST(BrowseSelection, EveryPassReadsTheShownRecordsAgain) {
    ProgramRun program;
    openBrowser(program, numberedFile(10), 10);
    program.host.doAt([&] {
        std::string bytes = program.directory.readFile("VOCABLE.DAT");
        // Record 2 starts at byte 122 and the word two bytes further on. Six bytes replace six,
        // "Wort2" and one padding blank, so the file keeps its length and the later records stay
        // where they are.
        bytes.replace(122 + 2, 6, "Wandel");  // vocable1 of record 2
        program.directory.writeFile("VOCABLE.DAT", bytes);
    }, 0.5);
    // The letter x moves nothing, yet the changed word appears in row 4, the row of record 2. The
    // records are thus read on each pass and not just when the window moves.
    program.host.typeKey("x", 0.5);
    program.run();
    EXPECT_EQ(program.text(4, 2, 30), padded("Wandel"));
}

TEST(BrowseSelection, SpaceEscAndAltDEndItThenTheOutputDialogFollows) {
    struct Case {
        std::string key;
        int warningSweeps, fallingSweeps;
    };
    // The space and the untrapped Esc end the list with one sweep at 1060, Alt-D with two at 1200
    // instead.
    for (const Case& c : {Case{" ", 1, 0}, Case{UNTRAPPED_ESC, 1, 0}, Case{ALT_D, 0, 2}}) {
        ProgramRun program;
        openBrowser(program, numberedFile(10), 10);
        int warningBefore = 0, fallingBefore = 0;
        // Tones heard while the browser was being opened are counted first, so that the
        // differences below belong to the ending key alone.
        program.host.doAt([&] {
            warningBefore = tonesAt(program, 1060);
            fallingBefore = tonesAt(program, 1200);
        }, 0.5);
        program.host.typeKey(c.key, 0.5);
        program.run();
        EXPECT_EQ(tonesAt(program, 1060) - warningBefore, c.warningSweeps);
        EXPECT_EQ(tonesAt(program, 1200) - fallingBefore, c.fallingSweeps);
        EXPECT_EQ(program.text(22, 2, 78), LISTING_DONE);
        EXPECT_TRUE(program.coloured(22, 2, 78, 12, 0));
        EXPECT_EQ(shownEntries(program), entriesOf({1, 10})) << "the list stays in view";
    }

    ProgramRun program;
    openBrowser(program, numberedFile(10), 10);
    // The first space ends the list, the second answers the "Listing done" row, which the question
    // of the output dialog then replaces while the entries stay on the screen.
    program.host.type("  ");
    program.run();
    EXPECT_EQ(program.text(22, 24, 34), " OUTPUT LIST to PRINTER (Yes/No)  ");
    EXPECT_EQ(shownEntries(program), entriesOf({1, 10}));

    ProgramRun trapped;  // a trapped Esc abandons the browser at once
    openBrowser(trapped, numberedFile(10), 10);
    trapped.host.pressEscape();
    trapped.run();
    // The menu prompt is reached without another key, so neither the "Listing done" row nor the
    // output dialog has come in between.
    EXPECT_EQ(trapped.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
}

}  // namespace
