// Main menu item 2: the number screen and its stepping, the vocable shown in its
// colours, the change through the form with its questions, and numbers too high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/scripted_keys.h"
#include "support/program_run.h"

namespace {

using editing_tests::padded;
using editing_tests::typeAll;
using testing_support::DEL;
using testing_support::DOWN;
using testing_support::ENTER;
using testing_support::HOME;
using testing_support::INS;
using testing_support::PGDN;
using testing_support::ProgramRun;
using testing_support::recordBytes;

// The prompts are compared with a fixed number of cells, 37 here and 70 for the next one, so a
// changed text needs its width changed where it is read.
const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";
const std::string CONTINUE_PROMPT = " ********   Any key continues  !    ********   QUIT with <Q>  ******* ";
const std::string CORRECT_QUESTION =
    "                    INPUT CORRECT  (Yes/No)  ?                                ";

// Record k of the fixtures: status k % 9 + 1, "Wort<k>" / "word<k>".
std::string fixtureRecord(int k) {
    // Records 1 to 8 get status 2 to 9, and only 9, 18 and so on get 1. A save that sets status 1
    // is therefore visible on the small fixtures used below.
    const std::string n = std::to_string(k);
    return recordBytes(k % 9 + 1, "Wort" + n, "der", "word" + n, "the");
}

// Numbers start at 1 and follow file order, so record k is also the vocable that the number screen
// calls k.
std::string fixtureFile(int count) {
    std::string bytes;
    for (int k = 1; k <= count; ++k) bytes += fixtureRecord(k);
    return bytes;
}

// Main menu item 2 on a fixture file.
void openModify(ProgramRun& program, int count) {
    // The file is written at once while the keys wait for run(), so it is in place when the
    // program starts.
    program.directory.writeFile("VOCABLE.DAT", fixtureFile(count));
    program.skipIntro();
    program.host.type("2");
}

// Types a number line ended by Enter.
void typeNumber(ProgramRun& program, const std::string& line) {
    // An empty line sends Enter alone, which asks for the next vocable.
    program.host.type(line);
    program.host.typeKey(ENTER);
}

std::string shownNumberLine(const ProgramRun& program) { return program.text(2, 11, 40); }

// Padded to the 40 cells that shownNumberLine reads: number 2 gives 38 characters and two blanks,
// number 10 gives 39 and one. A number of more than three digits would be cut.
std::string shownLine(int k) {
    std::string line = "Vocable Nr. " + std::to_string(k) + " has the following data: ";
    line.resize(40, ' ');
    return line;
}

// Looks at the screen as it is when called; after run() that is the screen on which the script
// ended.
bool showsMainMenu(const ProgramRun& program) { return program.text(22, 30, 37) == MAIN_MENU_PROMPT; }

// No key follows the menu choice, so the script ends at the number question and the checks after
// run() see that screen.
TEST(ShowModifyVocable, NumberScreenShowsTheHighestNumber) {
    ProgramRun program;
    openModify(program, 10);
    program.run();
    EXPECT_TRUE(program.coloured(2, 2, 24, 1, 7));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_TRUE(program.coloured(1, 1, 80, 9, 0));
    EXPECT_EQ(program.cell(20, 1).ch, 204);
    EXPECT_EQ(program.cell(20, 40).ch, 205);
    EXPECT_EQ(program.cell(20, 80).ch, 185);
    EXPECT_TRUE(program.coloured(20, 1, 80, 9, 0));
    EXPECT_EQ(program.cell(3, 27).ch, 201);
    EXPECT_EQ(program.cell(5, 54).ch, 188);
    EXPECT_TRUE(program.coloured(3, 27, 28, 15, 1));
    EXPECT_EQ(program.text(4, 28, 26), " SHOW / MOFIFY VOCABULARY ");
    EXPECT_TRUE(program.coloured(4, 28, 26, 15, 1));
    EXPECT_EQ(program.text(8, 11, 40), "Input NUMBER of VOCABLE ............... ");
    EXPECT_TRUE(program.coloured(8, 11, 40, 1, 7));
    EXPECT_EQ(program.text(8, 55, 23), std::string(23, ' '));
    EXPECT_EQ(program.text(22, 23, 32), " Highest available number is 10 ");
    EXPECT_TRUE(program.coloured(22, 23, 32, 1, 7));
    // The cursor waits at column 56, one cell inside the blank stretch that begins at column 55.
    EXPECT_EQ(program.cursor().row, 8);
    EXPECT_EQ(program.cursor().column, 56);
    EXPECT_TRUE(program.cursor().visible);
    EXPECT_EQ(program.cursor().firstLine, 0);
    EXPECT_EQ(program.cursor().lastLine, 7);
}

// Writes no fixture, so start-up creates an empty data file. The message has to be read in
// mid-script, because the key that follows replaces it with the main menu.
TEST(ShowModifyVocable, EmptyFileSaysSoAndReturnsAfterAKey) {
    ProgramRun program;
    program.skipIntro();
    program.host.type("2");
    std::string message;
    std::string prompt;
    // Both flags start as false, so the test also fails if the step that sets them never runs.
    bool colours = false;
    bool cursorHidden = false;
    program.host.doAt([&] {
        message = program.text(8, 2, 78);
        prompt = program.text(16, 29, 25);
        colours = program.coloured(8, 2, 78, 14, 0) && program.coloured(16, 29, 25, 14, 0);
        cursorHidden = !program.cursor().visible;
    });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "      No vocables yet in this data file - first input vocabulary  !           ");
    EXPECT_EQ(prompt, " Continue with any key ! ");
    EXPECT_TRUE(colours);
    EXPECT_TRUE(cursorHidden);
    EXPECT_TRUE(showsMainMenu(program));
}

// The two lists run in parallel: shown[i] is the vocable expected after lines[i], so they need the
// same length.
struct StepCase {
    const char* name;
    int count;
    std::vector<std::string> lines;  // the number typed at each pass
    std::vector<int> shown;          // the vocable each pass shows
};

// With 3 vocables, four bare Enters show 1, 2, 3 and then 1 again. "0" acts like a bare Enter, and
// "1x2" loses its x and means 12.
const StepCase STEP_CASES[] = {
    {"enter steps through and wraps", 3, {"", "", "", ""}, {1, 2, 3, 1}},
    {"zero is the next one", 3, {"0", "0"}, {1, 2}},
    {"a typed number is kept for the next step", 10, {"9", "", ""}, {9, 10, 1}},
    {"digits are kept and other characters dropped", 12, {"1x2"}, {12}},
    {"leading zeros", 12, {"007"}, {7}},
};

TEST(ShowModifyVocable, NumbersChooseTheVocableAndEnterStepsOn) {
    // Every row gets a fresh program, since the number reached in one session would decide where
    // the next Enter leads.
    for (const StepCase& step : STEP_CASES) {
        ProgramRun program;
        openModify(program, step.count);
        std::vector<std::string> shown;
        for (const std::string& line : step.lines) {
            typeNumber(program, line);
            // Read before the change question is answered, while the pass's own vocable is on the
            // screen; the lambda runs during run(), so the list it fills must live until then.
            program.host.doAt([&] { shown.push_back(shownNumberLine(program)); });
            program.host.type("N");  // no change
            program.host.type(" ");  // next pass
        }
        program.run();
        std::vector<std::string> expected;
        for (int k : step.shown) expected.push_back(shownLine(k));
        EXPECT_EQ(shown, expected) << step.name;
    }
}

// 25 is above 10, so the number is asked for again. The Enter that follows shows vocable 1, so the
// refused 25 is not kept as the place to step from.
TEST(ShowModifyVocable, NumberBeyondTheHighestAsksAgainAndEnterThenShowsTheFirst) {
    ProgramRun program;
    openModify(program, 10);
    typeNumber(program, "25");
    std::string again;
    std::string highest;
    program.host.doAt([&] {
        // 50 cells take in the 40 of the question and the first cells of the entry, proving that
        // the typed 25 was wiped.
        again = program.text(8, 11, 50);
        highest = program.text(22, 23, 32);
    });
    program.host.typeKey(ENTER);
    program.run();
    EXPECT_EQ(again, "Input NUMBER of VOCABLE ............... " + std::string(10, ' '));
    EXPECT_EQ(highest, " Highest available number is 10 ");
    EXPECT_EQ(shownNumberLine(program), shownLine(1));
}

// Unlike 25 with 10 vocables, 40000 is not asked for again: a message appears and the next key,
// here a blank, leads to the main menu with the file untouched.
TEST(ShowModifyVocable, NumberTooHighForAnIntegerGoesBackToTheMainMenu) {
    ProgramRun program;
    openModify(program, 3);
    typeNumber(program, "40000");
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 74); });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "The chosen number was too high for your computer ** Go on with <ENTER> ** ");
    EXPECT_TRUE(showsMainMenu(program));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fixtureFile(3));
}

TEST(ShowModifyVocable, VocableIsShownInItsColoursWithItsBytes) {
    ProgramRun program;
    // The literal is split after \x84 because a hex escape takes every hex digit that follows, and
    // the d of "dchen" is one. The byte must reach the screen unchanged.
    program.directory.writeFile("VOCABLE.DAT", fixtureFile(1) + recordBytes(3, "M\x84" "dchen", "das", "girl", "the"));
    program.skipIntro();
    program.host.type("2");
    typeNumber(program, "2");
    program.run();
    EXPECT_TRUE(program.coloured(1, 1, 80, 1, 7));
    EXPECT_EQ(program.cell(24, 1).ch, 200);
    EXPECT_EQ(program.text(2, 11, 38), "Vocable Nr. 2 has the following data: ");
    EXPECT_EQ(program.text(3, 2, 12), " LANGUAGE 1:");
    // Each text takes 32 cells: the 30 of the field with one blank on either side.
    EXPECT_EQ(program.text(3, 15, 32), " " + padded("M\x84" "dchen") + " ");
    EXPECT_EQ(program.text(3, 48, 32), " " + padded("das") + " ");
    EXPECT_TRUE(program.coloured(3, 2, 12, 3, 4));
    EXPECT_TRUE(program.coloured(3, 15, 32, 3, 4));
    EXPECT_TRUE(program.coloured(3, 48, 32, 3, 4));
    EXPECT_EQ(program.text(4, 2, 12), " LANGUAGE 2:");
    EXPECT_EQ(program.text(4, 15, 32), " " + padded("girl") + " ");
    EXPECT_EQ(program.text(4, 48, 32), " " + padded("the") + " ");
    EXPECT_TRUE(program.coloured(4, 2, 12, 2, 5));
    EXPECT_TRUE(program.coloured(4, 15, 32, 2, 5));
    EXPECT_TRUE(program.coloured(4, 48, 32, 2, 5));
    EXPECT_EQ(program.text(5, 10, 53), " Do you want to change these data      (Yes/No)   ?  ");
    EXPECT_TRUE(program.coloured(5, 10, 53, 1, 7));
}

TEST(ShowModifyVocable, NoChangeGoesStraightToTheContinuePrompt) {
    ProgramRun program;
    openModify(program, 3);
    typeNumber(program, "2");
    program.host.type("n");
    program.run();
    // The answer is echoed as a capital in the cell right after the question, which fills columns
    // 10 to 62.
    EXPECT_EQ(program.text(5, 63, 1), "N");
    // The form's heading would stand here, so blanks show that the form was never opened.
    EXPECT_EQ(program.text(6, 20, 38), std::string(38, ' '));
    EXPECT_EQ(program.text(23, 5, 70), CONTINUE_PROMPT);
    EXPECT_TRUE(program.coloured(23, 5, 70, 1, 7));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fixtureFile(3));
}

TEST(ShowModifyVocable, ChangeIsSavedInPlaceTrimmedWithStatus1) {
    ProgramRun program;
    openModify(program, 3);
    typeNumber(program, "2");
    program.host.type("Y");
    std::string header;
    std::string field;
    // Taken before any editing key, so the field must already hold the stored vocable.
    program.host.doAt([&] {
        header = program.text(6, 20, 38);
        field = program.text(10, 30, 30);
    });
    // Insert mode puts "  X" before "Wort2", and the leading blanks are trimmed on saving, which
    // leaves "XWort2". Three Downs lead to the fourth field, where "a" replaces the t of "the": it
    // lands on the first place and no longer inserts. PgDn ends the form from any field.
    typeAll(program, {HOME, INS, "  X", DOWN, DOWN, DOWN, "a", PGDN});
    std::string question;
    bool questionShown = false;
    program.host.doAt([&] {
        question = program.text(21, 2, 78);
        // The answer box is the three cells 49 to 51, and the cursor stands in the middle one,
        // where the answer then appears.
        questionShown = program.coloured(21, 2, 47, 7, 0) && program.coloured(21, 49, 3, 1, 7) &&
                        program.cursor().row == 21 && program.cursor().column == 50 &&
                        program.cursor().firstLine == 0 && program.cursor().visible;
    });
    program.host.type("y");
    program.run();
    EXPECT_EQ(header, "   ENTER NEW DATA for this vocable  : ");
    EXPECT_EQ(field, padded("Wort2"));
    EXPECT_EQ(question, CORRECT_QUESTION);
    EXPECT_TRUE(questionShown);
    EXPECT_EQ(program.text(21, 50, 1), "Y");
    EXPECT_EQ(program.text(22, 2, 78),
              "  ****************  These changes have been SAVED to file ******************  ");
    EXPECT_TRUE(program.coloured(22, 2, 78, 14, 1));
    EXPECT_EQ(program.text(23, 5, 70), CONTINUE_PROMPT);
    // Record 2 had status 3 and now has 1; its neighbours are compared too, so a write at the
    // wrong place would show.
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"),
              fixtureRecord(1) + recordBytes(1, "XWort2", "der", "word2", "ahe") + fixtureRecord(3));
}

TEST(ShowModifyVocable, UnchangedSaveStillSetsStatus1) {
    ProgramRun program;
    openModify(program, 3);
    typeNumber(program, "3");  // status 4
    // PgDn straight after the form opens leaves all four texts alone, so the status, 4 before and
    // 1 after, is the only difference in the file.
    typeAll(program, {"Y", PGDN, "Y"});
    program.run();
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"),
              fixtureRecord(1) + fixtureRecord(2) + recordBytes(1, "Wort3", "der", "word3", "the"));
}

TEST(ShowModifyVocable, AnswerOtherThanYesIsShownAsTypedAndNothingIsWritten) {
    ProgramRun program;
    openModify(program, 3);
    typeNumber(program, "1");
    // "Z" does change the form's first field, so the untouched file proves that the answer "x"
    // threw a real change away.
    typeAll(program, {"Y", "Z", PGDN, "x"});
    program.run();
    EXPECT_EQ(program.text(21, 50, 1), "X");
    EXPECT_EQ(program.text(22, 2, 78),
              "  *************  These changes have NOT been saved to disk ! ***************  ");
    EXPECT_TRUE(program.coloured(22, 2, 78, 14, 0));
    EXPECT_EQ(program.text(23, 5, 70), CONTINUE_PROMPT);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fixtureFile(3));
}

TEST(ShowModifyVocable, EmptiedVocableIsNotSaved) {
    ProgramRun program;
    openModify(program, 3);
    typeNumber(program, "1");
    // Two Downs lead to the third field, and five Dels remove the five letters of "word1". PgDn
    // then brings the refusal on the row where the question would stand, so no answer is typed.
    typeAll(program, {"Y", DOWN, DOWN, DEL, DEL, DEL, DEL, DEL, PGDN});
    program.run();
    EXPECT_EQ(program.text(21, 2, 78),
              "    No empty string allowed for vocables !   ***  Vocable not saved ! ***     ");
    EXPECT_TRUE(program.coloured(21, 2, 78, 12, 0));
    EXPECT_EQ(program.text(23, 5, 70), CONTINUE_PROMPT);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fixtureFile(3));
}

// "x" at the continue prompt starts another pass and keeps 5, so a bare Enter shows 6. A small "q"
// is enough to leave, although the prompt names <Q>.
TEST(ShowModifyVocable, QEndsTheDialogAndAnyOtherKeyKeepsTheNumber) {
    ProgramRun program;
    openModify(program, 10);
    typeNumber(program, "5");
    program.host.type("N");
    program.host.type("x");
    typeNumber(program, "");
    std::string next;
    program.host.doAt([&] { next = shownNumberLine(program); });
    program.host.type("N");
    program.host.type("q");
    program.run();
    EXPECT_EQ(next, shownLine(6));
    EXPECT_TRUE(showsMainMenu(program));
}

}  // namespace
