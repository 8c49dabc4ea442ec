// Main menu item 3: the set-up screen with its questions, the range and its
// normalisation, the empty file, the change of data file, the number too large,
// and the statistics at the end of a run.
#include <gtest/gtest.h>

#include <string>

#include "learning/learning_script.h"
#include "support/program_run.h"

namespace {

using learning_tests::ANIMALS;
using learning_tests::fileOf;
using learning_tests::numberedFile;
using learning_tests::openTestRun;
using learning_tests::SetUpKeys;
using learning_tests::startRun;
using learning_tests::storedStatus;
using learning_tests::tonesAt;
using learning_tests::typeLine;
using testing_support::ENTER;
using testing_support::F1;
using testing_support::ProgramRun;

// Shown from column 5 and 68 characters wide, which puts the cursor for the answer in column 73.
const std::string FILE_QUESTION = " Do you want to select a DIFFERENT DATA FILE for testing (Yes/No) ? ";
// Finding this title in row 3 is how the tests below recognise that a run has returned to the main
// menu.
const std::string MAIN_MENU_TITLE = "   MAIN MENU <LINGOTRAXER> Professional Learning System   ";

// Opens the set-up on a file of three vocables and answers nothing yet, so the first key a test
// types goes to the data file question.
void openAnimals(ProgramRun& program) {
    program.directory.writeFile("VOCABLE.DAT", fileOf(ANIMALS));
    openTestRun(program);
}

TEST(TestRunSetUp, AsksFirstForADifferentDataFile) {
    ProgramRun program;
    openAnimals(program);
    program.run();

    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(1, 1, 80, 7, 1));
    EXPECT_EQ(program.text(24, 33, 15), " <VOCABLE.DAT> ");
    EXPECT_TRUE(program.coloured(24, 33, 15, 7, 1));
    EXPECT_EQ(program.cell(2, 29).ch, 201);
    EXPECT_EQ(program.cell(4, 50).ch, 188);
    EXPECT_EQ(program.text(3, 30, 20), " TESTING VOCABULARY ");
    EXPECT_TRUE(program.coloured(3, 29, 22, 15, 0));
    // The foreground is taken from the first cell of the row itself, so this checks background 1
    // and one uniform foreground across columns 2 to 79, without fixing which foreground it is.
    for (int row : {5, 12, 23}) EXPECT_TRUE(program.coloured(row, 2, 78, program.cell(row, 2).foreground(), 1)) << row;
    EXPECT_EQ(program.text(21, 5, 68), FILE_QUESTION);
    EXPECT_TRUE(program.coloured(21, 5, 68, 7, 1));
    EXPECT_EQ(program.cursor().row, 21);
    EXPECT_EQ(program.cursor().column, 73);
    EXPECT_TRUE(program.cursor().visible);
}

TEST(TestRunSetUp, DirectionQuestionTakesOnlyOneToThree) {
    // Reference run that stops at the direction question. The next run adds only keys that must be
    // refused, so its whole screen and its number of tones have to match this one.
    ProgramRun asked;
    openAnimals(asked);
    asked.host.type("n");
    asked.run();
    EXPECT_EQ(asked.text(21, 2, 78), " *********************** Input number  ( 1 - 3 ) **************************** ");
    EXPECT_EQ(asked.text(6, 2, 76), " LANGUAGE 1 or LANGUAGE 2 or BOTH languages (3) at random for testing ... ? ");
    EXPECT_EQ(asked.cursor().row, 6);
    EXPECT_EQ(asked.cursor().column, 78);

    ProgramRun refused;
    openAnimals(refused);
    refused.host.type("n");
    refused.host.type("x4");
    refused.host.typeKey(F1);
    refused.host.typeKey(ENTER);
    refused.run();
    EXPECT_EQ(refused.snapshot(), asked.snapshot());
    EXPECT_EQ(refused.host.tones().size(), asked.host.tones().size()) << "refused keys make no sound";

    ProgramRun chosen;
    openAnimals(chosen);
    // The n keeps the data file, x is refused and 2 is accepted, so a refused key does not block
    // the valid one after it.
    chosen.host.type("nx2");
    chosen.run();
    // The announcement overwrites the whole question row: 18 blanks, 41 characters and 19 blanks
    // make 78, with the text itself starting in column 20.
    EXPECT_EQ(chosen.text(6, 2, 78), std::string(18, ' ') + " You have chosen LANGUAGE 2 for testing !" + std::string(19, ' '));
    EXPECT_EQ(chosen.text(21, 2, 78), std::string(78, ' '));
    EXPECT_EQ(chosen.text(8, 2, 75), " Should the VOCABLE AFFIX be shown during testing on first try  (Yes/No) ? ");
}

TEST(TestRunSetUp, EachDirectionIsAnnounced) {
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"1", " You have chosen LANGUAGE 1 for testing !"},
                 {"2", " You have chosen LANGUAGE 2 for testing !"},
                 {"3", " You have chosen BOTH languages at random !"}};
    for (const auto& c : cases) {
        ProgramRun program;
        openAnimals(program);
        program.host.type("N");
        program.host.type(c.key);
        program.run();
        // The width read from the screen follows the expected text, because the announcements need
        // not be equally long.
        EXPECT_EQ(program.text(6, 20, static_cast<int>(std::string(c.text).size())), c.text);
    }
}

TEST(TestRunSetUp, HintQuestionRefusesNonDigitsWithASound) {
    ProgramRun program;
    openAnimals(program);
    // N keeps the data file, 1 picks the direction and y asks for the affix, which leaves the run
    // waiting at the hint question. The answer is echoed as a capital in column 77, right behind
    // the 75 characters that start in column 2.
    program.host.type("N1y");
    program.run();
    EXPECT_EQ(program.text(8, 77, 1), "Y");
    EXPECT_EQ(program.text(10, 2, 75), " Maximal number of letters to be shown as HINT after wrong answer  (0-9) ? ");
    const int fallingBefore = tonesAt(program, 1200);

    ProgramRun refused;
    openAnimals(refused);
    refused.host.type("N1yab");
    refused.host.typeKey(F1);
    refused.host.type("7");
    refused.run();
    // The keys a, b and F1 each add one 1200 tone, unlike at the direction question, where refused
    // keys are silent. The 7 adds none.
    EXPECT_EQ(tonesAt(refused, 1200), fallingBefore + 3);
    EXPECT_EQ(refused.text(10, 77, 1), "7");
    EXPECT_EQ(refused.text(12, 20, 33), " Please enter RANGE for TESTING: ");
    EXPECT_EQ(refused.text(13, 20, 30), " (Vocable Nr. 1 - 3 available)");
    EXPECT_EQ(refused.text(14, 20, 22), "      between number  ");
    EXPECT_EQ(refused.cursor().row, 14);
    EXPECT_EQ(refused.cursor().column, 44);
}

TEST(TestRunSetUp, RangeIsNormalisedIntoTheFile) {
    // The two ends may come in either order and are fitted into the ten records: 50 and 3 give 3
    // to 10, while 20 and 30 both end up at 10. Empty input and 0 become 1. Characters that are
    // not digits are dropped, so "a1b" counts as 1 and "-7" as 7.
    const struct {
        const char *first, *last;
        const char* shown;
    } cases[] = {
        {"", "", " Vocable number 1 to 1 will be tested !"},
        {"50", "3", " Vocable number 3 to 10 will be tested !"},
        {"20", "30", " Vocable number 10 to 10 will be tested !"},
        {"0", "0", " Vocable number 1 to 1 will be tested !"},
        {"a1b", "-7", " Vocable number 1 to 7 will be tested !"},
        {"4", "4", " Vocable number 4 to 4 will be tested !"},
    };
    for (const auto& c : cases) {
        ProgramRun program;
        program.directory.writeFile("VOCABLE.DAT", numberedFile(10));
        openTestRun(program);
        // N keeps the data file, 1 is the direction, N hides the affix and 0 allows no hint
        // letters; the next input is the lower end of the range.
        program.host.type("N1N0");
        typeLine(program, c.first);
        typeLine(program, c.last);
        program.run();
        const std::string shown = c.shown;
        EXPECT_EQ(program.text(17, 20, static_cast<int>(shown.size())), shown) << c.first << "/" << c.last;
        EXPECT_TRUE(program.coloured(17, 2, 78, 14, 0)) << "a black bar";
        EXPECT_EQ(program.text(15, 20, 22), "      and number ...  ");
        EXPECT_EQ(program.text(19, 2, 75), " Test ALL vocables just ONCE during first round ............... (Yes/No) ? ");
        EXPECT_TRUE(program.coloured(19, 2, 75, 7, 1));
    }
}

TEST(TestRunSetUp, RangeNumberTooLargeLeavesForTheMainMenu) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", numberedFile(10));
    openTestRun(program);
    program.host.type("N1N0");
    // Being beyond the file is not what fails here, since 20 is merely cut to 10 on a file of the
    // same size. The notice comes after the first number, without asking for the second.
    typeLine(program, "40000");
    program.run();
    EXPECT_EQ(program.text(22, 4, 74), "The chosen number was too high for your computer ** Go on with <ENTER> ** ");

    ProgramRun menu;
    menu.directory.writeFile("VOCABLE.DAT", numberedFile(10));
    openTestRun(menu);
    menu.host.type("N1N0");
    typeLine(menu, "40000");
    menu.host.typeKey(ENTER);
    menu.run();
    EXPECT_EQ(menu.text(3, 11, 58), MAIN_MENU_TITLE);
}

TEST(TestRunSetUp, LogNoticeThenTheOfferToChangeStatusLevels) {
    ProgramRun notice;
    notice.directory.writeFile("VOCABLE.DAT", numberedFile(10));
    openTestRun(notice);
    notice.host.type("N1N0");
    typeLine(notice, "3");
    typeLine(notice, "10");
    // A key that is neither Y nor N counts as no at the question about testing all vocables once,
    // which is why N is expected in column 77.
    notice.host.type("x");
    notice.run();
    EXPECT_EQ(notice.text(19, 77, 1), "N");
    // The notice fills columns 3 to 78 of its row: 17 blanks, 47 characters and 12 blanks make 76.
    EXPECT_EQ(notice.text(21, 3, 76), std::string(17, ' ') + " The program will keep a LOG on wrong answers !" + std::string(12, ' '));
    EXPECT_TRUE(notice.coloured(21, 3, 76, 12, 0));
    EXPECT_EQ(notice.text(22, 3, 76), "  It will tend to test these more frequentely for better learning results!  ");
    EXPECT_TRUE(notice.coloured(22, 3, 76, 12, 0));
    EXPECT_EQ(notice.text(23, 28, 25), "[Hit any key to continue]");
    EXPECT_TRUE(notice.coloured(23, 28, 25, 7, 1));
    EXPECT_FALSE(notice.cursor().visible);

    ProgramRun offer;
    offer.directory.writeFile("VOCABLE.DAT", numberedFile(10));
    openTestRun(offer);
    offer.host.type("N1N0");
    typeLine(offer, "3");
    typeLine(offer, "10");
    // Y answers the question about testing once and the space dismisses the notice, after which
    // its rows are blank and the offer takes row 22.
    offer.host.type("Y ");
    offer.run();
    EXPECT_EQ(offer.text(21, 2, 78), std::string(78, ' '));
    EXPECT_EQ(offer.text(23, 2, 78), std::string(78, ' '));
    // The offer repeats the range typed above. Its length is used for the reading width, the
    // coloured stretch and the cursor position, so they stay in step if the text changes.
    const std::string question = " MODIFY the STATUS of vocable # 3 - 10  ... (Yes/No) ? ";
    EXPECT_EQ(offer.text(22, 10, static_cast<int>(question.size())), question);
    EXPECT_TRUE(offer.coloured(22, 10, static_cast<int>(question.size()), 7, 1));
    EXPECT_EQ(offer.cursor().row, 22);
    EXPECT_EQ(offer.cursor().column, 10 + static_cast<int>(question.size()));
    EXPECT_TRUE(offer.cursor().visible);
}

TEST(TestRunSetUp, EmptyDataFileEndsTheRunWithANotice) {
    // No data file is written here, so the run starts without a single vocable. The notice appears
    // once N has settled which file to use, before any other question.
    ProgramRun program;
    openTestRun(program);
    program.host.type("N");
    program.run();
    EXPECT_EQ(program.text(21, 2, 78), " No vocabulary in this data file !! ***** Input your vocables first ! ******* ");
    EXPECT_FALSE(program.cursor().visible);

    ProgramRun menu;
    openTestRun(menu);
    menu.host.type("N ");
    menu.run();
    EXPECT_EQ(menu.text(3, 11, 58), MAIN_MENU_TITLE);
}

TEST(TestRunSetUp, FileDialogLeftWithoutChangeAsksAgain) {
    ProgramRun program;
    openAnimals(program);
    // Y opens the file dialog and N leaves it. The question then stands there unanswered, with a
    // blank in column 73, and row 6 shows that the direction has not been asked for yet.
    program.host.type("YN");
    program.run();
    EXPECT_EQ(program.text(21, 5, 68), FILE_QUESTION);
    EXPECT_EQ(program.text(21, 73, 1), " ");
    EXPECT_EQ(program.text(24, 33, 15), " <VOCABLE.DAT> ");
    EXPECT_EQ(program.text(6, 2, 78), std::string(78, ' '));
}

TEST(TestRunSetUp, RunGoesOnWithTheChosenDataFile) {
    ProgramRun program;
    openAnimals(program);
    program.host.type("YYN");
    typeLine(program, "other");
    // With this the dialog is finished and the same question is asked again, now over the new
    // file. The typed "other" has become OTHER.DAT, in capitals and with the extension; its label
    // is two characters shorter and starts one column further right, which keeps it centred.
    program.host.type("Y ");
    program.run();
    EXPECT_EQ(program.text(24, 34, 13), " <OTHER.DAT> ");
    EXPECT_EQ(program.text(21, 5, 68), FILE_QUESTION);

    ProgramRun empty;
    openAnimals(empty);
    empty.host.type("YYN");
    typeLine(empty, "other");
    // The final N accepts the new file. VOCABLE.DAT holds three vocables, so the notice about
    // missing vocabulary proves that the run has switched to OTHER.DAT.
    empty.host.type("Y N");
    empty.run();
    EXPECT_EQ(empty.text(21, 2, 78), " No vocabulary in this data file !! ***** Input your vocables first ! ******* ");
    EXPECT_TRUE(empty.directory.exists("OTHER.DAT"));
}

// A run on five vocables: wrong then right, wrong twice, right, empty, then stop.
void typeFourQuestions(ProgramRun& program) {
    // The two extra vocables are never asked, which gives the statistics something to count as not
    // yet tested.
    std::vector<learning_tests::Vocable> vocables = ANIMALS;
    vocables.push_back({2, "Maus", "die", "mouse", "the"});
    vocables.push_back({2, "Pferd", "das", "horse", "the"});
    SetUpKeys keys;
    keys.last = "5";
    // Every question by the bypass, so that its first draw is asked: 2, 2, 1, 3.
    startRun(program, vocables, keys, {0.3, 0.25, 0.3, 0.25, 0.3, 0.0, 0.3, 0.5});
    // Vocable 2 is asked twice, first solved on the second try, then missed with x and y. Vocable
    // 1 is right at once, and the blank answer to vocable 3 ends its question without a second
    // try. Y goes on to the next question, the last N stops the run.
    typeLine(program, "cat");
    typeLine(program, "dog");
    program.host.type("Y");
    typeLine(program, "x");
    typeLine(program, "y");
    program.host.type("Y");
    typeLine(program, "house");
    program.host.type("Y");
    typeLine(program, " ");
    program.host.type("N");
}

TEST(TestRunStatistics, ShowsTheFiveFiguresOfTheRun) {
    ProgramRun program;
    typeFourQuestions(program);
    program.run();

    // Four questions were asked, two of them solved (dog, house). The wrong answers are cat, x and
    // y; the blank one is not counted. Three different vocables came up, so 4 and 5 remain
    // untested. Only 1 and 2 were ever answered correctly, which leaves three of five without a
    // right answer.
    EXPECT_EQ(program.text(11, 20, 41), "TOTAL Number of Vocables Tested     :  4 ");
    EXPECT_EQ(program.text(13, 20, 41), "Total Number of RIGHT Answers       :  2 ");
    EXPECT_EQ(program.text(15, 20, 41), "Total Number of WRONG Answers       :  3 ");
    EXPECT_EQ(program.text(17, 20, 41), "Number of Vocables NOT YET TESTED   :  2 ");
    EXPECT_EQ(program.text(19, 20, 41), "Number of Vocables NO RIGHT ANSWER  :  3 ");
    EXPECT_EQ(storedStatus(program, 1), 2);
    EXPECT_EQ(storedStatus(program, 2), 1);
    EXPECT_EQ(storedStatus(program, 3), 5);
    // Vocable 4 was not asked and keeps the status 2 it was written with.
    EXPECT_EQ(storedStatus(program, 4), 2);
}

TEST(TestRunStatistics, ScreenLayoutAndTheWayBack) {
    ProgramRun program;
    typeFourQuestions(program);
    program.run();
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(1, 1, 80, 14, 1));
    EXPECT_EQ(program.text(6, 29, 23), "Data File <VOCABLE.DAT>");
    EXPECT_EQ(program.text(8, 32, 17), " Vocable # 1 - 5 ");
    EXPECT_EQ(program.text(3, 27, 26), "STATISTICS of TEST RESULTS");
    EXPECT_EQ(program.cell(2, 20).ch, 201);
    EXPECT_EQ(program.cell(4, 60).ch, 188);
    EXPECT_TRUE(program.coloured(11, 20, 42, 14, 1));
    EXPECT_EQ(program.text(22, 30, 23), "Continue with any key !");
    EXPECT_TRUE(program.coloured(22, 30, 23, 7, 1));
    EXPECT_FALSE(program.cursor().visible);

    ProgramRun back;
    typeFourQuestions(back);
    // The key x stands for any key at the statistics screen, which leads straight to the main
    // menu.
    back.host.type("x");
    back.run();
    EXPECT_EQ(back.text(3, 11, 58), MAIN_MENU_TITLE);
}

}  // namespace
