// Deleting single vocables from the data file or copying them to another data file:
// the target dialog with its refusals, stepping through the vocables, copies appended
// to the target, deletions that move the last record into the gap, the temporary
// names, and failures that leave the data file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"
#include "utilities/utility_script.h"

namespace {

using testing_support::ENTER;
using testing_support::ProgramRun;
using utilities_tests::numberedFile;
using utilities_tests::numberedRecord;
using utilities_tests::openUtility;
using utilities_tests::recordOf;
using utilities_tests::showsUtilitiesMenu;
using utilities_tests::typeLine;

// At 78 characters this text, like NO_VOCABLES, covers the row from column 2 to 79, the space
// between the frame's two sides.
const std::string NOT_ACCEPTED =
    " Chosen file name has NOT BEEN ACCEPTED by DOS *** Procedure is cancelled *** ";
const std::string SAME_FILE = "The NEW FILE must have a different file name than the ORIGINAL FILE !";
const std::string NUMBER_PROMPT = "Enter NUMBER of vocable to COPY or to DELETE : ";
const std::string NO_VOCABLES = "    NO VOCABLES in ORIGINAL DATA FILE **** First, enter new vocables !        ";
const std::string COPIED = "  ***  The chosen vocable has been COPIED to NEW FILE  ***  ";
const std::string NEXT_OR_QUIT = " ********   Continue with any key ! ********** >Q< to QUIT  ********* ";

// The data file of `count` vocables, the dialog opened on the target and continued.
void openVocableLoop(ProgramRun& program, long count, const std::string& target = "copy") {
    // The data file has to be in place before the script runs. Its records are numbered, so a
    // later comparison shows which one moved where.
    program.directory.writeFile("VOCABLE.DAT", numberedFile(count));
    openUtility(program, "1");
    typeLine(program, target);
    // The blank answers the question whether to continue. The target is created at this step, with
    // .DAT added to the name typed, so "copy" becomes COPY.DAT.
    program.host.type(" ");
}

// Chooses a vocable by number ("" for Enter) and answers the action question.
void act(ProgramRun& program, const std::string& number, const std::string& action) {
    // The number is a line ended by Enter, whereas the action is a single key without Enter.
    typeLine(program, number);
    program.host.type(action);
}

// Builds what a deletion should leave: count - 1 records in the old order, with the last one in
// place of record k. For k = 2 of 5 that is 1, 5, 3, 4. If k is the last record the loop does not
// reach it, and the end is merely cut off; a count of 1 gives an empty string.
std::string fileWithout(long k, long count) {
    std::string bytes;
    for (long i = 1; i < count; ++i) bytes += numberedRecord(i == k ? count : i);
    return bytes;
}

std::vector<std::string> filesIn(const ProgramRun& program) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(program.directory.path())) {
        const std::string name = entry.path().filename().string();
        if (name.front() != '.') names.push_back(name);  // the running trainer's lock file
    }
    // A directory iterator returns names in no particular order, so they are sorted before a test
    // compares them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DeleteOrCopy, TargetScreenNamesTheActiveFileAndAsksForTheTarget) {
    ProgramRun program;
    openUtility(program, "1");
    program.run();

    EXPECT_EQ(program.text(4, 10, 60), "DELETE certain vocables or COPY certain vocables to NEW FILE");
    EXPECT_TRUE(program.coloured(4, 10, 60, 14, 0));
    EXPECT_EQ(program.cell(3, 5).ch, 201);
    EXPECT_EQ(program.cell(5, 75).ch, 188);
    EXPECT_EQ(program.text(7, 15, 38), "DATA FILE >VOCABLE.DAT< is now active.");
    EXPECT_TRUE(program.coloured(7, 15, 38, 10, 0));
    EXPECT_EQ(program.text(9, 11, 59), "CHOOSE VOCABLES either for DELETION or to COPY to NEW FILE.");
    EXPECT_EQ(program.text(12, 11, 37), "If the new file already exists, then,");
    EXPECT_EQ(program.text(13, 28, 45), "vocables will be added to the end of the file");
    EXPECT_EQ(program.text(14, 13, 51), "[works only, if data file is a <LINGOTRAXER> file].");
    EXPECT_EQ(program.text(16, 11, 53), "ENTER FILE NAME of new DATA FILE  [<ENTER> to QUIT] :");
    EXPECT_TRUE(program.coloured(16, 11, 53, 15, 0));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_EQ(program.text(18, 30, 1), ">");
    EXPECT_EQ(program.cursor().row, 18);
    // The cursor stands in the column after the ">" mark, where the name is typed.
    EXPECT_EQ(program.cursor().column, 31);
}

TEST(DeleteOrCopy, RefusedTargetNamesEndTheDialogBeforeAnyFileIsOpened) {
    // Each typed name is refused; the files of the directory stay as they were.
    const std::vector<std::string> emptyNames = {"", "c:", "sub\\", "..\\abc"};
    // The list holds Enter alone, a drive without a name, a directory without a name, and a path
    // that starts with two dots. Each one is typed into a fresh program, because the refusal ends
    // the dialog.
    for (const std::string& typed : emptyNames) {
        ProgramRun program;
        openUtility(program, "1");
        typeLine(program, typed);
        program.run();
        EXPECT_EQ(program.text(18, 2, 78), NOT_ACCEPTED) << typed;
        EXPECT_TRUE(program.coloured(18, 2, 78, 15, 0));
        EXPECT_FALSE(program.cursor().visible);
    }

    // A key after the refusal leads back to the utilities menu and not to a second question for a
    // name.
    ProgramRun after;
    openUtility(after, "1");
    typeLine(after, "");
    after.host.type(" ");
    after.run();
    EXPECT_TRUE(showsUtilitiesMenu(after));
}

TEST(DeleteOrCopy, TheActiveFileIsRefusedUnderEverySpellingOfItsName) {
    // The spellings differ from VOCABLE.DAT in case, in a drive letter and in the extension, and
    // all three must be recognised as the active file.
    for (const std::string& typed : {std::string("vocable"), std::string("a:vocable"), std::string("Vocable.txt")}) {
        ProgramRun program;
        program.directory.writeFile("VOCABLE.DAT", numberedFile(2));
        openUtility(program, "1");
        typeLine(program, typed);
        program.run();
        EXPECT_EQ(program.text(20, 8, 69), SAME_FILE) << typed;
        EXPECT_TRUE(program.coloured(20, 8, 69, 12, 0));
        EXPECT_EQ(program.text(21, 33, 16), "Press any key ! ");
    }

    // Through the directory's absolute path, which the text of the name does not show.
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", numberedFile(2));
    openUtility(program, "1");
    // The path is typed the DOS way, with a drive letter and backslashes, so the program has to
    // translate it before it can find out that it leads to the active file.
    std::string path = program.directory.path().string();
    std::replace(path.begin(), path.end(), '/', '\\');
    typeLine(program, "c:" + path + "\\vocable");
    program.host.type(" ");
    program.run();
    // Had the name been accepted, the blank would have opened the number screen; the menu shows
    // that it only dismissed the refusal.
    EXPECT_TRUE(showsUtilitiesMenu(program));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), numberedFile(2));
}

TEST(DeleteOrCopy, CorrectedTargetNameAndWhetherItExists) {
    ProgramRun fresh;
    openUtility(fresh, "1");
    // Blanks and the asterisk are dropped, the letters become capitals and .txt gives way to .DAT,
    // which leaves MYFILE.DAT with 10 characters.
    typeLine(fresh, " my file*.txt ");
    fresh.run();
    // 40 - (10 + 25) \ 2 = 23
    EXPECT_EQ(fresh.text(18, 23, 35), "Corrected file name is <MYFILE.DAT>");
    // The 24 characters up to and including "<" start at column 23, so the name occupies columns
    // 47 to 56 in its own colour and ">" follows at 57.
    EXPECT_TRUE(fresh.coloured(18, 47, 10, 10, 0));
    EXPECT_TRUE(fresh.coloured(18, 57, 1, 15, 0));
    EXPECT_EQ(fresh.text(20, 8, 67), "The new file will be created and chosen vocables COPIED to NEW FILE");
    EXPECT_TRUE(fresh.coloured(20, 8, 67, 14, 0));
    EXPECT_EQ(fresh.text(22, 15, 51), "Continue with any key ! ******  >Q< to QUIT ****** ");
    EXPECT_TRUE(fresh.coloured(22, 15, 51, 7, 0));

    ProgramRun existing;
    // An empty file is enough: the message depends on the file being there, not on its holding
    // vocables.
    existing.directory.writeFile("OLD.DAT", "");
    openUtility(existing, "1");
    typeLine(existing, "old");
    existing.run();
    EXPECT_EQ(existing.text(20, 8, 67), "File already exists: Copied vocables will be ADDED to END of FILE !");

    ProgramRun quit;
    openUtility(quit, "1");
    typeLine(quit, "new");
    // The q comes at the question whether to continue, one step before the target would be
    // created.
    quit.host.type("q");
    quit.run();
    EXPECT_TRUE(showsUtilitiesMenu(quit));
    EXPECT_FALSE(quit.directory.exists("NEW.DAT")) << "Q opens nothing";
}

TEST(DeleteOrCopy, NumberScreenAndTheVocableShownWithTheActionQuestion) {
    ProgramRun program;
    openVocableLoop(program, 5);
    program.run();
    EXPECT_TRUE(program.directory.exists("COPY.DAT")) << "the target is created when the loop starts";
    EXPECT_EQ(program.cell(10, 40).background(), 7);
    EXPECT_TRUE(program.coloured(1, 1, 80, 9, 0));
    EXPECT_EQ(program.cell(20, 1).ch, 204);
    EXPECT_EQ(program.cell(20, 80).ch, 185);
    EXPECT_EQ(program.text(4, 20, 41), "     COPY or DELETE certain VOCABLES     ");
    EXPECT_TRUE(program.coloured(4, 20, 41, 15, 1));
    EXPECT_EQ(program.cell(3, 19).ch, 201);
    EXPECT_EQ(program.text(8, 11, 47), NUMBER_PROMPT);
    EXPECT_TRUE(program.coloured(8, 11, 47, 1, 7));
    EXPECT_EQ(program.text(10, 19, 44), "<ENTER> to choose the next vocable number ! ");
    EXPECT_EQ(program.text(22, 23, 31), " Highest vocable number is # 5 ");
    EXPECT_EQ(program.cursor().row, 8);
    // The prompt ends in column 57 and the number is typed from column 60, so the accepted number
    // appears at 59 with a blank before it.
    EXPECT_EQ(program.cursor().column, 60);

    ProgramRun shown;
    openVocableLoop(shown, 5);
    typeLine(shown, "3");
    shown.run();
    EXPECT_EQ(shown.text(8, 59, 4), " 3  ");
    EXPECT_EQ(shown.text(10, 11, 37), "Vocable # 3  contains the following: ");
    EXPECT_EQ(shown.text(12, 2, 12), " SPRACHE 1 :");
    // A word is padded to 30 characters and has a blank on either side: 5 + 25 + 2 = 32 columns.
    // The second field, with the 4 characters of "der3", gets 26 blanks for the same width.
    EXPECT_EQ(shown.text(12, 15, 32), " " + std::string("Wort3").append(25, ' ') + " ");
    EXPECT_EQ(shown.text(12, 48, 32), " " + std::string("der3").append(26, ' ') + " ");
    EXPECT_TRUE(shown.coloured(12, 2, 12, 3, 4));
    EXPECT_TRUE(shown.coloured(12, 15, 32, 3, 4));
    EXPECT_TRUE(shown.coloured(12, 48, 32, 3, 4));
    EXPECT_EQ(shown.text(13, 2, 12), " SPRACHE 2 :");
    EXPECT_EQ(shown.text(13, 15, 32), " " + std::string("word3").append(25, ' ') + " ");
    EXPECT_TRUE(shown.coloured(13, 2, 12, 2, 5));
    EXPECT_TRUE(shown.coloured(13, 48, 32, 2, 5));
    EXPECT_EQ(shown.text(16, 8, 61), "COPY vocable to the NEW FILE    [>D< to DELETE]   (Yes/No) ? ");
    // The question is drawn in three pieces of 31, 17 and 13 columns, 61 in total, and the middle
    // one, which offers the deletion, stands out in another colour.
    EXPECT_TRUE(shown.coloured(16, 8, 31, 1, 7));
    EXPECT_TRUE(shown.coloured(16, 39, 17, 12, 0));
    EXPECT_TRUE(shown.coloured(16, 56, 13, 1, 7));
}

TEST(DeleteOrCopy, EnterStepsThroughTheVocablesAndWrapsToTheFirst) {
    // Enter after 0 shows 1; after 5 of 5 it wraps to 1; a number beyond 5 asks again.
    ProgramRun program;
    openVocableLoop(program, 5);
    act(program, "", "n");
    program.host.type(" ");
    act(program, "5", "n");
    program.host.type(" ");
    // No action follows this Enter, so the vocable it selected is still on the screen when the run
    // ends.
    typeLine(program, "");
    program.run();
    EXPECT_EQ(program.text(10, 11, 37), "Vocable # 1  contains the following: ");

    ProgramRun beyond;
    openVocableLoop(beyond, 5);
    typeLine(beyond, "6");
    beyond.run();
    EXPECT_EQ(beyond.text(8, 11, 47), NUMBER_PROMPT);
    // The 6 was typed into this field. Blanks across its whole width show that the refused number
    // leaves nothing behind for the next entry.
    EXPECT_EQ(beyond.text(8, 59, 19), std::string(19, ' ')) << "the number field is blanked again";
    EXPECT_EQ(beyond.cursor().column, 60);
}

TEST(DeleteOrCopy, TheDialogOpensAgainAfterEscLeftItsTargetOpen) {
    ProgramRun program;
    openVocableLoop(program, 3);
    // Escape is pressed while the number screen waits, so the dialog is left without its own quit
    // and with COPY.DAT still open.
    program.host.pressEscape();
    program.host.type("x");  // the number line waits for Enter; then the main menu
    typeLine(program, "");
    // 6 and 1 lead from the main menu into the same dialog again, and the same target is chosen,
    // which has to open although the first visit did not close it.
    program.host.type("61");
    typeLine(program, "copy");
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(8, 11, 47), NUMBER_PROMPT);
    EXPECT_EQ(program.text(22, 23, 31), " Highest vocable number is # 3 ");
}

TEST(DeleteOrCopy, CopiesAreAppendedToTheTargetStatusIncluded) {
    ProgramRun program;
    // The target already holds one whole record, which must survive, and a fragment that is too
    // short to be one.
    program.directory.writeFile("COPY.DAT", numberedRecord(7) + "xyz");  // 3 bytes of a partial record
    openVocableLoop(program, 5);
    act(program, "4", "y");
    program.host.type(" ");
    act(program, "4", "y");
    program.host.type(" ");
    // No key follows the last copy, so its message is still on the screen. The capital Y also
    // shows that case does not matter.
    act(program, "2", "Y");
    program.run();
    EXPECT_EQ(program.text(18, 10, 60), COPIED);
    EXPECT_TRUE(program.coloured(18, 10, 60, 14, 0));
    EXPECT_EQ(program.text(16, 69, 1), "Y");
    // The fragment "xyz" is gone: the first copy starts at the record boundary and overwrites it.
    // Record 4 appears twice, since copying a vocable again is not refused.
    EXPECT_EQ(program.directory.readFile("COPY.DAT"),
              numberedRecord(7) + numberedRecord(4) + numberedRecord(4) + numberedRecord(2));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), numberedFile(5)) << "copying leaves the data file alone";
}

TEST(DeleteOrCopy, AnyOtherActionKeyIsNoAndQuitClosesTheDialog) {
    ProgramRun program;
    openVocableLoop(program, 3);
    act(program, "2", "x");
    program.run();
    // The x is shown as N, and neither a copy nor a deletion message is expected, just the
    // question whether to go on.
    EXPECT_EQ(program.text(16, 69, 1), "N");
    EXPECT_EQ(program.text(22, 5, 70), NEXT_OR_QUIT);
    EXPECT_TRUE(program.coloured(22, 5, 70, 1, 7));

    ProgramRun quit;
    openVocableLoop(quit, 3);
    act(quit, "2", "n");
    quit.host.type("q");
    quit.host.doAt([&] {
        EXPECT_TRUE(showsUtilitiesMenu(quit));
    });
    quit.run();
    EXPECT_EQ(quit.directory.readFile("VOCABLE.DAT"), numberedFile(3));
    // The target was created when the loop started and stays behind empty, as nothing was copied.
    EXPECT_EQ(quit.directory.readFile("COPY.DAT"), "");
}

TEST(DeleteOrCopy, DeletionMovesTheLastVocableIntoTheGap) {
    struct Case {
        long count;
        long deleted;
    };
    // A record in the middle, the last one and the first one. For the last there is no gap to fill
    // and the file just becomes shorter.
    for (const Case& c : {Case{5, 2}, Case{5, 5}, Case{5, 1}}) {
        ProgramRun program;
        openVocableLoop(program, c.count);
        act(program, std::to_string(c.deleted), "d");
        program.run();
        EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fileWithout(c.deleted, c.count)) << c.deleted;
        EXPECT_EQ(program.text(18, 10, 59),
                  "  ***********  Vocable # " + std::to_string(c.deleted) + "  has been DELETED  ***********  ");
        EXPECT_TRUE(program.coloured(18, 10, 59, 14, 0));
        EXPECT_FALSE(program.directory.exists("VOCABLE.TMP"));
        EXPECT_FALSE(program.directory.exists("VOCABLE.T~P"));
        // The complete listing also catches a temporary file under a name that the two checks
        // above do not try.
        EXPECT_EQ(filesIn(program), (std::vector<std::string>{"COPY.DAT", "VOCABLE.DAT"}));
    }
}

// The rewrite of a deletion takes a second: the data file is replaced slowly.
testing_support::VirtualHost* slowHost = nullptr;
// The observer receives nothing but the site, so the host is reached through slowHost. While that
// is null, or at a site other than RENAME, there is no delay.
void slowReplace(platform::FaultSite site) {
    if (site == platform::FaultSite::RENAME && slowHost != nullptr) slowHost->sleepSeconds(1.0);
}

TEST(DeleteOrCopy, EscDuringTheRewriteActsRightAfterIt) {
    for (const int sound : {1, 0}) {
        ProgramRun program;
        openVocableLoop(program, 5);
        typeLine(program, "2");
        // The observer is installed after the vocable is on the screen, just before the deletion,
        // so it slows the replacement that the d sets off. The sound is set directly, without
        // going through the menu.
        program.host.doAt([&] {
            ui::soundOn = sound;
            slowHost = &program.host;
            platform::observeSeam(slowReplace);
        }, 0.5);
        program.host.typeKey("d", 0.5);
        // The d starts a replacement that takes 1.0, and Escape comes 0.5 later, in the middle of
        // it. The rewrite must finish first, and the key must not be lost.
        program.host.pressEscape(0.5);  // while the file is being replaced
        program.run();
        EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fileWithout(2, 5)) << "the rewrite is finished";
        EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ") << "at once, without a key";
        // With no keys left in the script, the main menu was reached by Escape alone.
        EXPECT_EQ(program.host.keysToCome(), 0u);
        // slowHost points into the program of this pass, which is destroyed at the end of the loop
        // body, so the pointer is cleared before it would dangle.
        slowHost = nullptr;
    }
}

TEST(DeleteOrCopy, AfterADeletionTheNumberStaysAndEnterShowsTheNextOne) {
    ProgramRun program;
    openVocableLoop(program, 5);
    act(program, "2", "d");
    program.host.type(" ");
    program.host.doAt([&] { EXPECT_EQ(program.text(22, 23, 31), " Highest vocable number is # 4 "); });
    // Number 2 now holds the former vocable 5. Enter goes on from 2 to 3, so the vocable that
    // moved into the gap is not shown next.
    act(program, "", "n");
    program.run();
    EXPECT_EQ(program.text(10, 11, 37), "Vocable # 3  contains the following: ");
    EXPECT_EQ(program.text(12, 16, 5), "Wort3");

    ProgramRun last;
    openVocableLoop(last, 5);
    // After 5 of 5 is deleted the number is still 5 but four vocables are left, so the next one
    // lies past the end and Enter wraps to 1.
    act(last, "5", "d");
    last.host.type(" ");
    act(last, "", "n");
    last.run();
    EXPECT_EQ(last.text(10, 11, 37), "Vocable # 1  contains the following: ");
}

TEST(DeleteOrCopy, DeletingTheOnlyVocableLeavesAnEmptyFileAndEndsTheDialog) {
    ProgramRun program;
    openVocableLoop(program, 1);
    act(program, "1", "d");
    // The blank leaves the deletion message. Instead of the number screen the notice about missing
    // vocables comes up, since no number could be chosen.
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), "");
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
    EXPECT_EQ(program.text(8, 2, 78), NO_VOCABLES);
    EXPECT_TRUE(program.coloured(8, 2, 78, 12, 0));
    EXPECT_EQ(program.text(16, 29, 25), " Continue with any key ! ");
    EXPECT_FALSE(program.cursor().visible);

    ProgramRun after;
    openVocableLoop(after, 1);
    act(after, "1", "d");
    // The first blank leaves the deletion message, the second one the notice.
    after.host.type("  ");
    after.run();
    EXPECT_TRUE(showsUtilitiesMenu(after));
}

TEST(DeleteOrCopy, AnExistingTmpFileIsLeftAloneAndALeftoverAlternativeIsReplaced) {
    ProgramRun program;
    // VOCABLE.TMP is already taken here, so the deletion has to work under the alternative name
    // VOCABLE.T~P, which itself carries a leftover that may be overwritten.
    program.directory.writeFile("VOCABLE.TMP", "someone's file");
    program.directory.writeFile("VOCABLE.T~P", "left over");
    openVocableLoop(program, 4);
    act(program, "1", "d");
    program.run();
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fileWithout(1, 4));
    EXPECT_EQ(program.directory.readFile("VOCABLE.TMP"), "someone's file");
    // The alternative name is gone once the deletion is done, just as VOCABLE.TMP is in the
    // ordinary case.
    EXPECT_FALSE(program.directory.exists("VOCABLE.T~P"));
}

TEST(DeleteOrCopy, DeletionKeepsRecordsPastTheLastNumberAndAPartialTail) {
    // 40,000 records and 61 bytes: record 40,000 is the real last one and moves.
    const std::string tail(61, '\x7f');
    const std::string old = numberedFile(40000) + tail;
    ProgramRun program;
    // Written directly, since openVocableLoop would produce a file of whole records without the
    // tail.
    program.directory.writeFile("VOCABLE.DAT", old);
    openUtility(program, "1");
    typeLine(program, "copy");
    program.host.type(" ");
    act(program, "3", "d");
    program.run();
    const std::string now = program.directory.readFile("VOCABLE.DAT");
    // The file shrinks by one record of 122 bytes. This is an assertion because the offsets below
    // rely on that size.
    ASSERT_EQ(now.size(), old.size() - 122);
    EXPECT_EQ(recordOf(now, 3), numberedRecord(40000));
    // Records 1 and 2 lie before the gap. Comparing to a bool keeps a failure from printing nearly
    // five megabytes.
    EXPECT_TRUE(now.compare(0, 2 * 122, old, 0, 2 * 122) == 0);
    // Records 4 to 39,999 keep their places: 39,996 records from offset 3 * 122 on, in both files.
    EXPECT_TRUE(now.compare(3 * 122, 39996 * 122, old, 3 * 122, 39996 * 122) == 0);
    // The tail, half a record long, still ends the file, directly behind the last whole record.
    EXPECT_EQ(now.substr(now.size() - 61), tail);
}

TEST(DeleteOrCopy, AFullDiskWhileDeletingLeavesTheDataFileAsItWas) {
    ProgramRun program;
    openVocableLoop(program, 5);
    typeLine(program, "2");
    // The fault is set after the number has been entered, so that it strikes a write of the
    // deletion and not one made while the dialog was opening.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::WRITE, platform::ERROR_DISK_FULL); });
    program.host.type("d");
    program.run();
    EXPECT_EQ(program.text(22, 4, 72), "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ");
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), numberedFile(5));
}

TEST(DeleteOrCopy, AFileSizeLimitWhileDeletingLeavesTheDataFileAsItWas) {
    // The limit is set in a child process, so that it cannot touch the test runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Starts as failure, so success has to be established by the comparison below.
        int status = 1;
        {
            // The inner block destroys the program before _exit, which runs no destructors of its
            // own.
            ProgramRun program;
            openVocableLoop(program, 300);  // 36,600 bytes
            act(program, "2", "d");
            // The rewritten file would need 299 * 122 = 36,478 bytes, so writing it stops at
            // 20,000. The limit comes after the setup, whose data file of 36,600 bytes would not
            // fit under it either.
            const rlimit limit{20000, 20000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            program.run();
            const bool message =
                program.text(22, 4, 72) == "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ";
            // The result travels to the parent as the exit status, because a failed expectation in
            // the child would not count in the parent's test.
            status = message && program.directory.readFile("VOCABLE.DAT") == numberedFile(300) ? 0 : 1;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exceeding the size limit raises SIGXFSZ, which ends a process by default. A child killed
    // that way has not exited normally and fails here, before its status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the message shows and the data file is unchanged";
}

TEST(DeleteOrCopy, AReadOnlyDirectoryShowsItsMessageAndARetryDeletes) {
    ProgramRun program;
    openVocableLoop(program, 5);
    typeLine(program, "2");
    // The error is injected at the next open, so the real permissions of the directory stay as
    // they are, and it is set late enough to spare the files opened by the dialog.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::OPEN, platform::ERROR_PERMISSION_DENIED); });
    program.host.type("d");
    program.host.doAt([&] {
        EXPECT_EQ(program.text(21, 2, 78),
                  "                     WRITE PROTECTED DISKETTE !                               ");
        EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), numberedFile(5));
    });
    // One key repeats the deletion that was refused; neither the number nor the d has to be
    // entered again.
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), fileWithout(2, 5));
}

}  // namespace
