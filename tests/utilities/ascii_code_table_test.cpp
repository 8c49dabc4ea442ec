// The code table through utilities item 4: the start screen and its key check, the
// screen table's layout and colours in both schemes, the printed table byte for
// byte, the quit path and the sounds of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"

namespace {

using testing_support::ENTER;
using testing_support::ProgramRun;

const std::string MENU_PROMPT = "                                     Input number ( 1 - 8 )  :  ";
// Fills the same 61 columns of row 17 in which the request for paper appears after P.
const std::string CHOICE_PROMPT = "INPUT      <S> for Screen  -- <P> for Printer -- <Q> for Quit";
const std::vector<double> SOUND_UP = {600, 680, 760, 840, 920, 1000};
const std::vector<double> SOUND_DOWN = {1200, 1120, 1040, 960, 880, 800, 720, 640};
// Falls from 1060 to 100 in nine steps of 120 apart, so it cannot be mistaken for SOUND_DOWN,
// which starts at 1200 and falls by 80.
const std::vector<double> WARNING = {1060, 940, 820, 700, 580, 460, 340, 220, 100};
const std::vector<double> ATTENTION = {40, 160, 280, 400, 520, 640, 760, 880, 1000, 1120};

// Reads up to the newest tone at the moment of the call: inside a doAt callback that is what has
// sounded so far, after run() it is everything from the given index on.
std::vector<double> hertzFrom(const ProgramRun& program, std::size_t first) {
    std::vector<double> played;
    for (std::size_t i = first; i < program.host.tones().size(); ++i) played.push_back(program.host.tones()[i].hertz);
    return played;
}

// 6 opens the utilities menu and 4 the code table, so the script stands at the start screen, where
// S, P or Q is expected.
void openTable(ProgramRun& program) {
    program.skipIntro();
    program.host.type("64");
}

// Where the screen table puts the entry of a code: its row and first column.
int entryRow(int code) { return (code - 32) / 10 + 1; }
// Ten entries of 8 columns fill the 80 columns of a row. Code 65 lies 33 after the first one: row
// 33 / 10 + 1 = 4, column 3 * 8 + 1 = 25.
int entryColumn(int code) { return (code - 32) % 10 * 8 + 1; }

// A screen entry: blank, code, blanks up to column 6, character, blank.
std::string screenEntry(int code) {
    const std::string number = std::to_string(code);
    // Two digits take three blanks and three digits take two, so the character stands in the
    // seventh column either way: 1 + 2 + 3 or 1 + 3 + 2 columns come before it. With the last
    // blank the entry is 8 wide.
    return " " + number + std::string(code < 100 ? 3 : 2, ' ') + static_cast<char>(code) + " ";
}

TEST(AsciiCodeTable, StartScreenOffersScreenPrinterOrQuit) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    // The keys are typed one by one instead of through openTable, because the tone count has to be
    // taken between opening the menu and choosing the table.
    program.skipIntro();
    program.host.type("6");
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("4");
    program.run();

    EXPECT_EQ(program.text(3, 33, 15), " ASCII - CODES ");
    EXPECT_TRUE(program.coloured(3, 33, 15, 14, 0));
    // In the PC code page 201 and 188 are the upper left and lower right corners of a double-line
    // box and 186 is its vertical side. The title box spans rows 2 to 4 and columns 20 to 60; the
    // outer frame reaches from 1, 1 to 24, 80.
    EXPECT_EQ(program.cell(2, 20).ch, 201);
    EXPECT_EQ(program.cell(4, 60).ch, 188);
    EXPECT_EQ(program.cell(3, 20).ch, 186);
    EXPECT_TRUE(program.coloured(2, 20, 41, 14, 0));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(24, 1, 80, 14, 0));
    EXPECT_EQ(program.text(7, 20, 40), "INPUT with <ALT> + ASCII Characters Code");
    EXPECT_TRUE(program.coloured(7, 20, 40, 14, 0));
    EXPECT_EQ(program.text(12, 10, 38), "This utility gives all the ASCII-Codes");
    EXPECT_EQ(program.text(13, 50, 21), "-       to the screen");
    EXPECT_EQ(program.text(14, 50, 21), "-  or to your printer");
    EXPECT_EQ(program.text(17, 10, 61), CHOICE_PROMPT);
    EXPECT_TRUE(program.coloured(12, 10, 38, 15, 0));
    EXPECT_TRUE(program.coloured(13, 50, 21, 15, 0));
    EXPECT_TRUE(program.coloured(14, 50, 21, 15, 0));
    EXPECT_TRUE(program.coloured(17, 10, 61, 15, 0));
    EXPECT_FALSE(program.cursor().visible);
    EXPECT_EQ(hertzFrom(program, tonesBefore), SOUND_DOWN);  // before the first key
}

TEST(AsciiCodeTable, RefusedKeysSoundAgainAndSmallLettersAreAccepted) {
    const struct {
        std::string key;
        bool quits;
    } cases[] = {{"q", true}, {"Q", true}, {ENTER, false}, {"x", false}, {testing_support::F1, false}};
    // Each key gets a program of its own, since a key that quits would leave the start screen and
    // the next one would reach something else.
    for (const auto& c : cases) {
        ProgramRun program;
        std::size_t tonesBefore = 0;
        openTable(program);
        program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
        program.host.typeKey(c.key);
        program.run();
        // Whether the key was accepted is read from the screen: the cancel message stands on row
        // 21 after a quit, and a refused key leaves the program waiting for a choice.
        const bool quit = program.text(21, 9, 63) == " Program cancelled by user !   *****   Continue with any key ! ";
        EXPECT_EQ(quit, c.quits) << c.key;
        if (!c.quits) {
            // A refused key plays SOUND_DOWN once more, the sweep that also opens the screen.
            // After a quit other sweeps follow, so the comparison is left out there.
            EXPECT_EQ(hertzFrom(program, tonesBefore), SOUND_DOWN) << c.key;
        }
    }
}

TEST(AsciiCodeTable, ScreenTableHoldsTenEntriesARowInCyclingColours) {
    ProgramRun program;
    openTable(program);
    program.host.type("s");
    program.run();

    for (int code = 32; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(program.text(entryRow(code), entryColumn(code), 8), screenEntry(code));
        // The remainder plus 1 runs from 1 to 7 and is never 0, so no entry is drawn black on
        // black. For code 32 it is 4 + 1 = 5.
        EXPECT_TRUE(program.coloured(entryRow(code), entryColumn(code), 8, code % 7 + 1, 0));
    }
    // These positions and colours are written out by hand, so a mistake in entryRow, entryColumn
    // or screenEntry cannot hide itself in the loop above.
    EXPECT_EQ(program.text(4, 25, 8), " 65   A ");
    EXPECT_EQ(program.text(7, 57, 16), " 99   c  100  d ");
    EXPECT_EQ(program.text(17, 65, 8), " 200  " + std::string(1, static_cast<char>(200)) + " ");
    EXPECT_EQ(program.cell(1, 2).foreground(), 5);    // 32
    EXPECT_EQ(program.cell(1, 10).foreground(), 6);   // 33
    EXPECT_EQ(program.cell(1, 18).foreground(), 7);   // 34
    EXPECT_EQ(program.cell(1, 26).foreground(), 1);   // 35
    EXPECT_EQ(program.cell(23, 26).foreground(), 4);  // 255
    // Code 255 ends in column 32 of the last row, and the 17 cells from there to the prompt at
    // column 50 are blank with both colours 0.
    EXPECT_EQ(program.text(23, 33, 17), std::string(17, ' '));
    EXPECT_TRUE(program.coloured(23, 33, 17, 0, 0));
    EXPECT_EQ(program.text(23, 50, 23), "Continue with any key !");
    EXPECT_TRUE(program.coloured(23, 50, 23, 4, 7));
    EXPECT_EQ(program.cursor().row, 23);
    // The prompt is 23 characters long and starts at column 50, so the cursor stands directly
    // behind it.
    EXPECT_EQ(program.cursor().column, 73);
    EXPECT_EQ(program.row(24), std::string(80, ' '));
}

TEST(AsciiCodeTable, ScreenTableIsBrightWhiteInTheBlackAndWhiteScheme) {
    ProgramRun program;
    program.skipIntro();
    // 6 opens the utilities, 5 switches to black and white, the blank ends that wait, 4 opens the
    // table and s sends it to the screen.
    program.host.type("65 4s");
    program.run();
    // The sample takes both ends of the range and codes of two and three digits. In colour these
    // five would be 5, 6, 3, 5 and 4, so 15 for each shows that the cycle is off.
    for (int code : {32, 33, 100, 200, 255}) {
        EXPECT_EQ(program.text(entryRow(code), entryColumn(code), 8), screenEntry(code));
        EXPECT_TRUE(program.coloured(entryRow(code), entryColumn(code), 8, 15, 0)) << code;
    }
    EXPECT_TRUE(program.coloured(23, 50, 23, 0, 7));
}

TEST(AsciiCodeTable, ScreenTableReturnsToTheMenuAfterAKey) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openTable(program);
    program.host.type("S");
    // Taken after the table has been drawn, so the sounds of the start screen and of the choice
    // are not counted.
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
    EXPECT_EQ(hertzFrom(program, tonesBefore), SOUND_UP);  // the menu's own
}

// The printed table as PRINTER.TXT holds it: eight entries of 10 characters a line,
// the printer's break after 80 characters, nothing after the last entry.
std::string expectedPrinterFile() {
    std::string text;
    for (int code = 32; code <= 255; ++code) {
        // The break comes before an entry whose distance from 32 is a multiple of 8, except the
        // first. The 224 entries make 28 lines with 27 breaks, and the text does not end in one.
        if (code > 32 && (code - 32) % 8 == 0) text += '\n';
        // Both forms are 7 characters up to the glyph, as in " 32  = " and " 200 = ". The glyph
        // and two blanks bring the entry to 10.
        std::string entry = " " + std::to_string(code) + " " + (code < 100 ? " = " : "= ");
        // The glyph is written as UTF-8, so a line with characters beyond ASCII holds 80
        // characters but more than 80 bytes.
        platform::appendUtf8(entry, platform::glyphOf(static_cast<std::uint8_t>(code)));
        text += entry + "  ";
    }
    return text;
}

TEST(AsciiCodeTable, PrintedTableByteForByte) {
    ProgramRun program;
    openTable(program);
    program.host.type("P");
    // Checked before the key that starts the printing: the request for paper alone must not create
    // the file.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(17, 10, 61), "     Put Paper in Printer ----- then Switch Printer ON !     ");
        EXPECT_EQ(program.text(21, 30, 22), "Hit any key when ready");
        EXPECT_FALSE(program.directory.exists("PRINTER.TXT"));
    });
    program.host.type(" ");
    program.run();

    const std::string printed = program.directory.readFile("PRINTER.TXT");
    EXPECT_EQ(printed, expectedPrinterFile());
    // The first line is pure ASCII, so 80 bytes are 80 characters. It is spelled out to check the
    // layout independently of expectedPrinterFile.
    EXPECT_EQ(printed.substr(0, 80),
              " 32  =     33  = !   34  = \"   35  = #   36  = $   37  = %   38  = &   39  = '  ");
    EXPECT_NE(printed.find(" 65  = A  "), std::string::npos);
    EXPECT_NE(printed.find(" 200 = \u255a  "), std::string::npos);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 27);
    EXPECT_NE(printed.back(), '\n');
    EXPECT_EQ(program.text(17, 2, 78),
              "                     Printing done *** Any key to continue!                   ");
    EXPECT_EQ(program.text(21, 2, 78), std::string(78, ' '));
    EXPECT_FALSE(program.cursor().visible);
}

TEST(AsciiCodeTable, PrintingEndsWithTheAttentionSweepAndWaitsForAKey) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openTable(program);
    program.host.type("P");
    // The count starts after the P, so the sounds of the choice are left out and the printing has
    // to account for the ten attention tones alone.
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type(" ");
    program.host.doAt([&] {
        EXPECT_EQ(hertzFrom(program, tonesBefore), ATTENTION);
        EXPECT_EQ(program.text(17, 2, 22), "                     P");  // still the done message
        tonesBefore = program.host.tones().size();
    });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
    EXPECT_EQ(hertzFrom(program, tonesBefore), SOUND_UP);
}

TEST(AsciiCodeTable, PrinterOutOfPaperIsRetriedWithoutPrintingAnEntryTwice) {
    ProgramRun program;
    openTable(program);
    program.host.type("P");
    // The fault is set when the request for paper is already up, so that it meets the printing
    // started by the following key.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::PRINT, platform::ERROR_OUT_OF_PAPER); });
    program.host.type(" ");
    program.host.doAt([&] {
        EXPECT_EQ(program.text(22, 4, 75),
                  " Printer without paper  *** PAPIER NEEDED ! ***  Hit any key when ready ***");
    });
    program.host.type(" ");
    program.run();
    // Comparing the whole file catches both an entry printed again after the retry and one lost at
    // the interruption.
    EXPECT_EQ(program.directory.readFile("PRINTER.TXT"), expectedPrinterFile());
    EXPECT_EQ(program.text(17, 2, 78),
              "                     Printing done *** Any key to continue!                   ");
}

TEST(AsciiCodeTable, QuitPlaysSoundUpAndTheWarningThatAKeyEnds) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openTable(program);
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("Q");
    program.host.doAt([&] {
        EXPECT_EQ(program.text(21, 9, 63), " Program cancelled by user !   *****   Continue with any key ! ");
        EXPECT_TRUE(program.coloured(21, 9, 63, 15, 0));
        // The two sweeps play back to back. The next key is queued after this check, so here the
        // warning has run through all its nine tones.
        std::vector<double> expected = SOUND_UP;
        expected.insert(expected.end(), WARNING.begin(), WARNING.end());
        EXPECT_EQ(hertzFrom(program, tonesBefore), expected);
    });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
}

TEST(AsciiCodeTable, KeyDuringTheQuitWarningIsTakenAndTheWaitGoesOn) {
    ProgramRun program;
    openTable(program);
    program.host.type("Q");
    // The blank falls into the warning sweep, which uses it up. No key is left for the wait, so
    // the message is still there when the run ends.
    program.host.typeKey(" ", 0.2);  // while the warning sounds
    program.run();
    EXPECT_EQ(program.text(21, 9, 63), " Program cancelled by user !   *****   Continue with any key ! ");
}

TEST(AsciiCodeTable, WithSoundOffTheChoiceAndQuitAreSilentAndTheKeyEndsTheWait) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    program.skipIntro();
    // The second 6 turns the sound off, the blank ends its wait, and 4 opens the table.
    program.host.type("66 4");
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    // The x is refused without a sound and the start screen keeps waiting, so the Q behind it is
    // still taken as the choice.
    program.host.type("xQ");
    program.host.typeKey(" ", 0.2);  // would have gone to the warning with sound on
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
    EXPECT_EQ(hertzFrom(program, tonesBefore), std::vector<double>{});
}

}  // namespace
