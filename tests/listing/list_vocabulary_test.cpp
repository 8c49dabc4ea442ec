// The numbered listing through utilities item 2: the limits dialog and its range
// corrections, the pages of seven vocables with the page prompt between them, the
// cancellation, the end of the listing and the output question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using testing_support::ENTER;
using testing_support::ProgramRun;
using testing_support::recordBytes;

const char LINE = static_cast<char>(205);
const std::string MENU_PROMPT = "                                     Input number ( 1 - 8 )  :  ";
const std::string END_OF_LISTING =
    "                                  End of Listing                              ";
const std::string OUTPUT_QUESTION = " OUTPUT selected vocables to PRINTER or FILE  (Yes/No) ?    ";
// Both sweeps are listed in playing order, six tones rising and eight falling in steps of 80
// hertz. They are compared with the tone log element by element, so the order matters.
const std::vector<double> SOUND_UP = {600, 680, 760, 840, 920, 1000};
const std::vector<double> SOUND_DOWN = {1200, 1120, 1040, 960, 880, 800, 720, 640};

// The rule pieces built here fill up row 24 around the messages. The page prompt comes to 16 + 21
// + 6 + 18 + 16 = 77 characters and COMPLETED to 78, the widths with which the tests read that row
// from column 2.
std::string lines(int count) { return std::string(static_cast<std::size_t>(count), LINE); }

const std::string PAGE_PROMPT = lines(16) + "  Go on with <SPACE> " + lines(6) + "  Quit with  <Q>  " + lines(16);
const std::string CANCELLED = lines(14) + " CANCELLED by user ! " + lines(3) + " Continue with any key ! " + lines(14);
const std::string COMPLETED = lines(14) + " Listing completed " + lines(5) + " Any key will continue ! " + lines(15);

std::string padded(const std::string& text) {
    std::string field = text;
    field.resize(30, ' ');
    return field;
}

// Vocable k of the fixtures: status k % 9 + 1 and four fields that name k.
std::string fixtureFile(int count) {
    std::string bytes;
    for (int k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        // The number stands in all four texts, so a field shown from another record cannot match.
        // The status runs from 1 to 9 and then repeats: vocable 8 has 9, vocable 9 has 1 and
        // vocable 10 has 2.
        bytes += recordBytes(k % 9 + 1, "Wort" + n, "der" + n, "word" + n, "the" + n);
    }
    return bytes;
}

// Utilities item 2 on a file of `count` fixture vocables.
void openListing(ProgramRun& program, int count) {
    program.directory.writeFile("VOCABLE.DAT", fixtureFile(count));
    program.skipIntro();
    program.host.type("62");
}

void typeLimits(ProgramRun& program, const std::string& start, const std::string& end) {
    program.host.type(start);
    program.host.typeKey(ENTER);
    program.host.type(end);
    program.host.typeKey(ENTER);
}

// The number of the vocable shown on a row, as the listing writes it.
std::string numberShown(const ProgramRun& program, int row) { return program.text(row, 64, 11); }

// Blanks fill the text up to the 11 cells that numberShown reads: 7 gives " Nr. 7 " and four more
// blanks, so a digit left over from a longer number would be noticed.
std::string numberText(int k) {
    std::string text = " Nr. " + std::to_string(k) + " ";
    text.resize(11, ' ');
    return text;
}

std::vector<double> hertzFrom(const ProgramRun& program, std::size_t first) {
    std::vector<double> played;
    for (std::size_t i = first; i < program.host.tones().size(); ++i) played.push_back(program.host.tones()[i].hertz);
    return played;
}

TEST(ListVocabulary, DialogShowsTheAvailableNumbersAndAsksForTheLimits) {
    ProgramRun program;
    openListing(program, 10);
    // Only the first limit is answered, so the dialog stays at the second. The typed 3 stands at
    // column 57, the last of the 48 cells read from column 10, and the cursor waits in the same
    // column two rows below.
    program.host.type("3");
    program.host.typeKey(ENTER);
    program.run();

    EXPECT_EQ(program.text(4, 29, 22), "  LIST of VOCABULARY  ");
    EXPECT_TRUE(program.coloured(4, 29, 22, 15, 0));
    EXPECT_TRUE(program.coloured(3, 2, 78, 15, 0));
    EXPECT_TRUE(program.coloured(5, 2, 78, 15, 0));
    EXPECT_EQ(program.text(3, 2, 78), std::string(78, ' '));
    EXPECT_EQ(program.cell(4, 2).background(), 7);
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(24, 1, 80, 15, 0));
    EXPECT_EQ(program.text(8, 10, 45), "The following vocable numbers are available  ");
    EXPECT_EQ(program.text(9, 10, 55), "and can be listed on the screen ........... :  1 to 10 ");
    EXPECT_TRUE(program.coloured(9, 10, 55, 1, 7));
    EXPECT_EQ(program.text(13, 10, 23), "       Choose LIMITS : ");
    EXPECT_EQ(program.text(14, 10, 48), "                        - start with number    3");
    EXPECT_EQ(program.text(16, 10, 47), "                        - ending with number   ");
    EXPECT_TRUE(program.coloured(16, 10, 47, 1, 7));
    EXPECT_EQ(program.cursor().row, 16);
    EXPECT_EQ(program.cursor().column, 57);
    EXPECT_TRUE(program.cursor().visible);
}

TEST(ListVocabulary, AnEmptyFileIsReportedAndNothingIsAsked) {
    ProgramRun program;
    openListing(program, 0);
    // The checks run inside the script because the blank that follows dismisses the message and
    // brings back the utilities menu. The blank row 8 shows that no range of available numbers was
    // offered.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(16, 13, 55), " No vocabulary in this file  -  Input vocables first ! ");
        EXPECT_TRUE(program.coloured(16, 13, 55, 12, 0));
        EXPECT_FALSE(program.cursor().visible);
        EXPECT_EQ(program.text(8, 10, 45), std::string(45, ' '));
    });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
}

struct RangeCase {
    int count;
    std::string start;
    std::string end;
    int first;
    int last;
};

class RangeCorrection : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeCorrection, AnnouncesAndListsTheCorrectedRange) {
    const RangeCase& range = GetParam();
    ProgramRun program;
    openListing(program, range.count);
    typeLimits(program, range.start, range.end);
    // The width of the announcement changes with the digits of the limits, so it is taken from the
    // expected text. This is the only check of the last number; the rows read after the run show
    // the first one.
    program.host.doAt([&] {
        const std::string announced = "Vocable Nr. " + std::to_string(range.first) + " - " + std::to_string(range.last) +
                                      " will be listed     [PUSH ANY KEY] ";
        EXPECT_EQ(program.text(20, 10, static_cast<int>(announced.size())), announced);
        EXPECT_FALSE(program.cursor().visible);
    });
    // This key answers the announcement and no other follows. A range of more than seven vocables,
    // such as 5 to 20, then stops at the first page prompt, and a shorter one at the end of the
    // listing. In both cases row 3 still holds the first vocable.
    program.host.type(" ");
    program.run();
    EXPECT_EQ(numberShown(program, 3), numberText(range.first));
    EXPECT_EQ(program.text(3, 2, 30), padded("Wort" + std::to_string(range.first)));
}

// Two empty limits mean the whole file here, unlike on the range screen of main menu item 5, where
// they select 1 to 1.
INSTANTIATE_TEST_SUITE_P(Limits, RangeCorrection,
                         ::testing::Values(RangeCase{30, "", "", 1, 30},       // both empty: the whole file
                                           RangeCase{30, "20", "5", 5, 20},    // reversed
                                           RangeCase{10, "15", "20", 10, 10},  // start beyond the file
                                           RangeCase{10, "4", "0", 1, 4},      // exchanged, then 0 becomes 1
                                           RangeCase{30, "1x2", "14", 12, 14}, // letters dropped
                                           RangeCase{10, "3", "99", 3, 10}));  // end beyond the file

TEST(ListVocabulary, SevenVocablesFillAPageAndThePromptComesBeforeTheEighth) {
    ProgramRun program;
    openListing(program, 8);
    typeLimits(program, "", "");
    program.host.type(" ");
    program.host.doAt([&] {
        EXPECT_EQ(program.text(1, 30, 21), " LISTING of VOCABLES ");
        EXPECT_EQ(program.text(2, 2, 78),
                  "Vocable Language 1             Vocable Language 2             Vocable (Status)");
        for (int k = 1; k <= 7; ++k) {
            // An entry takes three rows: the words, the affixes and a blank one. Vocable 1 starts
            // on row 3 and vocable 7 on row 21, so its blank row 23 is the last above the prompt
            // on row 24 and an eighth has no room.
            const int row = 3 * k;
            SCOPED_TRACE(k);
            EXPECT_EQ(program.text(row, 2, 30), padded("Wort" + std::to_string(k)));
            EXPECT_EQ(program.text(row, 33, 30), padded("word" + std::to_string(k)));
            EXPECT_EQ(numberShown(program, row), numberText(k));
            EXPECT_EQ(program.text(row, 75, 5), "( " + std::to_string(k % 9 + 1) + " )");
            EXPECT_TRUE(program.coloured(row, 2, 30, 15, 3));
            EXPECT_TRUE(program.coloured(row, 64, 16, 15, 3));
            EXPECT_EQ(program.text(row + 1, 2, 30), padded("der" + std::to_string(k)));
            EXPECT_EQ(program.text(row + 1, 33, 30), padded("the" + std::to_string(k)));
            EXPECT_EQ(program.text(row + 1, 64, 16), " Vocable Affix  ");
            EXPECT_TRUE(program.coloured(row + 1, 2, 30, 15, 2));
            EXPECT_TRUE(program.coloured(row + 1, 33, 30, 15, 2));
            EXPECT_TRUE(program.coloured(row + 1, 64, 16, 15, 2));
            EXPECT_TRUE(program.coloured(row + 1, 32, 1, 1, 7));  // the white gaps between the fields
            EXPECT_TRUE(program.coloured(row, 63, 1, 1, 7));
            EXPECT_TRUE(program.coloured(row + 2, 2, 78, 1, 7));
            EXPECT_EQ(program.text(row + 2, 2, 78), std::string(78, ' '));
        }
        EXPECT_EQ(program.text(24, 2, 77), PAGE_PROMPT);
        EXPECT_TRUE(program.coloured(24, 2, 77, 1, 7));
        EXPECT_FALSE(program.cursor().visible);
    });
    // The blank brings up the second page with vocable 8 alone. It takes rows 3 and 4, the end
    // line goes to row 5, and rows 6 to 23 must no longer show anything of the first page.
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(3, 2, 30), padded("Wort8"));
    EXPECT_EQ(numberShown(program, 3), numberText(8));
    EXPECT_EQ(program.text(5, 2, 78), END_OF_LISTING);
    EXPECT_TRUE(program.coloured(5, 2, 78, 7, 1));
    for (int row = 6; row <= 23; ++row) {
        EXPECT_EQ(program.text(row, 2, 78), std::string(78, ' ')) << row;
        EXPECT_TRUE(program.coloured(row, 2, 78, 7, 7)) << row;
    }
    EXPECT_EQ(program.text(24, 2, 78), COMPLETED);
    EXPECT_TRUE(program.coloured(24, 2, 78, 1, 7));
}

TEST(ListVocabulary, NoPagePromptAfterTheLastVocable) {
    // Multiples of seven are the edge case: the page is full but nothing follows. With 7 vocables
    // only the announcement is answered, so a needless prompt would stay on row 24 in place of
    // COMPLETED. The last entry starts on row 21, which puts the end line on row 23.
    for (int count : {7, 14}) {
        SCOPED_TRACE(count);
        ProgramRun program;
        openListing(program, count);
        typeLimits(program, "", "");
        program.host.type(" ");
        if (count == 14) program.host.type(" ");  // the one prompt, before vocable 8
        program.run();
        EXPECT_EQ(program.text(23, 2, 78), END_OF_LISTING);
        EXPECT_EQ(numberShown(program, 21), numberText(count));
        EXPECT_EQ(program.text(24, 2, 78), COMPLETED);
    }
}

TEST(ListVocabulary, AnyKeyButQAtThePromptShowsTheNextPage) {
    for (const std::string& key : {std::string(" "), std::string("x"), testing_support::PGDN, ENTER}) {
        ProgramRun program;
        openListing(program, 9);
        typeLimits(program, "", "");
        program.host.type(" ");
        program.host.typeKey(key);
        program.run();
        // Vocables 8 and 9 make up the second page, so number 9 on row 6, its second entry, proves
        // that the page has changed.
        EXPECT_EQ(numberShown(program, 6), numberText(9));
        EXPECT_EQ(program.text(24, 2, 78), COMPLETED);
    }
}

TEST(ListVocabulary, QAtThePromptCancelsWithoutTheOutputQuestion) {
    for (const std::string key : {"Q", "q"}) {
        SCOPED_TRACE(key);
        ProgramRun program;
        std::size_t tonesBefore = 0;
        openListing(program, 20);
        typeLimits(program, "", "");
        program.host.type(" ");
        // The length of the log is noted at the page prompt, so that earlier tones are left out of
        // the comparison. It is set and read while the script runs, which is why both blocks
        // capture the variable by reference.
        program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
        program.host.type(key);
        program.host.doAt([&] {
            EXPECT_EQ(program.text(24, 2, 77), CANCELLED);
            EXPECT_TRUE(program.coloured(24, 2, 77, 1, 7));
            EXPECT_FALSE(program.cursor().visible);
            EXPECT_EQ(numberShown(program, 3), numberText(1));  // the page of the prompt stays
            std::vector<double> expected = SOUND_UP;
            expected.insert(expected.end(), SOUND_DOWN.begin(), SOUND_DOWN.end());
            EXPECT_EQ(hertzFrom(program, tonesBefore), expected);
        });
        program.host.type(" ");
        program.run();
        EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
    }
}

TEST(ListVocabulary, KeyTypedAheadAnswersThePagePrompt) {
    ProgramRun program;
    openListing(program, 8);
    typeLimits(program, "", "");
    program.host.type(" ");
    // The q is given before the prompt is drawn and must still count as its answer. If waiting
    // keys were dropped at the prompt, the page would stay and CANCELLED would not appear.
    program.host.typeAhead("q");
    program.run();
    EXPECT_EQ(program.text(24, 2, 77), CANCELLED);
}

TEST(ListVocabulary, OutputQuestionSitsOnTheFrameEdgeAndNoGoesBack) {
    ProgramRun program;
    openListing(program, 3);
    typeLimits(program, "", "");
    // The first blank answers the announcement and the second the message that the listing is
    // completed. Three vocables fit on one page, so no page prompt lies between them.
    program.host.type("  ");
    program.host.doAt([&] {
        // The row is made up of 8 + 60 + 10 = 78 cells: rule, question, rule. The cursor at column
        // 67 stands within the four blanks that end the question, at columns 66 to 69.
        EXPECT_EQ(program.text(24, 2, 8), lines(8));
        EXPECT_EQ(program.text(24, 10, 60), OUTPUT_QUESTION);
        EXPECT_EQ(program.text(24, 70, 10), lines(10));
        EXPECT_TRUE(program.coloured(24, 2, 78, 1, 7));
        EXPECT_EQ(program.cursor().row, 24);
        EXPECT_EQ(program.cursor().column, 67);
        EXPECT_TRUE(program.cursor().visible);
    });
    program.host.type("n");
    program.host.doAt([&] { EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT); });
    program.run();
}

TEST(ListVocabulary, YesHandsTheListedRangeToTheOutputDialog) {
    ProgramRun program;
    openListing(program, 5);
    typeLimits(program, "2", "4");
    program.host.type("  y");
    program.host.doAt([&] { EXPECT_EQ(program.text(22, 24, 38), " OUTPUT LIST to PRINTER (Yes/No)      "); });
    program.host.type("NY");  // no printout; copy into a new file
    program.host.type("extract");
    program.host.typeKey(ENTER);
    program.host.type("  ");  // the new file's notice, then the closing message
    program.run();
    const std::string all = fixtureFile(5);
    // A record takes 122 bytes, so vocable 2 starts at offset 122 and vocables 2 to 4 fill 3 * 122
    // = 366 bytes. The copy must match them exactly, under the typed name in upper case with .DAT
    // added.
    EXPECT_EQ(program.directory.readFile("EXTRACT.DAT"), all.substr(122, 3 * 122));
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
}

TEST(ListVocabulary, ALimitTooHighForANumberGoesToTheMainMenu) {
    ProgramRun program;
    openListing(program, 5);
    program.host.type("40000");
    program.host.typeKey(ENTER);
    // The message has to be read before ENTER dismisses it. Although the dialog was opened from
    // the utilities, the way back leads to the main menu, recognised by its prompt for 1 - 7
    // instead of 1 - 8.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(22, 4, 74),
                  "The chosen number was too high for your computer ** Go on with <ENTER> ** ");
    });
    program.host.typeKey(ENTER);
    program.run();
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
}

}  // namespace
