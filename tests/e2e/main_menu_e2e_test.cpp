// The real program on a terminal: the intro, the main menu with its frame and
// colours, refused keys and escape sequences, Esc, and the farewell and exit.
#include <gtest/gtest.h>

#include <termios.h>

#include <filesystem>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;
using e2e::PROMPT;
using e2e::SLOGAN;
using e2e::expectRestored;
using e2e::reachMainMenu;


// One item of the menu as it must appear from column 10 on, 57 columns wide and in bright white
// (15) on the given background.
struct MenuLine {
    int row;
    const char* text;
    int background;
};

// The order is that of the keys: the entry at index 0 belongs to key 1, the one at index 6 to key
// 7. The test derives the digit it expects from the index.
const MenuLine MENU_LINES[] = {
    {6, " INPUT NEW VOCABLES and ADD to end of active FILE        ", 1},
    {8, " SELECT VOCABLE by NUMBER: Show/MODIFY vocable           ", 1},
    {10, " LEARNING VOCABLES with Automatic Level Control          ", 1},
    {12, " SEARCH for certain vocables and LIST vocables found     ", 1},
    {14, " Select vocables for OUTPUT to SCREEN, PRINTER or FILE   ", 1},
    {17, " UTILITIES (Color, Sound, ASCII-CODES, CHANGE DATA FILE) ", 5},
    {19, " QUIT <LINGOTRAXER> Professional Learning System ....... ", 5},
};

std::string repeated(const char* glyph, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += glyph;
    return out;
}

// Nothing is sent here, so the slogan has to appear by itself. Its 78 columns, 2 to 79, are
// checked for colour over their whole width.
TEST(TerminalRun, IntroSloganIsBrightCyanOnRed) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.waitForText(20, 2, SLOGAN));
    EXPECT_TRUE(terminal.coloured(20, 2, 78, 11, 4));
    EXPECT_TRUE(terminal.alternateScreen());
}

TEST(TerminalRun, MainMenuThenQuitEndsTheProgramCleanly) {
    TerminalSession terminal;
    reachMainMenu(terminal);

    EXPECT_EQ(terminal.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
    EXPECT_TRUE(terminal.coloured(3, 11, 58, 14, 4));
    // The title's box is made of half blocks: lower halves above it, upper halves below, and full
    // blocks at columns 10 and 69, which enclose the 58 columns of text.
    EXPECT_EQ(terminal.text(2, 10, 60), repeated("\u2584", 60));
    EXPECT_EQ(terminal.text(4, 10, 60), repeated("\u2580", 60));
    EXPECT_EQ(terminal.text(3, 10, 1), "\u2588");
    EXPECT_EQ(terminal.text(3, 69, 1), "\u2588");
    for (int item = 0; item < 7; ++item) {
        const MenuLine& line = MENU_LINES[item];
        EXPECT_EQ(terminal.text(line.row, 10, 57), line.text) << "row " << line.row;
        EXPECT_TRUE(terminal.coloured(line.row, 10, 57, 15, line.background)) << "row " << line.row;
        // The key's digit stands apart from the text, in column 69: index 0 gives '1', index 6
        // gives '7'.
        EXPECT_EQ(terminal.text(line.row, 69, 1), std::string(1, static_cast<char>('1' + item)));
    }
    EXPECT_EQ(terminal.text(22, 30, 37), PROMPT);
    EXPECT_TRUE(terminal.coloured(22, 30, 37, 15, 0));
    // The double-line frame covers rows 1 to 24 and columns 1 to 80; the four corners and a sample
    // of its edges stand for the whole.
    EXPECT_EQ(terminal.text(1, 1, 1), "\u2554");
    EXPECT_EQ(terminal.text(1, 80, 1), "\u2557");
    EXPECT_EQ(terminal.text(24, 1, 1), "\u255a");
    EXPECT_EQ(terminal.text(24, 80, 1), "\u255d");
    EXPECT_EQ(terminal.text(1, 2, 78), repeated("\u2550", 78));
    EXPECT_EQ(terminal.text(12, 1, 1), "\u2551");
    EXPECT_TRUE(terminal.coloured(24, 1, 80, 14, 0));
    const e2e::TerminalCursor cursor = terminal.cursor();
    EXPECT_EQ(cursor.row, 22);
    // The prompt fills columns 30 to 66, so the cursor waits a little to the right of its end.
    EXPECT_EQ(cursor.column, 69);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.shape, 1);  // block

    // Taken after reachMainMenu has let the screen settle; a snapshot of a half-drawn menu would
    // differ later without any key being at fault.
    const auto before = terminal.snapshot();
    terminal.send("8");
    // A refused key brings no text to wait for, so the test gives the program a full second in
    // which a wrong reaction could show.
    terminal.settle(1.0);
    EXPECT_TRUE(terminal.snapshot() == before) << "a refused key changed the screen";

    terminal.send("7");
    ASSERT_TRUE(terminal.waitForText(8, 17, "The file <VOCABLE.DAT> has been saved to disk !"));
    // The message has two colour runs: "The file " in columns 17 to 25, then "<VOCABLE.DAT>" in
    // columns 26 to 38, black on light grey.
    EXPECT_TRUE(terminal.coloured(8, 17, 9, 11, 0));
    EXPECT_TRUE(terminal.coloured(8, 26, 13, 0, 7));
    ASSERT_TRUE(terminal.waitForText(24, 80, "\u255d"));
    terminal.send(" ");
    const auto ending = terminal.waitForExit();
    // Without an ending there is no exit code to read, so this check has to stop the test before
    // the next line.
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->exitCode, 0);
    expectRestored(terminal);
    const auto data = terminal.directory() / "VOCABLE.DAT";
    ASSERT_TRUE(std::filesystem::exists(data));
    // No vocable was entered, and the data file has no header: it exists with zero bytes.
    EXPECT_EQ(std::filesystem::file_size(data), 0u);
}

// The frame needs all 24 rows. Should the terminal wrap or feed a line after the corner at row 24,
// column 80, everything would move up and the top edge would be lost.
TEST(TerminalRun, TerminalOfTwentyFourRowsShowsTheWholeFrame) {
    SessionOptions options;
    options.rows = 24;
    TerminalSession terminal(options);
    reachMainMenu(terminal);
    EXPECT_EQ(terminal.text(1, 1, 1), "\u2554");  // nothing scrolled away
    EXPECT_EQ(terminal.text(24, 1, 1), "\u255a");
    EXPECT_EQ(terminal.text(24, 80, 1), "\u255d");
    EXPECT_EQ(terminal.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
    EXPECT_EQ(terminal.cursor().row, 22);
    EXPECT_EQ(terminal.cursor().column, 69);
}

TEST(TerminalRun, DirectColourTerminalGetsTheExactVgaColours) {
    SessionOptions options;
    // This setting announces direct colour, so the cells can be checked for exact RGB values
    // instead of palette numbers: 11 becomes 55FFFF, 4 becomes AA0000.
    options.colorterm = "truecolor";
    TerminalSession terminal(options);
    ASSERT_TRUE(terminal.waitForText(20, 2, SLOGAN));
    EXPECT_EQ(terminal.foregroundRgb(20, 2), 0x55FFFFu);
    EXPECT_EQ(terminal.backgroundRgb(20, 2), 0xAA0000u);
    EXPECT_EQ(terminal.foregroundRgb(2, 2), 0x0000AAu);  // the shaded area, blue on white
    EXPECT_EQ(terminal.backgroundRgb(2, 2), 0xAAAAAAu);
    EXPECT_EQ(terminal.text(2, 2, 1), "\u2592");
}

TEST(TerminalRun, EightColourTerminalShowsBrightAsBold) {
    SessionOptions options;
    options.term = "xterm";
    TerminalSession terminal(options);
    ASSERT_TRUE(terminal.waitForText(20, 2, SLOGAN));
    // The same numbers as in the run with the default terminal: colour 11 has to come out as
    // bright cyan although only eight colours can be named.
    EXPECT_TRUE(terminal.coloured(20, 2, 78, 11, 4));
}

TEST(TerminalRun, EscDuringTheIntroLeadsToTheMainMenu) {
    TerminalSession terminal;
    ASSERT_TRUE(terminal.waitForText(20, 2, SLOGAN));
    // A lone Esc byte is also how longer sequences begin, so the program has to decide that
    // nothing follows it.
    terminal.send("\x1b");
    // Without the Esc the intro would wait for a key for ever.
    EXPECT_TRUE(terminal.waitForText(22, 30, PROMPT));
    EXPECT_TRUE(std::filesystem::exists(terminal.directory() / "VOCABLE.DAT"));
}

// Keys the menu refuses, as terminals send them: none of them may be taken for an
// Esc or fall apart into several keys.
TEST(TerminalRun, SequencesOfExtendedKeysAreSingleKeys) {
    TerminalSession terminal;
    reachMainMenu(terminal);
    const auto menu = terminal.snapshot();
    // A sequence that fell apart would reach the menu as keys it accepts: Ctrl+Right contains a 1
    // and a 5, F5 likewise, and either digit would open an item.
    const char* const keys[] = {
        "\x1b[A",     // Up
        "\x1bOP",     // F1
        "\x1b[15~",   // F5
        "\x1b[1;5C",  // Ctrl+Right
        "\x1b[[A",    // F1 on the Linux console
        "\x1b" "d",   // Alt+D
        "\xc3\xa4",   // a with diaeresis
        "\x7f",       // Backspace
    };
    for (const char* key : keys) {
        // All keys go to one session and are compared with the same first snapshot, so leftovers
        // of one sequence would also show up at the next key.
        terminal.send(key);
        terminal.settle(1.0);
        EXPECT_TRUE(terminal.snapshot() == menu) << "after a key sent as " << testing::PrintToString(std::string(key));
    }
    // An unchanged screen could also mean that input is stuck; the 7 shows that the menu still
    // takes its own keys afterwards.
    terminal.send("7");
    EXPECT_TRUE(terminal.waitForText(8, 17, "The file <VOCABLE.DAT> has been saved to disk !"));
}

}  // namespace
