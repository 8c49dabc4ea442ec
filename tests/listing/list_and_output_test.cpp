// Main menu item 5: the range screen in both schemes, the corrections of the typed
// limits, a limit too high, an empty file, browsing first, and the direct printout
// with its P/Q prompt and a printer that fails.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "listing/listing_script.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using listing_tests::fileOf;
using listing_tests::inChild;
using listing_tests::OUT_OF_PAPER;
using listing_tests::numberedFile;
using listing_tests::openRange;
using listing_tests::padded;
using listing_tests::printUntilOutOfPaper;
using listing_tests::printed;
using listing_tests::rule;
using listing_tests::shownEntries;
using listing_tests::tonesAt;
using listing_tests::Vocable;
using testing_support::ProgramRun;

// The screen checks read a fixed number of cells, so these prompts must keep their exact width,
// blanks included: 37 characters here, 51 for LIST_FIRST and 78 for PRINT_OR_QUIT.
const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";
const std::string LIST_FIRST = "First, LIST selected vocables ........ (Yes/No) ?  ";
const std::string PRINT_OR_QUIT = "    <P> to PRINT        <Q> to QUIT    >>>>>>     INPUT <P>  or  <Q> :        ";

// The place in the list gives the vocable number. Vocables 2 and 3 have status 5 and 9, so a
// printout that mixed up number and status would not match. The empty affix covers a field that
// prints as 30 blanks.
const std::vector<Vocable> FIXTURE = {
    {1, "Haus", "das", "house", "the"},
    {5, "K\x84se", "der", "cheese", ""},
    {9, "Hund", "der", "dog", "a"},
};

bool showsMainMenu(const ProgramRun& program) { return program.text(22, 30, 37) == MAIN_MENU_PROMPT; }

// Writes the file, then scripts the keys up to the second limit. The run is left to the caller,
// who can add answers to the questions that follow.
void openFixtureRange(ProgramRun& program, const std::string& file, const std::string& start,
                      const std::string& end) {
    program.directory.writeFile("VOCABLE.DAT", file);
    openRange(program, start, end);
}

// Builds the expected PRINTER.TXT: six head lines, then three for each vocable, so the range 2 to
// 3 gives 6 + 2 * 3 = 12 lines. Both limits must lie between 1 and the size of the list, because
// they are used directly as indexes.
std::string directPrintout(const std::vector<Vocable>& vocables, int start, int end) {
    std::string bytes = printed(rule(static_cast<char>(205))) +
                        printed("                     VOCABLE LIST  (Nr. " + std::to_string(start) + " - " +
                                std::to_string(end) + " )") +
                        printed("  Vocable Language 1              Vocable Language 2              Voc. Nr.") +
                        printed("  (Affix Language 1)              (Affix Language 2)              (Status Nr.)") +
                        printed(rule('_')) + printed("");
    for (int k = start; k <= end; ++k) {
        const Vocable& v = vocables[static_cast<std::size_t>(k - 1)];
        // The fields are padded while one character is still one byte, and converted afterwards.
        // In the other order the two UTF-8 bytes of the a with diaeresis would shift the rest of
        // the line by one column.
        bytes += printed(" " + padded(v.vocable1) + " = " + padded(v.vocable2) + " Nr. " + std::to_string(k) + " ");
        bytes += printed(" " + padded(v.affix1) + "   " + padded(v.affix2) + " (Status " + std::to_string(v.status) +
                         " )");
        bytes += printed(rule(static_cast<char>(196)));
    }
    return bytes;
}

TEST(ListAndOutput, RangeScreenInBothSchemes) {
    ProgramRun program;
    openFixtureRange(program, numberedFile(12), "", "");
    // No key follows the two limits, so the question on row 21 is still open when the screen is
    // read. It starts at column 14 and is 51 characters wide, which puts the cursor at 14 + 51 =
    // 65.
    program.run();
    EXPECT_EQ(program.text(4, 21, 39), "    LIST and OUTPUT the VOCABULARY     ");
    EXPECT_TRUE(program.coloured(4, 21, 39, 10, 0));
    EXPECT_EQ(program.cell(3, 20).ch, 201);
    EXPECT_EQ(program.cell(5, 60).ch, 188);
    EXPECT_TRUE(program.coloured(1, 1, 80, 10, 0));
    EXPECT_TRUE(program.coloured(10, 2, 78, 0, 7)) << "the white base";
    EXPECT_EQ(program.text(9, 6, 60), " Vocable Nr. 1 to 12 are available and ready for OUTPUT ... ");
    EXPECT_TRUE(program.coloured(9, 6, 60, 12, 0));
    EXPECT_EQ(program.text(12, 15, 34), "   INPUT limits for output    :   ");
    EXPECT_EQ(program.text(14, 15, 34), "    - start with VOCABLE NUMBER   ");
    EXPECT_EQ(program.text(15, 15, 34), "    - up to vocable number ....   ");
    EXPECT_TRUE(program.coloured(15, 15, 34, 15, 1));
    EXPECT_TRUE(program.coloured(15, 50, 1, 0, 7));
    EXPECT_EQ(program.text(21, 14, 51), LIST_FIRST);
    EXPECT_EQ(program.cursor().row, 21);
    EXPECT_EQ(program.cursor().column, 65);
    EXPECT_TRUE(program.cursor().visible);

    // This run scripts its own keys because the scheme must change after the intro and before the
    // 5 that opens the range screen. No limit is typed, so the cursor waits at the first one, on
    // row 14.
    ProgramRun mono;
    mono.directory.writeFile("VOCABLE.DAT", numberedFile(12));
    mono.skipIntro();
    // What the colour switch of the utilities menu does to the scheme.
    mono.host.doAt([] { ui::setColourScheme(0); }, 0.5);
    mono.host.type("5");
    mono.run();
    EXPECT_TRUE(mono.coloured(4, 21, 39, 15, 0));
    EXPECT_TRUE(mono.coloured(1, 1, 80, 15, 0));
    EXPECT_EQ(mono.cursor().row, 14);
    EXPECT_EQ(mono.cursor().column, 51) << "after the blank written at column 50";
}

TEST(ListAndOutput, RangeCorrections) {
    struct Case {
        std::string start, end;
        std::string selected;
    };
    // The results fit one order of steps: an empty limit counts as 0, reversed limits are
    // exchanged, and both are then brought into 1 to 12. So "5" and "" become 0 and 5, then 1 and
    // 5, while 30 and 40 both end at 12.
    const std::vector<Case> cases = {
        {"", "", " Vocables # 1 to 1 have been selected for output ! "},
        {"5", "", " Vocables # 1 to 5 have been selected for output ! "},
        {"30", "40", " Vocables # 12 to 12 have been selected for output ! "},
        {"9", "3", " Vocables # 3 to 9 have been selected for output ! "},
        {"3", "99", " Vocables # 3 to 12 have been selected for output ! "},
        {"0", "0", " Vocables # 1 to 1 have been selected for output ! "},
    };
    for (const Case& c : cases) {
        ProgramRun program;
        openFixtureRange(program, numberedFile(12), c.start, c.end);
        program.run();
        EXPECT_EQ(program.text(18, 12, static_cast<int>(c.selected.size())), c.selected) << c.start << "/" << c.end;
        EXPECT_TRUE(program.coloured(18, 12, static_cast<int>(c.selected.size()), 14, 0));
    }

    ProgramRun listed;
    openFixtureRange(listed, numberedFile(12), "9", "3");
    listed.host.type("y");
    listed.run();
    EXPECT_EQ(shownEntries(listed), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(listed.text(1, 24, 32), " LIST of the 7 selected VOCABLES");
}

TEST(ListAndOutput, LimitTooHighReturnsToTheMainMenu) {
    ProgramRun program;
    const std::string data = numberedFile(12);
    program.directory.writeFile("VOCABLE.DAT", data);
    program.skipIntro();
    program.host.type("5");
    // The first limit alone raises the message, so no second line is typed. Row 22 holds the
    // message and later the menu prompt, so the text is copied before the blank dismisses it.
    listing_tests::typeLine(program, "40000");
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 74); }, 0.5);
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "The chosen number was too high for your computer ** Go on with <ENTER> ** ");
    EXPECT_TRUE(showsMainMenu(program));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), data);
}

TEST(ListAndOutput, FileWithoutAWholeRecordHasNothingToList) {
    // A record takes 122 bytes, so the 100-byte file has content but no complete vocable, and must
    // be treated like the empty one.
    for (const std::string& file : {std::string(), std::string(100, 'x')}) {
        ProgramRun program;
        program.directory.writeFile("VOCABLE.DAT", file);
        program.skipIntro();
        program.host.type("5");
        program.run();
        EXPECT_EQ(program.text(12, 14, 53), " No vocables in this file - Input vocabulary first ! ") << file.size();
        EXPECT_TRUE(program.coloured(12, 14, 53, 14, 0));
        EXPECT_EQ(program.text(22, 28, 25), " Continue with any key ! ");
        EXPECT_TRUE(program.coloured(22, 28, 25, 0, 7));
        EXPECT_FALSE(program.cursor().visible);

        ProgramRun left;
        left.directory.writeFile("VOCABLE.DAT", file);
        left.skipIntro();
        left.host.type("5 ");
        left.run();
        EXPECT_TRUE(showsMainMenu(left));
        EXPECT_EQ(left.directory.readFile("VOCABLE.DAT"), file);
    }
}

TEST(ListAndOutput, DirectPrintout) {
    ProgramRun program;
    openFixtureRange(program, fileOf(FIXTURE), "2", "3");
    program.host.type("N");
    std::string prompt;
    // Both rows change once printing is done, so they are saved here, joined by a bar, between the
    // N that skips the browser and the p that starts the printer.
    program.host.doAt([&] { prompt = program.text(21, 20, 41) + "|" + program.text(22, 2, 78); }, 0.5);
    program.host.type("p");
    program.run();

    EXPECT_EQ(prompt, " Switch on printer with paper supplied ! |" + PRINT_OR_QUIT);
    EXPECT_EQ(program.directory.readFile("PRINTER.TXT"), directPrintout(FIXTURE, 2, 3));
    EXPECT_EQ(program.text(18, 16, 42), " The Vocable Nr. 2 to 3 have been printed.");
    EXPECT_TRUE(program.coloured(18, 16, 42, 0, 7));
    EXPECT_EQ(program.text(21, 2, 78), "             Printing successfully completed ! **** Hit any key !             ");
    EXPECT_TRUE(program.coloured(21, 2, 78, 14, 0));
    EXPECT_EQ(program.text(22, 2, 78), std::string(78, ' '));
    EXPECT_EQ(program.text(9, 2, 78), std::string(78, ' '));
    EXPECT_FALSE(program.cursor().visible);

    ProgramRun one;  // six head lines and three for the vocable
    openFixtureRange(one, fileOf(FIXTURE), "1", "1");
    one.host.type("NP ");
    one.run();
    EXPECT_EQ(one.directory.readFile("PRINTER.TXT"), directPrintout(FIXTURE, 1, 1));
    EXPECT_TRUE(showsMainMenu(one));
}

TEST(ListAndOutput, PrintOrQuitKeys) {
    ProgramRun quit;
    openFixtureRange(quit, fileOf(FIXTURE), "1", "3");
    quit.host.type("Nq");
    quit.run();
    EXPECT_EQ(quit.text(21, 2, 78), "                 Program cancelled by user ***** Hit any key !                ");
    EXPECT_TRUE(quit.coloured(21, 2, 78, 14, 0));
    // The 1200 hertz tone opens a sweep. Quitting is expected to request it three times and the
    // refused key below only once, so the count tells the two reactions apart.
    EXPECT_EQ(tonesAt(quit, 1200), 3);
    EXPECT_FALSE(quit.directory.exists("PRINTER.TXT"));

    ProgramRun refused;
    openFixtureRange(refused, fileOf(FIXTURE), "1", "3");
    refused.host.type("Nx");
    refused.run();
    EXPECT_EQ(refused.text(22, 2, 78), PRINT_OR_QUIT) << "asked again";
    // The refused letter must be gone from column 74 and the cursor back on that cell, ready for
    // the next answer.
    EXPECT_EQ(refused.text(22, 74, 1), " ");
    EXPECT_EQ(tonesAt(refused, 1200), 1);
    EXPECT_EQ(refused.cursor().column, 74);
}

TEST(ListAndOutput, PrinterNotReadyIsRetried) {
    ProgramRun program;
    openFixtureRange(program, fileOf(FIXTURE), "1", "3");
    program.host.type("N");
    // The fault is armed after the N and before the P, so that the printout meets it. The blank
    // answers the message, and the file must then hold the full printout with nothing lost or
    // repeated by the retry.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::PRINT, 24); });
    program.host.type("P");
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 70); });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "    Printer not ready ! **** Switch on printer - then, push any key ! ");
    EXPECT_EQ(program.directory.readFile("PRINTER.TXT"), directPrintout(FIXTURE, 1, 3));
}

// Out of paper after a few vocables: PRINTER.TXT may not grow beyond 1500 bytes until
// the user attends to the printer; in a child so that the limit stays there.
std::string printRangeBeyondFileSizeLimit() {
    // Each vocable prints as 72 + 77 + 238 = 387 bytes, because the 79 rule characters become
    // three UTF-8 bytes each. Eight of them need 3,096 bytes besides the head, so the limit is
    // reached partway through.
    std::vector<Vocable> vocables;
    for (int k = 1; k <= 8; ++k)
        vocables.push_back({k % 9 + 1, "Wort" + std::to_string(k), "das", "word" + std::to_string(k), "the"});
    ProgramRun program;
    openFixtureRange(program, fileOf(vocables), "1", "8");
    const std::string message = printUntilOutOfPaper(program, "NP");
    // Handed on as the report, this text makes the test fail instead of passing without having met
    // the limit.
    if (message == "no limit") return message;
    // The result goes back as text because a failed EXPECT in the forked child would not be
    // counted in the parent's test process. An empty report means success.
    std::string report;
    if (message != OUT_OF_PAPER) report += "message: [" + message + "] ";
    if (program.directory.readFile("PRINTER.TXT") != directPrintout(vocables, 1, 8)) report += "printout differs";
    return report;
}

TEST(ListAndOutput, OutOfPaperHalfWayGoesOnWhereItStopped) {
    EXPECT_EQ(inChild(printRangeBeyondFileSizeLimit), "");
}

}  // namespace
