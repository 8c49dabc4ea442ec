// The status level change dialog, offered by the set-up of a test run: its screen,
// every level to 1 at once, one level changed into another with N, R and Y, the
// offer to modify more, and the levels found in the data file afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning/learning_script.h"
#include "support/program_run.h"

namespace {

using learning_tests::fileOf;
using learning_tests::openTestRun;
using learning_tests::SetUpKeys;
using learning_tests::storedStatus;
using learning_tests::tonesAt;
using learning_tests::typeSetUp;
using learning_tests::Vocable;
using testing_support::F1;
using testing_support::ProgramRun;

// The dialog runs over vocables 2 to 5, so the levels 7, 3, 12 and 0 are within its reach.
// Vocables 1 and 6 also hold 3, which exposes a change that leaks past either end of the range,
// and 12 and 0 lie outside the levels 1 to 9 that the dialog offers.
const std::vector<int> LEVELS = {3, 7, 3, 12, 0, 3};
const std::string OLD_LEVEL_QUESTION = "Which vocable STATUS LEVEL would you like to CHANGE  (1-9) ? ";
const std::string MODIFY_MORE = "Changes DONE !  ***  Modify more STATUS LEVELS (Yes/No) ? ";

// Six vocables of the levels above; the dialog opened over vocables 2 to 5.
void openDialog(ProgramRun& program) {
    std::vector<Vocable> vocables;
    for (std::size_t k = 0; k < LEVELS.size(); ++k)
        vocables.push_back({LEVELS[k], "Wort" + std::to_string(k + 1), "", "word" + std::to_string(k + 1), ""});
    // The data file has to be in place before the test run is opened, because the range asked for
    // below refers to its records.
    program.directory.writeFile("VOCABLE.DAT", fileOf(vocables));
    openTestRun(program);
    SetUpKeys keys;
    keys.first = "2";
    keys.last = "5";
    // The yes to the offer at the end of the set-up is what opens the dialog.
    keys.modifyStatus = "y";
    typeSetUp(program, keys);
}

// Reads one status per vocable back from the data file, in the order of LEVELS, so that a test can
// compare the whole list at once. Record numbers start at 1, so levels[0] belongs to vocable 1.
std::vector<int> storedLevels(const ProgramRun& program) {
    std::vector<int> levels;
    for (int k = 1; k <= static_cast<int>(LEVELS.size()); ++k) levels.push_back(storedStatus(program, k));
    return levels;
}

TEST(StatusLevelDialog, ScreenExplainsTheLevelsAndAsksAboutAllOfThem) {
    ProgramRun program;
    openDialog(program);
    program.run();

    for (int row = 1; row <= 24; ++row) EXPECT_EQ(program.cell(row, 40).background(), 2) << row;
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(1, 1, 80, 15, 2));
    EXPECT_EQ(program.cell(3, 3).ch, 201);
    EXPECT_EQ(program.cell(5, 77).ch, 188);
    EXPECT_EQ(program.text(4, 26, 28), " CHANGING the Vocable STATUS");
    EXPECT_TRUE(program.coloured(4, 26, 28, 15, 2));
    EXPECT_EQ(program.text(7, 21, 41), "Range of Selected Vocable Numbers  2 - 5 ");
    EXPECT_EQ(program.text(9, 10, 59), "Vocable status       > 1 <   will be tested most frequently");
    // Only the digit and the blanks beside it are inverted: the text starts in column 10, its ">"
    // falls on column 31, " 1 " on 32 to 34, and the "<" in column 35 is back in 15 on 2.
    EXPECT_TRUE(program.coloured(9, 32, 3, 0, 7));
    EXPECT_TRUE(program.coloured(9, 35, 34, 15, 2));
    EXPECT_EQ(program.text(10, 14, 43), "and vocable status   > 9 <   least likely !");
    EXPECT_TRUE(program.coloured(10, 36, 3, 0, 7));
    EXPECT_EQ(program.text(12, 10, 47), "Do you want to change ALL vocable STATUS LEVELS");
    EXPECT_EQ(program.text(13, 25, 45), "of the selected range to  > 1 <   (Yes/No) ? ");
    EXPECT_EQ(program.cursor().row, 13);
    // The cursor waits directly behind the question: column 25 plus 45 characters gives 70.
    EXPECT_EQ(program.cursor().column, 70);
    EXPECT_TRUE(program.cursor().visible);
}

TEST(StatusLevelDialog, AllToOneChangesTheWholeRangeAtOnce) {
    ProgramRun program;
    openDialog(program);
    program.host.type("y");
    program.run();

    // Unlike the change of a single level, this takes in levels outside 1 to 9 as well: 7, 3, 12
    // and 0 all become 1, while the 3 of vocables 1 and 6 stays.
    EXPECT_EQ(storedLevels(program), (std::vector<int>{3, 1, 1, 1, 1, 3}));
    EXPECT_EQ(program.text(13, 70, 1), "Y");
    EXPECT_EQ(program.text(18, 10, 60), "The STATUS of the SELECTED vocables will be CHANGED to > 1 <");
    EXPECT_EQ(program.text(20, 12, 58), MODIFY_MORE);
    EXPECT_EQ(program.cursor().row, 20);
    EXPECT_EQ(program.cursor().column, 70);
    EXPECT_TRUE(program.cursor().visible);
}

TEST(StatusLevelDialog, ModifyMoreOffersOneLevelWithoutTheAllQuestion) {
    ProgramRun program;
    openDialog(program);
    // The first y sets the range to 1, the second accepts the offer to modify more.
    program.host.type("yy");
    program.run();
    EXPECT_EQ(program.text(12, 2, 78), std::string(78, ' '));
    EXPECT_EQ(program.text(13, 2, 78), std::string(78, ' '));
    EXPECT_EQ(program.text(15, 10, 61), OLD_LEVEL_QUESTION);
    EXPECT_EQ(program.text(16, 31, 19), "[Enter <0> to QUIT]");
    EXPECT_EQ(program.cursor().row, 15);
    EXPECT_EQ(program.cursor().column, 71);

    ProgramRun quit;
    openDialog(quit);
    // The 0 answers the old-level question. It ends the dialog but does not take back what the
    // first y has already stored.
    quit.host.type("yy0");
    quit.run();
    EXPECT_EQ(quit.text(3, 33, 15), "VOCABLE TESTING") << "0 leaves the dialog for the questions";
    EXPECT_EQ(storedLevels(quit), (std::vector<int>{3, 1, 1, 1, 1, 3}));
}

TEST(StatusLevelDialog, OneLevelChangedAfterRedo) {
    ProgramRun redone;
    openDialog(redone);
    // After n and the old level 3, the 0 reaches the question for the new level, where it is
    // passed over instead of quitting; 7 is the first key accepted there.
    redone.host.type("n30x7");  // 0 and x are no new level
    redone.run();
    EXPECT_EQ(redone.text(16, 10, 61), "CHANGE status level < 3 > to what NEW STATUS LEVEL   (1-9) ? ");
    EXPECT_EQ(redone.text(16, 71, 1), "7");
    EXPECT_EQ(redone.text(18, 10, 66), "ALLRIGHT to CHANGE status of selected vocables from < 3 > to < 7 >");
    EXPECT_EQ(redone.text(19, 12, 56), "<N> for NO changes *** <R> for REDO *** <Y> to ACCEPT : ");
    EXPECT_TRUE(redone.coloured(19, 12, 56, 1, 7));

    ProgramRun program;
    openDialog(program);
    program.host.type("n37r");
    program.run();
    EXPECT_EQ(program.text(15, 10, 61), OLD_LEVEL_QUESTION) << "the old level is asked again";
    EXPECT_EQ(program.text(12, 2, 78), std::string(78, ' ')) << "without the all-levels question";
    EXPECT_EQ(program.text(18, 2, 78), std::string(78, ' '));
    EXPECT_EQ(storedLevels(program), LEVELS) << "nothing applied before the decision";

    ProgramRun accepted;
    openDialog(accepted);
    // R drops the pair 3 and 7, then 3 and 5 are asked for afresh and Y applies them. Vocable 3
    // ending at 5 and not at 7 shows that the first pair left no trace.
    accepted.host.type("n37r35y");
    accepted.run();
    EXPECT_EQ(accepted.text(19, 68, 1), "Y");
    EXPECT_EQ(accepted.text(20, 12, 58), MODIFY_MORE);
    // In the range only level 3 became 5; levels outside 1 to 9 and the records outside
    // the range keep theirs.
    EXPECT_EQ(storedLevels(accepted), (std::vector<int>{3, 7, 5, 12, 0, 3}));
}

TEST(StatusLevelDialog, RefusedOldLevelKeysSoundAndAnyKeyButYEnds) {
    // This run stops at the old-level question and supplies the number of 1200 tones heard up to
    // there, so that the two added by the refused keys a and F1 can be told apart.
    ProgramRun asked;
    openDialog(asked);
    asked.host.type("n");
    asked.run();
    const int fallingBefore = tonesAt(asked, 1200);

    ProgramRun program;
    openDialog(program);
    program.host.type("na");
    program.host.typeKey(F1);
    program.host.type("1");
    program.host.type("9");
    program.host.type("q");  // counts as Y
    program.host.type("n");  // modify more: no
    program.run();
    EXPECT_EQ(tonesAt(program, 1200), fallingBefore + 2);
    EXPECT_EQ(storedLevels(program), LEVELS) << "no vocable of level 1 in the range";
    EXPECT_EQ(program.text(3, 33, 15), "VOCABLE TESTING");
}

TEST(StatusLevelDialog, NoAtTheDecisionChangesNothing) {
    ProgramRun program;
    openDialog(program);
    // The keys are no to all levels, old level 1, new level 2 and N at the decision. None is left
    // for an offer to modify more, so N has to leave the dialog directly.
    program.host.type("n12n");
    program.run();
    EXPECT_EQ(storedLevels(program), LEVELS);
    EXPECT_EQ(program.text(3, 33, 15), "VOCABLE TESTING");
}

TEST(StatusLevelDialog, SameOldAndNewLevelRewritesTheRangeUnchanged) {
    ProgramRun program;
    openDialog(program);
    // Comparing the bytes covers the whole file and not just the status fields. The last n typed
    // below declines the offer to modify more, which follows Y even when both levels are the same.
    const std::string before = program.directory.readFile("VOCABLE.DAT");
    program.host.type("n33yn");
    program.run();
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), before);
    EXPECT_EQ(program.text(3, 33, 15), "VOCABLE TESTING");
}

}  // namespace
