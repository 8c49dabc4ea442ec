// The question screen through main menu item 3: its layout and colours, right,
// wrong and empty answers with their messages, hints and level changes, both
// directions and the random one, the once round and the continue question.
#include <gtest/gtest.h>

#include <string>

#include "learning/learning_script.h"
#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using learning_tests::ANIMALS;
using learning_tests::padded;
using learning_tests::SetUpKeys;
using learning_tests::startRun;
using learning_tests::storedStatus;
using learning_tests::typeLine;
using testing_support::ProgramRun;

// Round brackets are needed: with braces the two values would be taken as a list of characters and
// give a string of length two.
const std::string BLANKS_30(30, ' ');
constexpr char DOUBLE_LINE = static_cast<char>(205);

// Random numbers of a question on "Hund" / "dog", vocable 2 of 1 to 3: no bypass, one draw.
const std::vector<double> ASK_HUND = {0.0, 0.5};

// With a one-digit attempt and the 14 characters of ". TRY RIGHT  !" or ". TRY WRONG  !" this is
// 23 + 1 + 1 + 1 + 14 + 25 = 65 characters, the full width of the message bar from column 10 on.
std::string tryMessage(int attempt, const std::string& words) {
    return std::string(23, ' ') + " " + std::to_string(attempt) + " " + words + std::string(25, ' ');
}

// No answer is typed, so the screen is checked as it stands when the first answer is awaited.
// Counters are at zero, and neither the affix nor the solution may be visible yet.
TEST(QuestionScreen, ShowsTheVocableAndWaitsForTheFirstAnswer) {
    ProgramRun program;
    // The default keys ask language 1 over vocables 1 to 3 with hidden affix. The first number
    // gives bypass 0, the second 1 + 0.5 * 2 = 2, and "Hund" of level 1 is accepted at that first
    // draw.
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    program.run();

    EXPECT_EQ(program.text(1, 33, 15), " <VOCABLE.DAT> ");
    EXPECT_TRUE(program.coloured(1, 33, 15, 13, 1));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_EQ(program.text(24, 32, 17), " Vocable # 1 - 3 ");
    EXPECT_TRUE(program.coloured(24, 32, 17, 13, 1));
    for (int row : {5, 11, 20}) {
        EXPECT_EQ(program.cell(row, 1).ch, 204) << row;
        EXPECT_EQ(program.text(row, 2, 78), std::string(78, DOUBLE_LINE)) << row;
        EXPECT_EQ(program.cell(row, 80).ch, 185) << row;
        EXPECT_TRUE(program.coloured(row, 1, 80, 13, 1)) << row;
    }
    EXPECT_EQ(program.text(2, 10, 12), " Points = 0 ");
    EXPECT_TRUE(program.coloured(2, 10, 12, 7, 4));
    EXPECT_EQ(program.text(2, 60, 12), " Wrong  = 0 ");
    EXPECT_TRUE(program.coloured(2, 60, 12, 7, 0));
    EXPECT_EQ(program.text(3, 33, 15), "VOCABLE TESTING");
    EXPECT_TRUE(program.coloured(3, 33, 15, 12, 1));
    EXPECT_EQ(program.text(4, 10, 10), " Test # 1 ");
    EXPECT_TRUE(program.coloured(4, 10, 10, 1, 7));
    EXPECT_EQ(program.text(4, 60, 11), " First try ");
    EXPECT_TRUE(program.coloured(4, 60, 11, 0, 7));
    EXPECT_EQ(program.text(6, 33, 12), "Vocable # 2 ");
    EXPECT_TRUE(program.coloured(6, 33, 12, 12, 1));
    EXPECT_EQ(program.text(6, 60, 12), " Status = 1 ");
    EXPECT_TRUE(program.coloured(6, 60, 12, 4, 7));
    EXPECT_EQ(program.text(7, 10, 11), "TRANSLATE :");
    EXPECT_TRUE(program.coloured(7, 10, 11, 7, 1));
    EXPECT_EQ(program.text(9, 10, 30), padded("Hund"));
    EXPECT_TRUE(program.coloured(9, 10, 30, 15, 3));
    EXPECT_EQ(program.text(9, 45, 30), BLANKS_30) << "the affix stays hidden before the first answer";
    EXPECT_TRUE(program.coloured(9, 45, 30, 7, 1));
    EXPECT_EQ(program.text(10, 10, 70), std::string(70, ' '));
    EXPECT_EQ(program.text(13, 10, 18), "ENTER YOUR ANSWER:");
    EXPECT_TRUE(program.coloured(13, 10, 18, 15, 1));
    EXPECT_EQ(program.text(15, 3, 3), " 1.");
    EXPECT_TRUE(program.coloured(15, 3, 3, 7, 1));
    EXPECT_EQ(program.text(21, 2, 78), std::string(78, ' ')) << "the waiting message is gone";
    // The cursor waits on the row of the label " 1.", at the column where the typed answer will
    // begin.
    EXPECT_EQ(program.cursor().row, 15);
    EXPECT_EQ(program.cursor().column, 10);
    EXPECT_TRUE(program.cursor().visible);
    EXPECT_EQ(program.cursor().firstLine, 0);
    EXPECT_EQ(program.cursor().lastLine, 7);
}

// Normally the message is gone again before a key is awaited, so a failing read is used to hold
// the screen while it stands. The second run has the read repeated and must then carry on as if
// nothing had failed.
TEST(QuestionScreen, WaitingMessageStandsWhileTheVocableIsLookedFor) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    // The first record read of the search fails: the screen stops in the middle of it.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::READ, platform::ERROR_DISK_NOT_READY); },
                      0.0);
    program.run();
    EXPECT_EQ(program.text(21, 7, 69), " Please, wait one moment ...  Computer is looking for next vocable ! ");
    EXPECT_TRUE(program.coloured(21, 7, 69, 14, 1));

    ProgramRun retried;
    startRun(retried, ANIMALS, SetUpKeys{}, ASK_HUND);
    retried.host.doAt([] { platform::injectFault(platform::FaultSite::READ, platform::ERROR_DISK_NOT_READY); },
                      0.0);
    // This key answers the failure and has the read repeated; the first run has no such key and so
    // keeps the message on the screen.
    retried.host.type("C");
    retried.run();
    // Once the search has succeeded the message row is blanked over its whole inner width.
    EXPECT_EQ(retried.text(21, 2, 78), std::string(78, ' '));
    EXPECT_EQ(retried.text(9, 10, 30), padded("Hund")) << "the failed read was done again";
}

// One right answer must show up everywhere at once: points 0 to 1, level 1 to 2 on the screen and
// in the file, the solution uncovered and the continue question asked. No second try follows.
TEST(QuestionScreen, RightAnswerAtTheFirstTry) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    // Blanks before and after the word do not count in judging, yet the answer row keeps them as
    // typed.
    typeLine(program, "  dog ");
    program.run();

    EXPECT_EQ(program.text(2, 10, 12), " Points = 1 ");
    // Adding 16 to the foreground number makes the cell blink, so 16 + 15 is colour 15 blinking.
    EXPECT_TRUE(program.coloured(2, 10, 12, 16 + 15, 4)) << "blinking bright white on red";
    EXPECT_EQ(program.text(22, 10, 65), tryMessage(1, ". TRY RIGHT  !"));
    EXPECT_TRUE(program.coloured(22, 10, 65, 15, 4));
    // A right first try is reported on row 22, so row 21, which takes the message of a wrong first
    // try, stays blank.
    EXPECT_EQ(program.text(21, 10, 65), std::string(65, ' '));
    EXPECT_EQ(program.text(7, 10, 39), "Question(s) and the correct answer(s) :");
    EXPECT_TRUE(program.coloured(7, 10, 39, 15, 1));
    EXPECT_EQ(program.text(9, 45, 30), padded("der"));
    EXPECT_TRUE(program.coloured(9, 45, 30, 15, 3));
    EXPECT_EQ(program.text(10, 10, 30), padded("dog"));
    EXPECT_TRUE(program.coloured(10, 10, 30, 14, 5));
    EXPECT_EQ(program.text(10, 45, 30), padded("the"));
    EXPECT_TRUE(program.coloured(10, 45, 30, 14, 5));
    EXPECT_EQ(program.text(6, 60, 12), " Status = 2 ");
    EXPECT_TRUE(program.coloured(6, 60, 12, 0, 7));
    EXPECT_EQ(program.text(13, 10, 26), "Your answer(s) :          ");
    EXPECT_TRUE(program.coloured(13, 10, 26, 7, 1));
    EXPECT_EQ(program.text(15, 10, 6), "  dog ") << "the typed answer stays visible";
    EXPECT_EQ(program.text(4, 60, 11), " First try ");
    EXPECT_EQ(program.text(23, 10, 65), "            Continue with testing     (Yes/No)  ?                ");
    EXPECT_TRUE(program.coloured(23, 10, 65, 1, 7));
    EXPECT_EQ(program.cursor().row, 23);
    // The question mark of the bar stands in column 58, so the cursor waits two blanks behind it.
    EXPECT_EQ(program.cursor().column, 61);
    EXPECT_TRUE(program.cursor().visible);
    EXPECT_EQ(learning_tests::tonesAt(program, 40), 1) << "the attention sweep";
    EXPECT_EQ(storedStatus(program, 2), 2);
    // The neighbouring records are checked as well, since a write at a wrong record position would
    // change one of them.
    EXPECT_EQ(storedStatus(program, 1), 1);
    EXPECT_EQ(storedStatus(program, 3), 5);
}

// The tries are counted separately, so one question can add both a point and an error. The level
// moves with each try in turn: 1 stays at 1 for the wrong one and goes to 2 for the right one.
TEST(QuestionScreen, WrongThenRightCountsBothAndLowersThenRaises) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    typeLine(program, "cat");
    typeLine(program, "dog");
    program.run();

    EXPECT_EQ(program.text(2, 10, 12), " Points = 1 ");
    EXPECT_EQ(program.text(2, 60, 12), " Wrong  = 1 ");
    EXPECT_TRUE(program.coloured(2, 60, 12, 7, 0));
    // A wrong first try leaves the counter steady; it blinks only when the second try is wrong
    // too.
    EXPECT_FALSE(program.cell(2, 60).blinking());
    EXPECT_EQ(program.text(21, 10, 65), tryMessage(1, ". TRY WRONG  !"));
    EXPECT_TRUE(program.coloured(21, 10, 65, 15, 0));
    EXPECT_EQ(program.text(22, 10, 65), tryMessage(2, ". TRY RIGHT  !"));
    EXPECT_TRUE(program.coloured(22, 10, 65, 15, 4));
    EXPECT_EQ(program.text(15, 10, 3), "cat");
    EXPECT_EQ(program.text(17, 3, 3), " 2.");
    EXPECT_EQ(program.text(17, 10, 3), "dog");
    EXPECT_EQ(program.text(4, 60, 12), " Second try ");
    EXPECT_EQ(program.text(6, 60, 12), " Status = 2 ") << "level 1 lowered stays 1, then raised to 2";
    EXPECT_EQ(storedStatus(program, 2), 2);
    EXPECT_EQ(learning_tests::tonesAt(program, 1060), 1) << "the warning sweep";
}

// After one wrong try the screen is between two states: hint and affix help with the second try,
// but the solution stays hidden and nothing is written to the file yet.
TEST(QuestionScreen, WrongFirstTryGivesHintAndShowsTheAffixBeforeTheSecond) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    // This differs from the answer only in its capital letter and is judged wrong, so upper and
    // lower case matter.
    typeLine(program, "Dog");
    program.run();

    EXPECT_EQ(program.text(6, 60, 12), " Status = 1 ");
    EXPECT_EQ(program.text(2, 60, 12), " Wrong  = 1 ");
    EXPECT_EQ(program.text(19, 4, 4), "Hint");
    EXPECT_TRUE(program.coloured(19, 4, 4, 7, 1));
    // The answer and its affix each get a hint of their own, below their columns: "dog" becomes
    // "d.." and "the" becomes "t..".
    EXPECT_EQ(program.text(19, 10, 3), "d..");
    EXPECT_TRUE(program.coloured(19, 10, 3, 12, 2));
    EXPECT_EQ(program.text(19, 45, 3), "t..");
    EXPECT_TRUE(program.coloured(19, 45, 3, 12, 2));
    // The set-up asked for a hidden affix, but that holds for the first try only.
    EXPECT_EQ(program.text(9, 45, 30), padded("der"));
    EXPECT_EQ(program.text(10, 10, 30), BLANKS_30) << "the solution comes after the tries";
    EXPECT_EQ(program.text(4, 60, 12), " Second try ");
    EXPECT_EQ(program.text(17, 3, 3), " 2.");
    EXPECT_EQ(program.cursor().row, 17);
    EXPECT_EQ(program.cursor().column, 10);
    EXPECT_TRUE(program.cursor().visible);
    EXPECT_EQ(storedStatus(program, 2), 1) << "the record is written only at the end of the question";
}

// Each wrong try lowers the level by one, so 5 becomes 4 and then 3, and the question ends after
// the second with the solution shown. Level 5 leaves room to see both steps, which level 1 would
// not.
TEST(QuestionScreen, WrongTwiceLowersTwiceAndBlinksTheCounter) {
    ProgramRun program;
    // 0.3 gives bypass 3, a hit, and 0.99 gives 1 + 0.99 * 2 = 2.98, so vocable 3. Without the hit
    // a vocable of level 5 would not be accepted at the first draw.
    startRun(program, ANIMALS, SetUpKeys{}, {0.3, 0.99});  // the bypass takes "Katze" of level 5
    typeLine(program, "dog");
    typeLine(program, "kitten");
    program.run();

    EXPECT_EQ(program.text(6, 33, 12), "Vocable # 3 ");
    EXPECT_EQ(program.text(2, 60, 12), " Wrong  = 2 ");
    EXPECT_TRUE(program.coloured(2, 60, 12, 16 + 7, 0)) << "blinking on the second try";
    EXPECT_EQ(program.text(2, 10, 12), " Points = 0 ");
    EXPECT_EQ(program.text(21, 10, 65), tryMessage(1, ". TRY WRONG  !"));
    EXPECT_EQ(program.text(22, 10, 65), tryMessage(2, ". TRY WRONG  !"));
    EXPECT_EQ(program.text(19, 10, 5), "c..  ") << "the first try's hint stays";
    // The affix "a" has a single letter, and its hint is only a dot, so the whole text is not
    // given away.
    EXPECT_EQ(program.text(19, 45, 3), ".  ");
    EXPECT_EQ(program.text(10, 10, 30), padded("cat"));
    EXPECT_EQ(program.text(10, 45, 30), padded("a"));
    EXPECT_EQ(program.text(6, 60, 12), " Status = 3 ");
    EXPECT_EQ(storedStatus(program, 3), 3);
    // The warning sweep sounds once for each wrong try.
    EXPECT_EQ(learning_tests::tonesAt(program, 1060), 2);
}

// The counter is checked first to prove that a wrong try did happen; only then does the blank row
// show that 0 hint letters switch the hints off, label included.
TEST(QuestionScreen, HintsOffWriteNothingOnTheHintRow) {
    ProgramRun program;
    SetUpKeys keys;
    keys.hintLetters = "0";
    startRun(program, ANIMALS, keys, ASK_HUND);
    typeLine(program, "cat");
    program.run();
    EXPECT_EQ(program.text(2, 60, 12), " Wrong  = 1 ");
    EXPECT_EQ(program.text(19, 2, 78), std::string(78, ' '));
}

// An empty answer is neither right nor wrong: points, errors and level stay as they were and there
// is no second try. The solution and the continue question still follow.
TEST(QuestionScreen, EmptyAnswerEndsTheQuestionWithoutChanges) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, {0.3, 0.99});
    // A line of blanks counts as empty, just as blanks round a word are ignored in judging.
    typeLine(program, "   ");
    program.run();

    EXPECT_EQ(program.text(22, 10, 65), "                   Empty string not allowed !                    ");
    EXPECT_TRUE(program.coloured(22, 10, 65, 14, 0));
    EXPECT_EQ(program.text(17, 2, 78), std::string(78, ' ')) << "no second try";
    EXPECT_EQ(program.text(4, 60, 11), " First try ");
    EXPECT_EQ(program.text(2, 10, 12), " Points = 0 ");
    EXPECT_EQ(program.text(2, 60, 12), " Wrong  = 0 ");
    EXPECT_EQ(program.text(6, 60, 12), " Status = 5 ");
    EXPECT_EQ(program.text(10, 10, 30), padded("cat")) << "the solution is shown";
    EXPECT_EQ(program.text(23, 10, 65), "            Continue with testing     (Yes/No)  ?                ");
    EXPECT_EQ(storedStatus(program, 3), 5);
}

// Only the affix of the question is shown. The place for the affix of the answer must stay blank,
// as it would give part of the solution away.
TEST(QuestionScreen, AffixShownOnTheFirstTryWhenAsked) {
    ProgramRun program;
    SetUpKeys keys;
    keys.showAffix = "Y";
    startRun(program, ANIMALS, keys, ASK_HUND);
    program.run();
    EXPECT_EQ(program.text(9, 45, 30), padded("der"));
    EXPECT_TRUE(program.coloured(9, 45, 30, 15, 3));
    EXPECT_EQ(program.text(10, 45, 30), BLANKS_30);
    EXPECT_TRUE(program.coloured(10, 45, 30, 7, 1));
}

// The same vocable is asked the other way round. The colours belong to the language and not to the
// row: language 1 is always 15 on 3 and language 2 is 14 on 5, so the two rows swap colours with
// their texts.
TEST(QuestionScreen, LanguageTwoAsksTheSecondLanguageInItsColours) {
    ProgramRun program;
    SetUpKeys keys;
    keys.direction = "2";
    startRun(program, ANIMALS, keys, ASK_HUND);
    typeLine(program, "Hund");
    program.run();
    EXPECT_EQ(program.text(9, 10, 30), padded("dog"));
    EXPECT_TRUE(program.coloured(9, 10, 30, 14, 5));
    EXPECT_EQ(program.text(9, 45, 30), padded("the"));
    EXPECT_EQ(program.text(10, 10, 30), padded("Hund"));
    EXPECT_TRUE(program.coloured(10, 10, 30, 15, 3));
    EXPECT_EQ(program.text(10, 45, 30), padded("der"));
    EXPECT_EQ(program.text(22, 10, 65), tryMessage(1, ". TRY RIGHT  !"));
}

// The third number is rounded to 0 or 1, where 0 asks language 1 and 1 asks language 2. The order
// of the draws matters: were the direction drawn before the vocable, u = 0.9 would choose vocable
// 3 and show "Katze".
TEST(QuestionScreen, BothAtRandomDrawsTheDirectionAfterTheVocable) {
    const struct {
        double u;
        const char* question;
    } cases[] = {{0.5, "Hund"}, {0.49, "Hund"}, {0.51, "dog"}, {0.9, "dog"}};  // 0.5 goes to the even 0
    for (const auto& c : cases) {
        ProgramRun program;
        SetUpKeys keys;
        keys.direction = "3";
        startRun(program, ANIMALS, keys, {0.0, 0.5, c.u});
        program.run();
        EXPECT_EQ(program.text(9, 10, 30), padded(c.question)) << c.u;
    }
}

// The affix typed alone, without the word "dog", earns the point and raises the level just as the
// word does.
TEST(QuestionScreen, AffixOfTheAnswerIsJudgedRight) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    typeLine(program, "the");
    program.run();
    EXPECT_EQ(program.text(2, 10, 12), " Points = 1 ");
    EXPECT_EQ(storedStatus(program, 2), 2);
}

// Any key tried here other than N goes on, even "x", and a small "n" stops as well. Points carry
// over to the next question, while its messages and the blinking are cleared.
TEST(QuestionScreen, ContinueAsksTheNextQuestionUnlessN) {
    ProgramRun program;
    // Two numbers serve each question, a bypass and a draw: 0.0 and 0.5 for "Hund", then 0.0 and
    // 0.0 for "Haus".
    startRun(program, ANIMALS, SetUpKeys{}, {0.0, 0.5, 0.0, 0.0});
    typeLine(program, "dog");
    program.host.type("x");
    program.run();
    EXPECT_EQ(program.text(4, 10, 10), " Test # 2 ");
    EXPECT_EQ(program.text(6, 33, 12), "Vocable # 1 ");
    EXPECT_EQ(program.text(9, 10, 30), padded("Haus"));
    EXPECT_EQ(program.text(2, 10, 12), " Points = 1 ");
    EXPECT_FALSE(program.cell(2, 10).blinking()) << "the counter is drawn anew";
    EXPECT_EQ(program.text(22, 2, 78), std::string(78, ' '));

    ProgramRun stopping;
    startRun(stopping, ANIMALS, SetUpKeys{}, ASK_HUND);
    typeLine(stopping, "dog");
    stopping.host.type("n");
    stopping.run();
    EXPECT_EQ(stopping.text(3, 27, 26), "STATISTICS of TEST RESULTS");
}

// The notice belongs to the end of the question that completes the round. The first run stops
// after one of two vocables and must not show it; the second run answers both.
TEST(QuestionScreen, OnceRoundAnnouncesThatEveryVocableWasAsked) {
    ProgramRun program;
    SetUpKeys keys;
    // With the range 1 to 2, the draw 0.0 gives vocable 1 and 0.99 gives 1.99, so vocable 2.
    // Question 2 needs three numbers, because its first draw hits the vocable already asked.
    keys.last = "2";
    keys.once = "Y";
    // Question 1 on vocable 1; question 2 draws 1 again, then 2.
    startRun(program, ANIMALS, keys, {0.0, 0.0, 0.0, 0.0, 0.99});
    typeLine(program, "house");
    program.run();
    EXPECT_EQ(program.text(19, 2, 78), std::string(78, ' '));

    ProgramRun second;
    startRun(second, ANIMALS, keys, {0.0, 0.0, 0.0, 0.0, 0.99});
    typeLine(second, "house");
    second.host.type("Y");
    typeLine(second, "dog");
    second.run();
    EXPECT_EQ(second.text(6, 33, 12), "Vocable # 2 ");
    EXPECT_EQ(second.text(19, 2, 78),
              "  *************  All vocables so far have been tested ONCE !  **************  ");
    EXPECT_TRUE(second.coloured(19, 2, 78, 15, 2));
}

// The wrong answer lowers the level only in memory, and the file is written when the question
// ends. Breaking off at the second try therefore leaves 5 in the file; a 4 would mean it was
// written too early.
TEST(QuestionScreen, EscBeforeTheEndOfAQuestionLeavesItsLevelInTheFile) {
    ProgramRun program;
    startRun(program, ANIMALS, SetUpKeys{}, {0.3, 0.99});  // "Katze", level 5
    typeLine(program, "dog");
    program.host.pressEscape();
    program.host.typeKey(testing_support::ENTER);  // the typed line ends, then the abort acts
    program.run();
    EXPECT_EQ(program.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
    EXPECT_EQ(storedStatus(program, 3), 5);
}

// The scheme is queued before the set-up, so it is in force when the question screen is drawn.
// Coloured backgrounds turn to 0 and both languages become 15 on 0, while the status field keeps 0
// on 7 and the points still blink.
TEST(QuestionScreen, BlackAndWhiteSchemeUsesItsReplacementPairs) {
    ProgramRun program;
    program.host.doAt([] { ui::setColourScheme(0); }, 2.0);
    startRun(program, ANIMALS, SetUpKeys{}, ASK_HUND);
    typeLine(program, "dog");
    program.run();
    EXPECT_TRUE(program.coloured(6, 60, 12, 0, 7));
    EXPECT_TRUE(program.coloured(9, 10, 30, 15, 0));
    EXPECT_TRUE(program.coloured(10, 10, 30, 15, 0));
    EXPECT_TRUE(program.coloured(22, 10, 65, 15, 0));
    EXPECT_TRUE(program.coloured(2, 10, 12, 16 + 15, 0));
}

}  // namespace
