// Main menu item 1: the input screen, saving, the correctness and cancel questions,
// the duplicate warning with its doubles, and the limits of the data file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editing/scripted_keys.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using editing_tests::padded;
using editing_tests::typeAll;
using editing_tests::typeVocable;
using testing_support::ENTER;
using testing_support::PGDN;
using testing_support::ProgramRun;
using testing_support::recordBytes;

// The padding in these texts counts, because they are compared with fixed stretches of a row. This
// one fills the 75 cells from column 3, so it ends in column 77 and the answer goes to column 78.
const std::string WARNING_QUESTION =
    "WARNING MESSAGE if similar vocable already exists in active file ? (Y/N) : ";
const std::string INPUT_BANNER =
    " **************************  INPUT new vocables !  ************************** ";
const std::string CORRECT_QUESTION =
    "                    Input correct  (Yes/No)  ?                                ";
const std::string NOT_SAVED =
    "  *************        Vocable has NOT been saved  !       *****************  ";
const std::string CONTINUE_PROMPT =
    "  ************    Any key continues   ***********   QUIT  with <Q> *********  ";
const std::string EMPTY_VOCABLE =
    "    No empty string allowed for vocable !  *****  Data NOT saved ! ******     ";
const std::string CANCEL_QUESTION = " CANCEL input  (Yes/No)  ?  ";
// Only the part after the number; doubleQuestionRow puts the rest of the row around it.
const std::string DOUBLE_QUESTION = " has DOUBLE: SAVE vocable anyhow ? [Y/N/Quit asking] : ";
const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";

// Main menu item 1 with the duplicate warning answered.
void openInput(ProgramRun& program, const std::string& warningAnswer) {
    // Leaves the script at the first field of the form. It fits only where the warning question is
    // really asked, since the answer is queued regardless.
    program.skipIntro();
    program.host.type("1");
    program.host.type(warningAnswer);
}

// The data file is nothing but records back to back, so the joined bytes are the whole expected
// file.
std::string joined(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& one : records) bytes += one;
    return bytes;
}

// Row 21 while the question about double k waits.
std::string doubleQuestionRow(int k) {
    // For k = 3 the text has 69 characters, and nine blanks fill the row up to 78. The two blanks
    // after the number are the one added here and the one DOUBLE_QUESTION starts with.
    std::string row = "  Vocable # " + std::to_string(k) + " " + DOUBLE_QUESTION;
    row.resize(78, ' ');
    return row;
}

// Recognises the menu by its prompt alone. It works on the screen of the moment, so it serves both
// inside a queued step and after the run.
bool showsMainMenu(const ProgramRun& program) { return program.text(22, 30, 37) == MAIN_MENU_PROMPT; }

// The script stops at the warning question without answering it, so the checks see the screen
// while it waits. The number shown is the count of records plus one, here 0 + 1.
TEST(InputNewVocables, ScreenOfAnEmptyFileShowsNumber1AndAsksForTheWarning) {
    ProgramRun program;
    program.skipIntro();
    program.host.type("1");
    program.run();
    EXPECT_EQ(program.text(3, 10, 24), " INPUT NEW VOCABLES     ");
    EXPECT_TRUE(program.coloured(3, 10, 24, 4, 7));
    EXPECT_EQ(program.text(3, 44, 19), "    Vocable Nr.  1 ");
    EXPECT_TRUE(program.coloured(3, 44, 19, 4, 7));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(1, 1, 80, 12, 0));
    EXPECT_EQ(program.cell(5, 1).ch, 204);
    EXPECT_EQ(program.cell(5, 40).ch, 205);
    EXPECT_EQ(program.cell(5, 80).ch, 185);
    EXPECT_TRUE(program.coloured(5, 1, 80, 12, 0));
    EXPECT_TRUE(program.coloured(2, 2, 78, 1, 7));
    // The question starts in column 3, but its colours cover the row from column 2, so the blank
    // in front is checked separately.
    EXPECT_EQ(program.text(21, 2, 1), " ");
    EXPECT_EQ(program.text(21, 3, 75), WARNING_QUESTION);
    EXPECT_TRUE(program.coloured(21, 2, 78, 10, 0));
    EXPECT_TRUE(program.coloured(20, 2, 78, 0, 7));  // the rows below the title are cleared
    EXPECT_EQ(program.cursor().row, 21);
    EXPECT_EQ(program.cursor().column, 78);
    EXPECT_TRUE(program.cursor().visible);
    EXPECT_EQ(program.cursor().firstLine, 0);
    EXPECT_EQ(program.cursor().lastLine, 7);
}

TEST(InputNewVocables, BlackAndWhiteSchemeShowsTheTitleBlackOnWhite) {
    ProgramRun program;
    // Queued ahead of the intro keys, so the scheme is in force when item 1 draws its title. Only
    // the foreground then differs from the 4 on 7 expected in the test before.
    program.host.doAt([] { ui::setColourScheme(0); }, 2.0);
    program.skipIntro();
    program.host.type("1");
    program.run();
    EXPECT_TRUE(program.coloured(3, 10, 24, 0, 7));
}

TEST(InputNewVocables, FirstVocableOnAnEmptyFileIsSavedAsRecord1WithStatus1) {
    ProgramRun program;
    openInput(program, "y");
    std::string warningAnswer;
    // Taken before the vocable is typed, because the correctness question later replaces row 21.
    // The typed "y" is expected to show as a capital.
    program.host.doAt([&] { warningAnswer = program.text(21, 78, 1); }, 0.5);
    typeVocable(program, {"Hund", "der", "dog", "the"});
    std::string question;
    std::string answerArea;
    bool answerCursor = false;
    // Must be queued before the "y" that answers the question, since the saved message then takes
    // over the same row. The answer area is columns 49 to 51, with the cursor in the middle one.
    program.host.doAt([&] {
        question = program.text(21, 2, 78);
        answerArea = program.text(21, 49, 3);
        answerCursor = program.coloured(21, 49, 3, 1, 7) && program.cursor().column == 50 &&
                       program.cursor().firstLine == 0 && program.cursor().visible;
    });
    program.host.type("y");
    program.run();
    EXPECT_EQ(warningAnswer, "Y");
    EXPECT_EQ(question, CORRECT_QUESTION);
    EXPECT_EQ(answerArea, "   ");
    EXPECT_TRUE(answerCursor);
    EXPECT_EQ(program.text(21, 30, 30), "Vocable Nr. 1 has been saved !");
    EXPECT_TRUE(program.coloured(21, 2, 78, 1, 7));
    EXPECT_EQ(program.text(22, 2, 78), CONTINUE_PROMPT);
    EXPECT_TRUE(program.coloured(22, 2, 78, 7, 1));
    EXPECT_FALSE(program.cursor().visible);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), recordBytes(1, "Hund", "der", "dog", "the"));
}

TEST(InputNewVocables, AppendsTrimmedTextsAndCodePage437BytesAfterTheLastWholeRecord) {
    ProgramRun program;
    const std::string existing = joined({recordBytes(3, "eins", "", "one", ""), recordBytes(9, "zwei", "", "two", "")});
    // The stray byte does not make up a record, so the count stays at two and the new vocable is
    // number 3. The expected file has no "x" left: the append starts at the end of the second
    // record.
    program.directory.writeFile("VOCABLE.DAT", existing + "x");  // a partial record at the end
    openInput(program, "n");
    // The literal is split after \x84 because a hex escape takes every hex digit that follows, and
    // "dc" would be read as part of it. The blanks around the texts, and the field of blanks only,
    // must be gone in the record.
    typeVocable(program, {"  M\x84" "dchen  ", " das", "girl ", "   "});
    program.host.type("Y");
    program.run();
    EXPECT_EQ(program.text(21, 30, 30), "Vocable Nr. 3 has been saved !");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"),
              existing + recordBytes(1, "M\x84" "dchen", "das", "girl", ""));
}

TEST(InputNewVocables, NextScreenHasTheNextNumberAndEmptyFieldsWithoutTheWarningQuestion) {
    ProgramRun program;
    openInput(program, "n");
    typeVocable(program, {"Hund", "der", "dog", "the"});
    program.host.type("Y");
    // Any key but Q at the continue prompt opens the next empty form. The warning was answered on
    // entry, so row 21 has the banner where the question stood.
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(3, 44, 19), "    Vocable Nr.  2 ");
    EXPECT_EQ(program.text(21, 2, 78), INPUT_BANNER);
    EXPECT_TRUE(program.coloured(21, 2, 78, 0, 7));
    EXPECT_EQ(program.text(10, 30, 30), padded(""));
    EXPECT_EQ(program.cursor().row, 10);
    EXPECT_EQ(program.cursor().column, 30);
}

TEST(InputNewVocables, QAtTheContinuePromptLeavesAndTheNextEntryAsksTheWarningAgain) {
    ProgramRun program;
    openInput(program, "n");
    typeVocable(program, {"Hund", "der", "dog", "the"});
    program.host.type("Y");
    program.host.type("q");
    bool menuAfterQ = false;
    // The menu has to be looked at here, because the "1" that follows replaces it with the input
    // screen again.
    program.host.doAt([&] { menuAfterQ = showsMainMenu(program); });
    program.host.type("1");
    program.run();
    EXPECT_TRUE(menuAfterQ);
    EXPECT_EQ(program.text(3, 44, 19), "    Vocable Nr.  2 ");
    // The answer to the warning question lasts for one stay in the input screen, so a new entry
    // from the menu asks again, while the number goes on from the record already saved.
    EXPECT_EQ(program.text(21, 3, 75), WARNING_QUESTION);
}

TEST(InputNewVocables, AnswerOtherThanYesKeepsTheTextsAndWritesNothing) {
    ProgramRun program;
    openInput(program, "n");
    typeVocable(program, {"Hund", "der", "dog", "the"});
    // Only Y saves; any other key counts as a refusal.
    program.host.type("x");
    std::string answer;
    std::string message;
    bool messageColours = false;
    program.host.doAt([&] {
        message = program.text(21, 2, 78);
        messageColours = program.coloured(21, 2, 78, 14, 0);
        answer = program.text(22, 2, 78);
    });
    program.host.type(" ");  // continue: the form again, with the texts as typed
    std::string fieldAgain;
    program.host.doAt([&] { fieldAgain = program.text(10, 30, 30); });
    // PGDN leaves the form without passing through the fields, so nothing is retyped. The record
    // compared at the end therefore shows that all four texts survived the refusal, not just the
    // one read back from row 10.
    typeAll(program, {PGDN, "Y"});
    program.run();
    EXPECT_EQ(message, NOT_SAVED);
    EXPECT_TRUE(messageColours);
    EXPECT_EQ(answer, CONTINUE_PROMPT);
    EXPECT_EQ(fieldAgain, padded("Hund"));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), recordBytes(1, "Hund", "der", "dog", "the"));
}

struct EmptyCase {
    const char* name;
    std::vector<std::string> texts;
};

// Only the two vocables are required. A field of blanks counts as empty because texts are trimmed,
// and the articles are filled in here so that they cannot be the cause of the refusal.
const EmptyCase EMPTY_CASES[] = {
    {"vocable 1 empty", {"", "der", "dog", "the"}},
    {"vocable 1 only blanks", {"    ", "der", "dog", "the"}},
    {"vocable 2 empty", {"Hund", "der", "", "the"}},
};

TEST(InputNewVocables, EmptyVocableIsRefusedAndYesToCancelLeaves) {
    for (const EmptyCase& empty : EMPTY_CASES) {
        // A new program for each case, so that no file or screen content carries over from the one
        // before.
        ProgramRun program;
        openInput(program, "n");
        typeVocable(program, empty.texts);
        std::string message;
        std::string cancel;
        bool colours = false;
        // The refusal comes straight after the last field, without the correctness question, so no
        // "Y" is queued before this step.
        program.host.doAt([&] {
            message = program.text(21, 2, 78);
            cancel = program.text(22, 25, 28);
            colours = program.coloured(21, 2, 78, 12, 0) && program.coloured(22, 25, 28, 7, 4);
        });
        program.host.type("y");
        program.run();
        EXPECT_EQ(message, EMPTY_VOCABLE) << empty.name;
        EXPECT_EQ(cancel, CANCEL_QUESTION) << empty.name;
        EXPECT_TRUE(colours) << empty.name;
        EXPECT_TRUE(showsMainMenu(program)) << empty.name;
        EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), "") << empty.name;
    }
}

TEST(InputNewVocables, EmptyVocableWithCancelDeclinedGoesBackToTheFormWithTheTexts) {
    ProgramRun program;
    openInput(program, "n");
    typeVocable(program, {"Hund", "der", "", "the"});
    program.host.type("n");
    std::string prompt;
    program.host.doAt([&] { prompt = program.text(22, 2, 78); });
    program.host.type(" ");
    // The first two ENTERs step over "Hund" and "der", "dog" goes into the empty third field, and
    // the last two ENTERs leave that field and the fourth. The "Y" then answers the correctness
    // question.
    typeAll(program, {ENTER, ENTER, "dog", ENTER, ENTER, "Y"});
    program.run();
    EXPECT_EQ(prompt, CONTINUE_PROMPT);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), recordBytes(1, "Hund", "der", "dog", "the"));
}

// Eight vocables: record 3 has "Haus" in language 1, record 7 "house" in language 2;
// record 5 differs from both only in case, record 6 has them as affixes.
std::string fileWithDoubles() {
    // Records 1, 2, 4 and 8 are fillers with the number in their texts, so they match nothing and
    // the doubles are neither first nor last in the file.
    std::vector<std::string> records;
    for (int k = 1; k <= 8; ++k) {
        const std::string n = std::to_string(k);
        if (k == 3)
            records.push_back(recordBytes(2, "Haus", "das", "home", ""));
        else if (k == 5)
            records.push_back(recordBytes(2, "haus", "", "House", ""));
        else if (k == 6)
            records.push_back(recordBytes(2, "Dach" + n, "Haus", "roof", "house"));
        else if (k == 7)
            records.push_back(recordBytes(2, "Heim", "", "house", "a"));
        else
            records.push_back(recordBytes(2, "Wort" + n, "", "word" + n, ""));
    }
    return joined(records);
}

// What a double's screen shows, taken while its question waits.
struct DoubleShown {
    std::string number;
    std::string mark;
    // In screen order: vocable and article of language 1, then those of language 2.
    std::vector<std::string> fields;
    std::string question;
    bool colours = false;
};

// Only queues the capture, which happens during the run, so `shown` must outlive it. Each call
// needs a fresh one, because the fields are appended to whatever is there.
void captureDouble(ProgramRun& program, DoubleShown& shown) {
    program.host.doAt([&program, &shown] {
        shown.number = program.text(9, 30, 13);
        shown.mark = program.text(15, 30, 9);
        for (int row : {11, 13, 17, 19}) shown.fields.push_back(program.text(row, 30, 30));
        shown.question = program.text(21, 2, 78);
        shown.colours = program.coloured(9, 30, 13, 15, 3) && program.coloured(21, 2, 78, 10, 0);
    });
}

TEST(InputNewVocables, EveryDoubleIsShownAndAskedInTurn) {
    ProgramRun program;
    const std::string before = fileWithDoubles();
    program.directory.writeFile("VOCABLE.DAT", before);
    openInput(program, "y");
    // Record 3 matches in language 1 only and record 7 in language 2 only, so a match in either
    // language is enough.
    typeVocable(program, {"Haus", "", "house", ""});
    program.host.type("Y");
    DoubleShown third;
    captureDouble(program, third);
    // Yes at a double does not save yet but moves on to the next one. Record 7 follows record 3
    // directly: 5 differs in case, and 6 has the words only as articles. The record is appended
    // after the last yes.
    program.host.type("y");
    DoubleShown seventh;
    captureDouble(program, seventh);
    program.host.type("Y");
    program.run();
    EXPECT_EQ(third.number, "Vocable # 3  ");
    EXPECT_EQ(third.mark, "DOUBLE !?");
    EXPECT_EQ(third.fields, (std::vector<std::string>{padded("Haus"), padded("das"), padded("home"), padded("")}));
    EXPECT_EQ(third.question, doubleQuestionRow(3));
    EXPECT_TRUE(third.colours);
    EXPECT_EQ(seventh.number, "Vocable # 7  ");
    EXPECT_EQ(seventh.fields[2], padded("house"));
    EXPECT_EQ(seventh.question, doubleQuestionRow(7));
    EXPECT_EQ(program.text(21, 30, 30), "Vocable Nr. 9 has been saved !");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), before + recordBytes(1, "Haus", "", "house", ""));
}

TEST(InputNewVocables, QuitAskingAtTheFirstDoubleSavesAndStopsTheWarningForTheRun) {
    ProgramRun program;
    const std::string before = fileWithDoubles();
    program.directory.writeFile("VOCABLE.DAT", before);
    openInput(program, "Y");
    typeVocable(program, {"Haus", "", "house", ""});
    program.host.type("Y");
    DoubleShown third;
    captureDouble(program, third);
    // Q saves at once, although record 7 would be the next double.
    program.host.type("q");
    std::string saved;
    program.host.doAt([&] { saved = program.text(21, 30, 30); });
    program.host.type(" ");
    // The same texts now match records 3, 7 and 9. The script has no answer for a double's
    // question, so the second saved message appears only if none is asked.
    typeVocable(program, {"Haus", "", "house", ""});
    program.host.type("Y");
    program.run();
    EXPECT_EQ(third.number, "Vocable # 3  ");
    EXPECT_EQ(third.question, doubleQuestionRow(3));
    EXPECT_EQ(saved, "Vocable Nr. 9 has been saved !");
    // One cell more than for number 9, as "10" has two digits.
    EXPECT_EQ(program.text(21, 30, 31), "Vocable Nr. 10 has been saved !");
    const std::string added = recordBytes(1, "Haus", "", "house", "");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), before + added + added);
}

TEST(InputNewVocables, NoAtADoubleRefusesAndKeepsTheTexts) {
    ProgramRun program;
    const std::string before = fileWithDoubles();
    program.directory.writeFile("VOCABLE.DAT", before);
    openInput(program, "Y");
    // Language 2 has a new word, so the match with record 3 in language 1 alone brings up the
    // question.
    typeVocable(program, {"Haus", "das", "building", ""});
    program.host.type("Y");
    program.host.type("x");  // anything but Y and Q counts as N
    std::string message;
    program.host.doAt([&] { message = program.text(21, 2, 78); });
    program.host.type(" ");
    std::string fieldAgain;
    program.host.doAt([&] { fieldAgain = program.text(10, 30, 30); });
    program.run();
    EXPECT_EQ(message, NOT_SAVED);
    EXPECT_EQ(fieldAgain, padded("Haus"));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), before);
}

TEST(InputNewVocables, DoublesDifferingInCaseOrOnlyInAffixesAreNotReported) {
    ProgramRun program;
    const std::string before = fileWithDoubles();
    program.directory.writeFile("VOCABLE.DAT", before);
    openInput(program, "Y");
    // The comparison is exact in case, so neither "Haus" nor "haus" matches. The warning is on,
    // yet the save follows the correctness answer directly.
    typeVocable(program, {"HAUS", "", "HOUSE", ""});
    program.host.type("Y");
    program.run();
    EXPECT_EQ(program.text(21, 30, 30), "Vocable Nr. 9 has been saved !");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), before + recordBytes(1, "HAUS", "", "HOUSE", ""));
}

TEST(InputNewVocables, FileOf32767VocablesIsRefusedWithoutWriting) {
    ProgramRun program;
    std::string full;
    const std::string one = recordBytes(1, "Wort", "", "word", "");
    for (int k = 0; k < 32767; ++k) full += one;
    program.directory.writeFile("VOCABLE.DAT", full);
    // openInput is not used here: a full file is refused before the warning question, so its
    // answer would go to the message instead.
    program.skipIntro();
    program.host.type("1");
    std::string message;
    std::string title;
    bool colours = false;
    program.host.doAt([&] {
        message = program.text(21, 2, 78);
        colours = program.coloured(21, 2, 78, 12, 0);
        title = program.text(3, 44, 30);
    });
    // The key that acknowledges the message leads back to the menu, without a form in between.
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "  Data file is FULL: 32767 vocables !  *****  No more vocables can be added ! ");
    EXPECT_TRUE(colours);
    EXPECT_EQ(title.find("Vocable Nr."), std::string::npos);  // there is no number 32768
    EXPECT_TRUE(showsMainMenu(program));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT").size(), full.size());
}

TEST(InputNewVocables, InjectedDiskFullDuringTheAppendGoesToTheErrorHandler) {
    ProgramRun program;
    openInput(program, "n");
    typeVocable(program, {"Hund", "der", "dog", "the"});
    // The fault is set after the form is filled and before the "Y", so the write it hits is that
    // of the append. Error 61 is expected to come out as the DISK FULL message.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::WRITE, 61); });
    program.host.type("Y");
    std::string rows;
    // Both rows are kept, as the message may be on either; the bar between them prevents a match
    // that runs across the two.
    program.host.doAt([&] { rows = program.text(21, 2, 78) + "|" + program.text(22, 2, 78); });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(rows.find("has been saved"), std::string::npos);
    EXPECT_NE(rows.find("   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume "), std::string::npos);
    EXPECT_TRUE(showsMainMenu(program));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), "");
}

// Exit codes of the child of the file-size limit test.
enum ChildResult { CHILD_OK = 0, CHILD_NO_MESSAGE = 1, CHILD_SHOWED_SAVED = 2, CHILD_FILE_CHANGED = 3,
                   CHILD_NO_MENU = 4 };

// Runs in a forked child: the file may not grow beyond 300 bytes, so the third
// record's write stops part-way.
int appendBeyondFileSizeLimit() {
    ProgramRun program;
    const std::string before = joined({recordBytes(1, "eins", "", "one", ""), recordBytes(1, "zwei", "", "two", "")});
    // Written before the limit is set, so the starting file is complete. The test needs two
    // records to fit into 300 bytes and three not to.
    program.directory.writeFile("VOCABLE.DAT", before);
    // The hard limit is lowered too, and an unprivileged process cannot raise it again, so this
    // must stay in a child or later tests would inherit it.
    const rlimit limit{300, 300};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return CHILD_FILE_CHANGED;
    openInput(program, "n");
    typeVocable(program, {"Hund", "der", "dog", "the"});
    program.host.type("Y");
    std::string rows;
    program.host.doAt([&] { rows = program.text(21, 2, 78) + "|" + program.text(22, 2, 78); });
    program.host.type(" ");
    program.run();
    if (rows.find("   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ") == std::string::npos)
        return CHILD_NO_MESSAGE;
    if (rows.find("has been saved") != std::string::npos) return CHILD_SHOWED_SAVED;
    // The bytes that still fitted below the limit must be gone again, leaving exactly the two
    // records.
    if (program.directory.readFile("VOCABLE.DAT") != before) return CHILD_FILE_CHANGED;
    if (!showsMainMenu(program)) return CHILD_NO_MENU;
    return CHILD_OK;
}

TEST(InputNewVocables, FullDiskDuringTheAppendLeavesNoPartialRecord) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The function returns first, so its ProgramRun is destroyed normally. _exit then keeps the
    // child from running the remaining tests or flushing the parent's buffered output a second
    // time.
    if (child == 0) ::_exit(appendBeyondFileSizeLimit());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. This check tells
    // such a death apart from a result code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CHILD_OK);
}

}  // namespace
