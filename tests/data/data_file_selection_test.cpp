// The dialog that switches the active data file and the listing of data file
// names, called directly on the virtual host in a fresh directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "shell/shell.h"
#include "support/foreign_lock.h"
#include "support/program_run.h"
#include "support/virtual_host.h"
#include "ui/screen_kit.h"

namespace {

using testing_support::ENTER;
using testing_support::ProgramRun;

// The trailing blank belongs to the text. With it the question is 41 characters long, so printed
// from column 21 it leaves the cursor in column 62, where the answer is echoed.
const std::string SWITCH_QUESTION = "SWITCH to DIFFERENT DATA FILE (Yes/No) ? ";
const std::string CHECK_QUESTION = "Check DATA FILE NAMES on disk or in directories first (Yes/No) ? ";
const std::string INPUT_PROMPT = "INPUT NAME of new DATA FILE > ";
// The messages compared with a whole row are padded to exactly 80 characters, so a shift of even
// one column makes the comparison fail.
const std::string REFUSED_MESSAGE =
    "  The chosen file name was not accepted by DOS !  **** Data file unchanged **** ";
const std::string READY_LINE = "           This file is now ready for input and testing of vocables.            ";
const std::string NEW_FILE_LINE = "    If the file is new, then, first vocables have to be written to the file !   ";
const std::string FOUND_LINE = "     In the called directory, the following specified files have been found:    ";
const std::string NONE_FOUND_LINE =
    "     No files found according to the specification in the called directory !    ";
const std::string CONTINUE_LINE = "                              Continue with any key !                           ";
// The three tone sequences are in hertz and differ in direction and step: this one rises by 80,
// WARNING falls by 120 and ATTENTION rises by 120. The tests join them in the order in which they
// expect to hear them.
const std::vector<double> SOUND_UP = {600, 680, 760, 840, 920, 1000};
const std::vector<double> WARNING = {1060, 940, 820, 700, 580, 460, 340, 220, 100};
const std::vector<double> ATTENTION = {40, 160, 280, 400, 520, 640, 760, 880, 1000, 1120};

// A listed file name in its field of 15 characters.
std::string field(const std::string& name) { return name + std::string(15 - name.size(), ' '); }

// Rows and columns count from 1 as on the screen, while substr counts from 0, hence the
// subtraction. It reads a kept copy of the screen; program.text does the same for the live one.
std::string textOf(const platform::ScreenModel& screen, int row, int column, int length) {
    return screen.rowText(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

// Blank cells are compared like written ones, so a wrong background behind spaces is found too. A
// length of 0 gives true.
bool colouredIn(const platform::ScreenModel& screen, int row, int column, int length, int foreground,
                int background) {
    for (int c = column; c < column + length; ++c)
        if (screen.cell(row, c).foreground() != foreground || screen.cell(row, c).background() != background)
            return false;
    return true;
}

// The three ways a routine can end under a script: it came back by itself, it wanted a key after
// the script had run out, or the error handler threw it out.
enum class Outcome { RETURNED, WAITING, ABANDONED };

// The dialog called straight from a test: a console on the virtual host, the colour
// scheme, the default data file open and the shell's error handler.
class DataFileDialog : public ::testing::Test {
protected:
    // The data file state and the screen settings are globals that outlive a test, so each is set
    // anew here. The state is reset before the file is opened, because openDataFile takes the name
    // from it and the tests count on VOCABLE.DAT being the active file.
    void SetUp() override {
        platform::installHost(&program.host);
        ui::setColourScheme(1);
        ui::soundOn = 1;
        shell::errorCount = 0;
        data::resetDataFileState();
        data::openDataFile();
        data::dataFileOpen = 1;
        platform::installConditionHandler(shell::handleError);
    }

    // The handler is installed globally, so it is taken out again before another fixture runs.
    void TearDown() override { platform::installConditionHandler(nullptr); }

    // Turns the exceptions that end a script or a task into a value a test can compare. An
    // exception of another type passes through and fails the test. The default argument is the
    // whole dialog; the listing can be passed instead to run it alone.
    Outcome run(void (*routine)() = data::chooseDataFile) {
        try {
            routine();
            return Outcome::RETURNED;
        } catch (const testing_support::ScriptEnded&) {
            // The screen stays as it was at the unanswered prompt, so a test can leave out the
            // last key on purpose and then check texts, colours and cursor there.
            return Outcome::WAITING;
        } catch (const shell::Abandon& abandon) {
            abandonedTo = abandon.to;
            return Outcome::ABANDONED;
        }
    }

    // Answers the first question with Y and the listing's with N, then types the name.
    void typeName(const std::string& name) {
        // This puts keys into the script and runs nothing; the dialog reads them when run() is
        // called. The two answers are single keys without ENTER, and an empty name leaves ENTER
        // alone as the input.
        program.host.type("YN" + name);
        program.host.typeKey(ENTER);
    }

    // Collects the pitches from index first onwards, in playing order. Durations are not compared,
    // and an index at or past the end gives an empty list.
    std::vector<double> playedSince(std::size_t first) const {
        std::vector<double> hertz;
        for (std::size_t i = first; i < program.host.tones().size(); ++i) hertz.push_back(program.host.tones()[i].hertz);
        return hertz;
    }

    // The screen row holding this text from column 1, or 0.
    int rowStarting(const std::string& text) const {
        // The search goes from the top and stops at the first match. Rows count from 1, so 0 can
        // stand for not found, and a caller has to rule it out before using the result as a row.
        for (int row = 1; row <= 24; ++row)
            if (program.text(row, 1, static_cast<int>(text.size())) == text) return row;
        return 0;
    }

    // Each row is searched separately, so a text that wraps from one row to the next is not found.
    bool screenShows(const std::string& text) const {
        for (int row = 1; row <= 25; ++row)
            if (program.row(row).find(text) != std::string::npos) return true;
        return false;
    }

    // Keeps a copy of the screen at this moment of the script, while the program waits.
    void keepScreenAt(platform::ScreenModel& kept, std::size_t* tonesSoFar = nullptr) {
        // The copy is made when the script reaches this entry, so the place of the call among the
        // type calls decides which screen is kept. The lambda holds references to the caller's
        // variables, which must therefore live until run() has ended.
        program.host.doAt([this, &kept, tonesSoFar] {
            kept = platform::screen();
            if (tonesSoFar != nullptr) *tonesSoFar = program.host.tones().size();
        });
    }

    // Looks at the keys already waiting and at those still to come in the script. Together with
    // the outcome it shows that the dialog read neither fewer nor more keys than the test gave it.
    bool everyKeyRead() const { return program.host.keysWaiting() == 0 && program.host.keysToCome() == 0; }

    ProgramRun program;
    // Starts with a value other than the RESTART that the tests expect, so a match proves that
    // run() caught an Abandon and stored its target.
    shell::Recovery abandonedTo = shell::Recovery::RETRY;
};

TEST_F(DataFileDialog, FirstScreenShowsThePresentFileAndAsksWhetherToSwitch) {
    // Set in small letters to show that the screen prints the name in capitals. The file itself is
    // not opened under this name, since the script is empty and the dialog stops at its first
    // question.
    data::dataFileName = "a:longername.dat";
    EXPECT_EQ(run(), Outcome::WAITING);

    EXPECT_EQ(program.cell(1, 10).ch, 201);
    EXPECT_EQ(program.cell(1, 70).ch, 187);
    EXPECT_EQ(program.cell(5, 10).ch, 200);
    EXPECT_EQ(program.cell(5, 70).ch, 188);
    EXPECT_EQ(program.cell(3, 10).ch, 186);
    EXPECT_EQ(program.text(3, 27, 26), "CHOOSE DIFFERENT DATA FILE");
    EXPECT_TRUE(program.coloured(1, 1, 80, 15, 3));
    EXPECT_TRUE(program.coloured(25, 1, 80, 15, 3));
    // 16 characters of name: the line starts at 40 - 39 \ 2.
    EXPECT_EQ(program.text(6, 21, 39), "Present data file is <A:LONGERNAME.DAT>");
    // The line has three colour fields: 22 characters up to the opening bracket from column 21,
    // the 16 of the name from 21 + 22 = 43, and the closing bracket in 43 + 16 = 59.
    EXPECT_TRUE(program.coloured(6, 21, 22, 15, 3));
    EXPECT_TRUE(program.coloured(6, 43, 16, 15, 0));
    EXPECT_TRUE(program.coloured(6, 59, 1, 15, 3));
    EXPECT_EQ(program.text(6, 20, 1), " ");
    EXPECT_EQ(program.text(8, 9, 61), "You may open any existing data file or create a new data file");
    EXPECT_EQ(program.text(9, 9, 62), "and assign any acceptable DOS name to a new data file [*.DAT].");
    EXPECT_EQ(program.text(10, 12, 56), "Examples: VOCABLE1.DAT, A:FRANZ.DAT, C:\\DATA\\ENGLISH.DAT");
    EXPECT_EQ(program.text(11, 9, 61), "If the file does not exist, the data file will be created and");
    EXPECT_EQ(program.text(12, 9, 62), "opened for learning/modifying and at the end it will be saved.");
    EXPECT_EQ(program.text(13, 21, 41), SWITCH_QUESTION);
    EXPECT_EQ(program.cursor().row, 13);
    EXPECT_EQ(program.cursor().column, 62);
    EXPECT_TRUE(program.cursor().visible);
}

struct DeclineCase {
    std::string key;
    const char* echo;  // what the answer position shows, when it is one character
};

// Joins the dialog fixture with a parameter, so each key gets its own fresh host, directory and
// data file.
class DeclinedSwitch : public DataFileDialog, public ::testing::WithParamInterface<DeclineCase> {};

// The script holds a single key, so RETURNED also proves that no second question followed;
// otherwise the outcome would be WAITING.
TEST_P(DeclinedSwitch, AnythingButYAtTheFirstQuestionChangesNothing) {
    program.host.typeKey(GetParam().key);
    EXPECT_EQ(run(), Outcome::RETURNED);
    EXPECT_EQ(data::dataFileName, "VOCABLE.DAT");
    EXPECT_TRUE(platform::isFileOpen(data::DATA_FILE));
    EXPECT_EQ(playedSince(0), SOUND_UP);
    // A null echo skips the check of the answer position. For the letters it shows that the answer
    // is printed as a capital, as n becomes N.
    if (GetParam().echo != nullptr) {
        EXPECT_EQ(program.text(13, 62, 1), GetParam().echo);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DeclinedSwitch,
                         ::testing::Values(DeclineCase{"n", "N"}, DeclineCase{"x", "X"}, DeclineCase{ENTER, nullptr},
                                           DeclineCase{testing_support::F1, nullptr}));

TEST_F(DataFileDialog, NewNameBecomesAnEmptyDataFileAtOnce) {
    bool existedAtAnnouncement = false;
    program.host.type("yN");
    program.host.type("vocable1");
    program.host.typeKey(ENTER);
    program.host.type("y");
    // Looks for the file while the announcement still waits for its key. A check after run() alone
    // could not tell creation at that moment from creation on the way out.
    program.host.doAt([&] { existedAtAnnouncement = program.directory.exists("VOCABLE1.DAT"); });
    program.host.type(" ");
    EXPECT_EQ(run(), Outcome::RETURNED);

    EXPECT_TRUE(existedAtAnnouncement);
    EXPECT_EQ(data::dataFileName, "VOCABLE1.DAT");
    EXPECT_EQ(program.directory.readFile("VOCABLE1.DAT").size(), 0u);
    // File 1 is the new file now.
    data::record = data::VocableRecord();
    // The new file is empty, so recordCount() + 1 is record 1 and the write makes the file 122
    // bytes long. VOCABLE.DAT staying at 0 bytes proves that the file number now belongs to the
    // new file.
    data::writeRecord(data::recordCount() + 1);
    EXPECT_EQ(program.directory.readFile("VOCABLE1.DAT").size(), 122u);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT").size(), 0u);

    // The listing's question and the typed name's row are blanked; the name rules stay.
    EXPECT_EQ(program.row(8), std::string(80, ' '));
    EXPECT_EQ(program.text(9, 5, 67), "All characters allowed by DOS may be used including DRIVE, PATH and");
    EXPECT_EQ(program.text(10, 5, 67), "all available DIRECTORIES, e.g. C:\\DATA_12\\FRANZ\\VERBES_3.DAT, etc.");
    EXPECT_EQ(program.text(11, 6, 65), "[ENTER without file name will cancel procedure without changes!] ");
    EXPECT_EQ(program.row(12), std::string(80, ' '));
    EXPECT_TRUE(program.coloured(12, 1, 80, 15, 3));
    // 12 characters of name: 40 - 46 \ 2 and 40 - 36 \ 2.
    EXPECT_EQ(program.text(13, 17, 46), "File name has been corrected to <VOCABLE1.DAT>");
    EXPECT_TRUE(program.coloured(13, 17, 33, 15, 3));
    EXPECT_TRUE(program.coloured(13, 50, 12, 15, 0));
    EXPECT_TRUE(program.coloured(13, 62, 1, 15, 3));
    EXPECT_EQ(program.text(14, 22, 38), "Is this acceptable to you (Yes/No) ? Y");
    EXPECT_EQ(program.row(15), std::string(80, ' '));
    EXPECT_TRUE(program.coloured(15, 1, 80, 14, 0));
    EXPECT_EQ(program.text(16, 22, 37), "Name of new DATA FILE <VOCABLE1.DAT> ");
    // The line is 36 characters plus a trailing blank. From column 22 the 23 characters before the
    // name end in 44, the name takes 45 to 56, and the bracket with the blank takes 57 and 58.
    EXPECT_TRUE(program.coloured(16, 22, 23, 14, 0));
    EXPECT_TRUE(program.coloured(16, 45, 12, 15, 0));
    EXPECT_TRUE(program.coloured(16, 57, 2, 14, 0));
    EXPECT_EQ(program.row(17), std::string(80, ' '));
    EXPECT_TRUE(program.coloured(17, 1, 80, 15, 3));
    EXPECT_EQ(program.row(18), READY_LINE);
    EXPECT_EQ(program.row(19), NEW_FILE_LINE);
    EXPECT_TRUE(program.coloured(18, 1, 80, 15, 4));
    EXPECT_TRUE(program.coloured(19, 1, 80, 15, 4));
    EXPECT_FALSE(program.cursor().visible);

    // The answers to the listing and to the corrected name add no tones, nor do the typed letters,
    // so the whole run plays 6 + 10 + 6 = 22.
    std::vector<double> expected = SOUND_UP;  // after the first answer
    expected.insert(expected.end(), ATTENTION.begin(), ATTENTION.end());
    expected.insert(expected.end(), SOUND_UP.begin(), SOUND_UP.end());  // the key that ends the wait
    EXPECT_EQ(playedSince(0), expected);
}

TEST_F(DataFileDialog, NameLongerThanTheRestOfItsRowWrapsAndIsTakenWhole) {
    // The directories are made in small letters although the corrected name is in capitals. The
    // file must land in these existing directories, while its own new name keeps the capitals.
    std::filesystem::create_directories(program.directory.path() / "vocabulary/languages/french/irregular");
    const std::string typed = "vocabulary\\languages\\french\\irregular\\verbs23";
    const std::string corrected = "VOCABULARY\\LANGUAGES\\FRENCH\\IRREGULAR\\VERBS23.DAT";
    program.host.type("YN" + typed);
    platform::ScreenModel typedLine;
    // Kept before ENTER is read, because the dialog blanks both rows of the typed name afterwards.
    keepScreenAt(typedLine);
    program.host.typeKey(ENTER);
    program.host.type("Y");
    EXPECT_EQ(run(), Outcome::WAITING);

    // The prompt ends in column 37: 43 characters fill row 12, the last 2 go on row 13.
    EXPECT_EQ(textOf(typedLine, 12, 38, 43), typed.substr(0, 43));
    EXPECT_EQ(textOf(typedLine, 13, 1, 2), "23");
    EXPECT_EQ(program.row(12), std::string(80, ' '));
    EXPECT_EQ(program.row(13), std::string(80, ' '));
    // The message has 33 + 49 + 1 = 83 characters: 79 fill row 14 from column 2 and 4 go on row
    // 15. The wrapped input and the wrapped message each push the question down by one row, from
    // 14 to 16.
    EXPECT_EQ(program.text(14, 2, 79) + program.text(15, 1, 4),
              "File name has been corrected to <" + corrected + ">");
    EXPECT_EQ(program.text(16, 22, 38), "Is this acceptable to you (Yes/No) ? Y");
    EXPECT_EQ(data::dataFileName, corrected);
    EXPECT_TRUE(program.directory.exists("vocabulary/languages/french/irregular/VERBS23.DAT"));
}

TEST_F(DataFileDialog, ReadyLinesAreBrightWhiteOnBlackInTheBlackAndWhiteScheme) {
    // Replaces the scheme chosen in SetUp before the dialog draws anything. The script then stops
    // at the wait after the announcement, so its two lines are still on the screen.
    ui::setColourScheme(0);
    typeName("english");
    program.host.type("Y");
    EXPECT_EQ(run(), Outcome::WAITING);
    EXPECT_EQ(program.row(18), READY_LINE);
    EXPECT_TRUE(program.coloured(18, 1, 80, 15, 0));
    EXPECT_TRUE(program.coloured(19, 1, 80, 15, 0));
    EXPECT_EQ(data::dataFileName, "ENGLISH.DAT");
}

TEST_F(DataFileDialog, CorrectedNameShowsAlsoWhenNothingChanged) {
    typeName("FRANZ");
    EXPECT_EQ(run(), Outcome::WAITING);
    // 9 characters of name: 40 - 43 \ 2.
    EXPECT_EQ(program.text(13, 19, 43), "File name has been corrected to <FRANZ.DAT>");
    EXPECT_EQ(program.text(14, 22, 37), "Is this acceptable to you (Yes/No) ? ");
    EXPECT_EQ(program.cursor().row, 14);
    EXPECT_EQ(program.cursor().column, 59);
    EXPECT_TRUE(program.cursor().visible);
}

TEST_F(DataFileDialog, AnythingButYToTheCorrectedNameStartsAgainFromTheFirstScreen) {
    typeName("abc");
    program.host.type("x");
    platform::ScreenModel again;
    // Queued between the x and the final N, so the copy shows the first screen of the second round
    // while it waits for its answer.
    keepScreenAt(again);
    program.host.type("N");  // and N there leaves the data file as it was
    EXPECT_EQ(run(), Outcome::RETURNED);
    EXPECT_TRUE(everyKeyRead());

    EXPECT_EQ(textOf(again, 3, 27, 26), "CHOOSE DIFFERENT DATA FILE");
    EXPECT_EQ(textOf(again, 6, 23, 34), "Present data file is <VOCABLE.DAT>");
    // One column more than the question is compared, to show that the Y echoed there in the first
    // round has been cleared.
    EXPECT_EQ(textOf(again, 13, 21, 42), SWITCH_QUESTION + " ");
    EXPECT_EQ(textOf(again, 14, 1, 80), std::string(80, ' '));
    EXPECT_EQ(again.cursor().row, 13);
    EXPECT_EQ(again.cursor().column, 62);
    EXPECT_EQ(data::dataFileName, "VOCABLE.DAT");
    // The file is created after a Y to the corrected name, so a name turned down leaves nothing on
    // the disk.
    EXPECT_FALSE(program.directory.exists("ABC.DAT"));
    EXPECT_TRUE(platform::isFileOpen(data::DATA_FILE));
}

TEST_F(DataFileDialog, SecondRoundTakesTheNameTypedThen) {
    typeName("abc");
    // This N sends the dialog back to its first question, which is why the next typeName can begin
    // with Y again. Both rounds are read by the one run() below.
    program.host.type("N");
    typeName("def");
    program.host.type("Y ");
    EXPECT_EQ(run(), Outcome::RETURNED);
    EXPECT_EQ(data::dataFileName, "DEF.DAT");
    EXPECT_TRUE(program.directory.exists("DEF.DAT"));
    EXPECT_FALSE(program.directory.exists("ABC.DAT"));
}

class RefusedName : public DataFileDialog, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedName, IsReportedOnRow24AndLeavesTheDataFileUnchanged) {
    // No Y is queued for the corrected name: a refused name is reported before that question is
    // asked, and the x below ends the wait after the message.
    typeName(GetParam());
    platform::ScreenModel atWait;
    std::size_t tonesAtWait = 0;
    keepScreenAt(atWait, &tonesAtWait);
    program.host.type("x");
    EXPECT_EQ(run(), Outcome::RETURNED);
    EXPECT_TRUE(everyKeyRead());

    EXPECT_EQ(textOf(atWait, 24, 1, 80), REFUSED_MESSAGE);
    EXPECT_TRUE(colouredIn(atWait, 24, 1, 80, 15, 0));
    EXPECT_FALSE(atWait.cursor().visible);
    // The first answer's sweep, then the warning; the key that ends the wait adds one more sweep.
    std::vector<double> expected = SOUND_UP;
    expected.insert(expected.end(), WARNING.begin(), WARNING.end());
    EXPECT_EQ(tonesAtWait, expected.size());
    expected.insert(expected.end(), SOUND_UP.begin(), SOUND_UP.end());
    EXPECT_EQ(playedSince(0), expected);
    EXPECT_EQ(data::dataFileName, "VOCABLE.DAT");
    EXPECT_TRUE(platform::isFileOpen(data::DATA_FILE));
    // Counting the directory's entries finds a stray file whatever its name, which matters because
    // the refused inputs have no proper name to look for.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.directory.path()),
                            std::filesystem::directory_iterator()),
              1);  // nothing but VOCABLE.DAT
}

// The empty input is ENTER alone, and *? loses both of its characters in the correction. In
// ..\\abc nothing is left before the first dot, and the others end as a bare drive or directory.
INSTANTIATE_TEST_SUITE_P(EmptyOrBare, RefusedName,
                         ::testing::Values("", "   ", "c:", "c:\\data\\", "..\\abc", "*?", "sub/", "c:/", "/"));

TEST_F(DataFileDialog, NameThatCannotBeOpenedIsReportedAndTheTaskCancelled) {
    // The name passes the correction, so the question about it has to be answered. The missing
    // directory shows up when the file is opened, and the handler's message then waits for the
    // blank queued below.
    typeName("c:\\nodir\\x");
    program.host.type("Y");
    platform::ScreenModel atMessage;
    keepScreenAt(atMessage);
    program.host.type(" ");
    EXPECT_EQ(run(), Outcome::ABANDONED);
    EXPECT_TRUE(everyKeyRead());

    EXPECT_EQ(textOf(atMessage, 13, 16, 48), "File name has been corrected to <C:\\NODIR\\X.DAT>");
    EXPECT_EQ(textOf(atMessage, 22, 4, 69), "   PATH not found for this file ! - Program cancelled -  HIT ANY KEY ");
    EXPECT_EQ(shell::errorCount, 1);
    // The recovery that makes the default file the active one again.
    EXPECT_EQ(abandonedTo, shell::Recovery::RESTART);
    EXPECT_FALSE(std::filesystem::exists("/NODIR"));
}

// Another trainer's file is refused under every name of it: its own, a symbolic link
// and a hard link.
TEST_F(DataFileDialog, FileOpenInAnotherTrainerIsRefusedAndTheActiveFileKept) {
    const std::string held = testing_support::recordBytes(2, "Haus", "das", "house", "the");
    program.directory.writeFile("OTHER.DAT", held);
    std::filesystem::create_symlink("OTHER.DAT", program.directory.path() / "LINK.DAT");
    std::filesystem::create_hard_link(program.directory.path() / "OTHER.DAT", program.directory.path() / "HARD.DAT");
    testing_support::ForeignLock otherTrainer("OTHER.DAT");
    // If the lock were not held, the names would be accepted and the checks in the loop would mean
    // nothing, so the test stops here.
    ASSERT_TRUE(otherTrainer.lock());
    // The three names run through the same fixture one after another, so each refusal must leave
    // the dialog and the active file fit for the next round.
    for (const std::string name : {"OTHER", "LINK", "HARD"}) {
        SCOPED_TRACE(name);
        typeName(name);
        program.host.type("Y");
        platform::ScreenModel atWait;
        keepScreenAt(atWait);
        program.host.type("x");
        EXPECT_EQ(run(), Outcome::RETURNED);
        EXPECT_TRUE(everyKeyRead());

        EXPECT_NE(textOf(atWait, 23, 1, 80).find("Data file <" + name + ".DAT> is open in another trainer !"),
                  std::string::npos);
        EXPECT_EQ(textOf(atWait, 24, 1, 80),
                  " Only one trainer at a time may use a data file.  **** Data file unchanged **** ");
        EXPECT_TRUE(colouredIn(atWait, 24, 1, 80, 15, 0));
        EXPECT_EQ(data::dataFileName, "VOCABLE.DAT");
        EXPECT_TRUE(platform::isFileOpen(data::DATA_FILE));
        // An open file number alone does not tell which file it belongs to; this ties it to
        // VOCABLE.DAT.
        EXPECT_TRUE(platform::namesOpenFile("VOCABLE.DAT", data::DATA_FILE));
    }
    EXPECT_EQ(program.directory.readFile("OTHER.DAT"), held);
}

TEST_F(DataFileDialog, ListingShowsSixSortedNamesInOneFullRowAndOneMore) {
    // With VOCABLE.DAT from SetUp six names match the pattern, and NOTE.TXT must stay out. The
    // order follows the character codes: digits before letters, A.DAT before A1.DAT because the
    // dot comes before 1, and the underscore after Z.
    for (const char* name : {"Z.DAT", "A1.DAT", "_X.DAT", "A.DAT", "9.DAT", "NOTE.TXT"})
        program.directory.writeFile(name, "");
    program.host.type("YY");
    // ENTER without a pattern takes the default *.DAT, which the input line then shows.
    program.host.typeKey(ENTER);
    EXPECT_EQ(run(), Outcome::WAITING);  // at the typed name

    EXPECT_EQ(program.text(8, 6, 66), CHECK_QUESTION + "Y");
    EXPECT_EQ(program.row(9), std::string(80, ' '));
    EXPECT_EQ(program.text(10, 1, 79), "     Input DRIVE and DIRECTORY and specify which file names you want to see    ");
    EXPECT_EQ(program.row(11), "        e.g. <A:>, <B:\\DOC.*>, <C:*.TXT> or <A:\\DIR\\UTIL\\TOOLS\\*.*>, etc.       ");
    EXPECT_EQ(program.text(12, 25, 19), " Input   > *.DAT < ");
    EXPECT_EQ(program.row(13), FOUND_LINE);
    EXPECT_EQ(program.text(14, 1, 5), "     ");
    EXPECT_EQ(program.text(14, 6, 72), std::string(72, static_cast<char>(196)));
    // A row is 5 blanks and five fields of 15, exactly 80 columns, so the sixth name starts a new
    // row.
    EXPECT_EQ(program.row(15), "     " + field("9.DAT") + field("A.DAT") + field("A1.DAT") +
                                   field("VOCABLE.DAT") + field("Z.DAT"));
    EXPECT_EQ(program.row(16), "     " + field("_X.DAT") + std::string(60, ' '));
    for (int row = 8; row <= 16; ++row) EXPECT_TRUE(program.coloured(row, 1, 80, 14, 3)) << "row " << row;
    // The name rules follow after one blank row.
    EXPECT_EQ(program.row(17), std::string(80, ' '));
    EXPECT_EQ(program.text(18, 5, 67), "All characters allowed by DOS may be used including DRIVE, PATH and");
    EXPECT_TRUE(program.coloured(18, 1, 80, 15, 3));
    EXPECT_EQ(program.text(21, 8, 30), INPUT_PROMPT);
    EXPECT_EQ(program.cursor().row, 21);
    EXPECT_EQ(program.cursor().column, 38);
}

TEST_F(DataFileDialog, ListedNameLongerThanItsFieldIsCutSoThatTheRowsStayAligned) {
    // The name has 23 characters, of which the first 15 fit its field. The next name follows
    // without a blank between them.
    program.directory.writeFile("ABCDEFGHIJKLMNOPQRS.DAT", "");
    program.host.type("YY");
    program.host.typeKey(ENTER);
    EXPECT_EQ(run(), Outcome::WAITING);
    EXPECT_EQ(program.row(15), "     ABCDEFGHIJKLMNO" + field("VOCABLE.DAT") + std::string(45, ' '));
    EXPECT_EQ(program.row(16), std::string(80, ' '));
}

TEST_F(DataFileDialog, ListingWithoutMatchShowsOnlyItsMessage) {
    program.directory.writeFile("A.DAT", "");
    program.host.type("YY*.xyz");
    program.host.typeKey(ENTER);
    EXPECT_EQ(run(), Outcome::WAITING);
    EXPECT_EQ(program.text(12, 25, 19), " Input   > *.xyz < ");
    EXPECT_EQ(program.row(13), NONE_FOUND_LINE);
    EXPECT_EQ(program.row(14), std::string(80, ' '));
    // Without names there is no ruled line and no list, so the rules start in row 15, again after
    // one blank row.
    EXPECT_EQ(program.text(15, 5, 67), "All characters allowed by DOS may be used including DRIVE, PATH and");
    EXPECT_FALSE(screenShows("A.DAT"));
}

TEST_F(DataFileDialog, PatternLongerThanTheRestOfItsRowIsShownAgainOverItsOwnRows) {
    // The directory has to exist: a missing one raises an error and ends the task, while an empty
    // one gives the message checked here.
    std::filesystem::create_directories(program.directory.path() / "vocabulary/languages/french/irregular/verbs");
    const std::string pattern = "vocabulary\\languages\\french\\irregular\\verbs\\*.xyz";
    program.host.type("YY" + pattern);
    program.host.typeKey(ENTER);
    EXPECT_EQ(run(), Outcome::WAITING);
    // The line is 11 + 49 + 3 = 63 characters long. 56 of them fit from column 25 to 80 and 7 go
    // on row 13, which moves the message from row 13 to 14.
    EXPECT_EQ(program.text(12, 25, 56) + program.text(13, 1, 7), " Input   > " + pattern + " < ");
    EXPECT_EQ(program.text(13, 8, 73), std::string(73, ' '));
    EXPECT_EQ(program.row(14), NONE_FOUND_LINE);
}

TEST_F(DataFileDialog, ListingPausesBeforeThe91stName) {
    for (int n = 1; n <= 95; ++n) {
        const std::string number = std::to_string(n);
        // The numbers are padded to three digits, so the sorted order is the numeric one.
        // VOCABLE.DAT sorts after all of them, and 90 names fill 18 rows of five before the pause.
        program.directory.writeFile("N" + std::string(3 - number.size(), '0') + number + ".DAT", "");
    }
    program.host.type("YY");
    program.host.typeKey(ENTER);
    platform::ScreenModel atPause;
    keepScreenAt(atPause);
    program.host.type("k");
    EXPECT_EQ(run(), Outcome::WAITING);  // at the typed name
    EXPECT_TRUE(everyKeyRead());

    EXPECT_EQ(textOf(atPause, 24, 1, 80), CONTINUE_LINE);
    EXPECT_FALSE(atPause.cursor().visible);
    EXPECT_EQ(textOf(atPause, 23, 1, 80), std::string(80, ' '));
    EXPECT_EQ(textOf(atPause, 22, 1, 80), "     " + field("N086.DAT") + field("N087.DAT") + field("N088.DAT") +
                                              field("N089.DAT") + field("N090.DAT"));
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(atPause.rowText(row).find("N091"), std::string::npos);
    // The rows written after the pause scroll the screen, so the message is looked up instead of
    // expected in row 24. The names must go on directly below it.
    const int pauseRow = rowStarting(CONTINUE_LINE);
    ASSERT_GT(pauseRow, 0);
    EXPECT_EQ(program.row(pauseRow + 1), "     " + field("N091.DAT") + field("N092.DAT") + field("N093.DAT") +
                                             field("N094.DAT") + field("N095.DAT"));
    EXPECT_EQ(program.text(24, 8, 30), INPUT_PROMPT);
}

TEST_F(DataFileDialog, ListingOfAMissingDirectoryIsReportedAndTheTaskCancelled) {
    program.host.type("YYc:\\nodir\\*.*");
    program.host.typeKey(ENTER);
    platform::ScreenModel atMessage;
    keepScreenAt(atMessage);
    program.host.type(" ");
    EXPECT_EQ(run(), Outcome::ABANDONED);
    EXPECT_TRUE(everyKeyRead());
    EXPECT_EQ(textOf(atMessage, 22, 4, 69), "   PATH not found for this file ! - Program cancelled -  HIT ANY KEY ");
    EXPECT_EQ(abandonedTo, shell::Recovery::RESTART);
}

TEST_F(DataFileDialog, ListingDeclinedPrintsNAndLeavesTheCursorOnItsRow) {
    // The listing starts on the cursor's row, which the dialog would otherwise have set.
    platform::locate(20, 1);
    program.host.type("x");
    EXPECT_EQ(run(data::listDataFileNames), Outcome::RETURNED);
    EXPECT_EQ(program.text(20, 6, 66), CHECK_QUESTION + "N");
    EXPECT_EQ(program.cursor().row, 20);
    // The question takes 65 columns from column 6 and the N stands in 71. The cursor stays behind
    // it, with no new line begun.
    EXPECT_EQ(program.cursor().column, 72);
}

}  // namespace
