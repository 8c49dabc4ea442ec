// The output dialog after the browser: its questions, the list printout in both
// layouts as PRINTER.TXT holds it, Q at each question, the copy into a new and an
// existing data file, refused target names, and printer and disk failures.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listing/listing_script.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"

namespace {

using listing_tests::fileOf;
using listing_tests::inChild;
using listing_tests::OUT_OF_PAPER;
using listing_tests::numberedFile;
using listing_tests::openOutput;
using listing_tests::padded;
using listing_tests::printUntilOutOfPaper;
using listing_tests::printed;
using listing_tests::rule;
using listing_tests::tonesAt;
using listing_tests::typeLine;
using listing_tests::Vocable;
using testing_support::ProgramRun;

// The bar is 78 characters wide and fills columns 2 to 79, so offset k in it stands at column k +
// 2. The tests cut pieces from it with substr to get what remains visible on either side of a
// question.
const std::string STAR_BAR = " " + std::string(76, '*') + " ";
const std::string PRINT_QUESTION = " OUTPUT LIST to PRINTER (Yes/No)      ";
// 55 characters wide: 11 characters of bar before it and the 12 of STAR_BAR.substr(66) after it
// make up the full 78.
const std::string AFFIX_QUESTION = " Print also additional vocable fields  (Yes/No)        ";
const std::string PRINTER_PROMPT = " Switch PRINTER ON and PRESS any KEY !   [<Q> to QUIT]       ";
const std::string COPY_QUESTION = " OUTPUT selected VOCABLES into NEW FILE (Yes/No) ?     ";
const std::string END_OF_PROCEDURE =
    " *********** End of Procedure ********** Continue with any key ! *********** ";
const std::string NAME_REFUSED =
    " Chosen FILE NAME NOT ACCEPTED by DOS *** Procedure cancelled without output! ";
const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";
// The code page's double and single horizontal lines. Both codes lie above 127, hence the explicit
// cast to char.
const char DOUBLE = static_cast<char>(205);
const char SINGLE = static_cast<char>(196);

// Three vocables, one with an umlaut (code page 0x84).
const std::vector<Vocable> FIXTURE = {
    {1, "Haus", "das", "house", "the"},
    {5, "K\x84se", "der", "cheese", ""},
    {9, "Hund", "der", "dog", "a"},
};

// Tells a dialog that was left for the menu from one that still waits at a question or at the
// closing message, since those stay on the screen when the run ends.
bool showsMainMenu(const ProgramRun& program) { return program.text(22, 30, 37) == MAIN_MENU_PROMPT; }

// n is the number of listed vocables. The head has five lines, or six with affixes, because the
// affix headings go in before the closing single rule.
std::string printoutHead(int n, bool withAffixes) {
    std::string head = printed(rule(DOUBLE)) + printed("                    LIST of the selected " +
                                                       std::to_string(n) + " VOCABLES") +
                       printed(rule(SINGLE)) +
                       printed("  Vocable Language 1            Vocable Language 2             [Status]  # ");
    if (withAffixes) head += printed("     (Affix 1)                       (Affix 2)");
    return head + printed(rule(SINGLE));
}

// number is the place in the printed list, counted from 1, and has nothing to do with the status
// in brackets: the third fixture vocable ends in " [ 9 ] Nr.3".
std::string printoutLine(const Vocable& v, int number) {
    return printed("  " + padded(v.vocable1) + " " + padded(v.vocable2) + " [ " + std::to_string(v.status) +
                   " ] Nr." + std::to_string(number));
}

// Gives the complete expected file, so a comparison with it finds lost, repeated and misplaced
// lines alike. For the three fixture vocables that is 5 + 3 + 1 = 9 lines without affixes and 6 +
// 6 + 1 = 13 with them.
std::string printout(const std::vector<Vocable>& vocables, bool withAffixes) {
    std::string bytes = printoutHead(static_cast<int>(vocables.size()), withAffixes);
    for (std::size_t i = 0; i < vocables.size(); ++i) {
        bytes += printoutLine(vocables[i], static_cast<int>(i + 1));
        if (withAffixes) bytes += printed("   " + padded(vocables[i].affix1) + " " + padded(vocables[i].affix2));
    }
    return bytes + printed(rule(DOUBLE));
}

// Row 23 while a vocable is printed or copied: from column 4 a blank, vocable1,
// "= ", vocable2, " Nr.", the number and a blank.
std::string progressRow(const std::string& vocable1, const std::string& vocable2, int number) {
    // The text starts at column 2, so the three blanks reach to column 4. Filling up to 78
    // characters makes the comparison also notice remains of an earlier text to the right of the
    // number.
    std::string row = "   " + padded(vocable1) + "= " + padded(vocable2) + " Nr." + std::to_string(number) + " ";
    row.resize(78, ' ');
    return row;
}

// The dialog over the fixture, with the keys up to the printout done.
void printFixture(ProgramRun& program, const std::string& affixAnswer) {
    openOutput(program, fileOf(FIXTURE), 3);
    // One key for each step: Y to the print question, the answer about the affixes, and a blank as
    // the "any key" of the printer prompt.
    program.host.type("Y" + affixAnswer + " ");
}

TEST(OutputSelection, QuestionsStandInStarBarsOverTheCallersScreen) {
    ProgramRun program;
    openOutput(program, fileOf(FIXTURE), 3);
    std::string affixRow;
    program.host.type("Y");
    // The affix question has to be caught between the two keys, because after the N the printer
    // prompt takes its place in row 23.
    program.host.doAt([&] { affixRow = program.row(23); }, 0.5);
    program.host.type("N");
    program.run();

    // The bar keeps columns 2 to 23, the question follows from 24, and the answer is echoed right
    // behind its 34 compared characters, at 24 + 34 = 58.
    EXPECT_EQ(program.text(22, 2, 22), STAR_BAR.substr(0, 22));
    EXPECT_EQ(program.text(22, 24, 34), PRINT_QUESTION.substr(0, 34));
    EXPECT_EQ(program.text(22, 58, 1), "Y");
    EXPECT_TRUE(program.coloured(22, 2, 78, 15, 0)) << "bright white, the browser's black background";
    // row() counts from column 1, so substr(1, 78) covers the same cells as text(23, 2, 78).
    EXPECT_EQ(affixRow.substr(1, 78), STAR_BAR.substr(0, 11) + AFFIX_QUESTION + STAR_BAR.substr(66));
    EXPECT_EQ(program.text(23, 2, 7), STAR_BAR.substr(0, 7));
    EXPECT_EQ(program.text(23, 9, 61), PRINTER_PROMPT);
    EXPECT_TRUE(program.coloured(23, 2, 78, 10, 0));
    EXPECT_EQ(program.cursor().row, 23);
    EXPECT_EQ(program.cursor().column, 67);
    EXPECT_TRUE(program.cursor().visible);
}

TEST(OutputSelection, ListPrintoutInBothLayouts) {
    for (const bool withAffixes : {false, true}) {
        ProgramRun program;
        // The lower-case answers also show that either case is accepted, as the other tests answer
        // in capitals.
        printFixture(program, withAffixes ? "y" : "n");
        std::string progress;  // during the attention sweep after the last line
        // The progress row can only be seen for a moment: the copy question is drawn over row 23
        // next.
        program.host.doAt([&] { progress = program.text(23, 2, 78); }, 0.05);
        program.run();
        EXPECT_EQ(progress, progressRow("Hund", "dog", 3));
        EXPECT_EQ(program.directory.readFile("PRINTER.TXT"), printout(FIXTURE, withAffixes)) << withAffixes;
        // 30 characters of bar, 19 of message and 29 of bar fill the 78 columns, which puts the
        // message at columns 32 to 50, the part checked below for its own colour.
        EXPECT_EQ(program.text(22, 2, 78),
                  STAR_BAR.substr(0, 30) + " END of PRINTING ! " + STAR_BAR.substr(49)) << withAffixes;
        EXPECT_TRUE(program.coloured(22, 32, 19, 10, 0));
        EXPECT_TRUE(program.coloured(22, 2, 30, 12, 0));
        EXPECT_EQ(program.text(23, 15, 55), COPY_QUESTION);
        EXPECT_EQ(program.text(23, 2, 13), STAR_BAR.substr(0, 13));
        EXPECT_TRUE(program.coloured(23, 2, 78, 15, 0));
        EXPECT_EQ(program.cursor().column, 67);
    }
}

TEST(OutputSelection, QAtEachQuestion) {
    ProgramRun atPrint;  // any key but Y is No: the copy question follows
    openOutput(atPrint, fileOf(FIXTURE), 3);
    atPrint.host.type("Q");
    atPrint.run();
    // The echo shows the answer as it was understood, not the key that was typed.
    EXPECT_EQ(atPrint.text(22, 58, 1), "N");
    EXPECT_EQ(atPrint.text(23, 15, 55), COPY_QUESTION);

    ProgramRun atPrinter;  // leaves at once: no copy question, no closing message
    openOutput(atPrinter, fileOf(FIXTURE), 3);
    atPrinter.host.type("YNq");
    atPrinter.run();
    EXPECT_TRUE(showsMainMenu(atPrinter));
    // The printer prompt comes before the first byte is written, so quitting there must not leave
    // even an empty file.
    EXPECT_FALSE(atPrinter.directory.exists("PRINTER.TXT"));

    ProgramRun atCopy;  // No: the closing message
    openOutput(atCopy, fileOf(FIXTURE), 3);
    atCopy.host.type("NQ");
    atCopy.run();
    EXPECT_EQ(atCopy.text(23, 2, 77), END_OF_PROCEDURE);
    EXPECT_TRUE(atCopy.coloured(23, 2, 78, 14, 0));
    EXPECT_FALSE(atCopy.cursor().visible);

    ProgramRun atTarget;  // leaves without creating the file
    openOutput(atTarget, fileOf(FIXTURE), 3);
    atTarget.host.type("NY");
    typeLine(atTarget, "new");
    int fallingBefore = 0;
    // Falling sweeps may already have sounded on the way to this prompt, so the count is taken
    // just before the q and only the increase is checked.
    atTarget.host.doAt([&] { fallingBefore = tonesAt(atTarget, 1200); }, 0.5);
    atTarget.host.typeKey("q", 0.5);
    atTarget.run();
    EXPECT_EQ(tonesAt(atTarget, 1200), fallingBefore + 1) << "the falling sweep";
    EXPECT_TRUE(showsMainMenu(atTarget));
    // "new" would have become NEW.DAT; the file may only be created once the confirmation has been
    // answered.
    EXPECT_FALSE(atTarget.directory.exists("NEW.DAT"));
}

TEST(OutputSelection, CopyIntoANewFile) {
    ProgramRun program;
    const std::string data = fileOf(FIXTURE);
    openOutput(program, data, 3);
    program.host.type("NY");
    // Blanks around the name, lower case and a foreign extension in one input: the name has to be
    // trimmed and capitalised and its extension replaced by DAT.
    typeLine(program, "  extract.txt ");
    std::string nameRow, confirmRow;
    // Both rows are read before the confirming blank, since the progress display and the closing
    // message write over row 23.
    program.host.doAt([&] {
        nameRow = program.row(22);
        confirmRow = program.row(23);
    });
    program.host.type(" ");
    std::string progress;  // during the attention sweep after the copy
    program.host.doAt([&] { progress = program.text(23, 2, 78); }, 0.05);
    program.run();

    EXPECT_EQ(progress, progressRow("Hund", "dog", 3));
    EXPECT_TRUE(program.coloured(23, 2, 78, 14, 0)) << "the closing message";
    EXPECT_EQ(nameRow.substr(23, 32), "Output to new file <EXTRACT.DAT>");
    EXPECT_EQ(confirmRow.substr(1, 77),
              " **** File will be created **** Continue with any key *** [<Q> to QUIT] **** ");
    // All three vocables were selected, so the copy must equal the source byte for byte. The
    // source is compared as well, to show that copying leaves it alone.
    EXPECT_EQ(program.directory.readFile("EXTRACT.DAT"), data);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), data);
    EXPECT_EQ(program.text(23, 2, 77), END_OF_PROCEDURE);
}

TEST(OutputSelection, CopyAppendsAfterTheLastWholeRecordOfAnExistingFile) {
    ProgramRun program;
    const std::string data = fileOf(FIXTURE);
    const std::string existing = numberedFile(10);
    program.directory.writeFile("other.dat", existing + "xyz");  // a partial record at its end
    // openRange is given no file contents, unlike openOutput, so the data file has to be written
    // here first.
    program.directory.writeFile("VOCABLE.DAT", data);
    listing_tests::openRange(program, "3", "2");  // exchanged: vocables 2 and 3
    program.host.type("Y  ");
    program.host.type("NY");
    // The name on disk is in lower case and the typed one is mixed, so the existing file must be
    // found whatever the case; otherwise a second file would appear and other.dat would stay as it
    // was.
    typeLine(program, "Other.txt");
    std::string confirmRow;
    program.host.doAt([&] { confirmRow = program.row(23); });
    program.host.type(" ");
    program.run();

    EXPECT_EQ(confirmRow.substr(1, 77),
              " *** File already EXISTS ! *** Vocables will be ADDED *** [<Q> to QUIT] **** ");
    // A record takes 122 bytes. Ten whole records end at 1220, so the first new one must start
    // there and overwrite "xyz"; appending at the plain end of the file would shift the new
    // records by three bytes. Offset 122 with length 244 selects vocables 2 and 3.
    EXPECT_EQ(program.directory.readFile("other.dat"), existing + data.substr(122, 244))
        << "records 11 and 12 are vocables 2 and 3, in list order";
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), data);
}

TEST(OutputSelection, QTypedDuringTheCopyEndsItAndOtherKeysAreLost) {
    for (const std::string key : {"q", "x"}) {
        ProgramRun program;
        const std::string data = fileOf(FIXTURE);
        openOutput(program, data, 3);
        program.host.type("NY");
        typeLine(program, "part");
        program.host.type(" ");
        // The key already waits in the keyboard buffer when copying starts, so the program finds
        // it after the first record.
        program.host.typeAhead(key);
        program.run();
        // With q the record in hand is still completed, which leaves 122 bytes. With x all three
        // records are copied, and the key must be used up so that it does not answer the closing
        // message.
        EXPECT_EQ(program.directory.readFile("PART.DAT"), key == "q" ? data.substr(0, 122) : data) << key;
        EXPECT_EQ(program.text(23, 2, 77), END_OF_PROCEDURE) << key << ": the key is not taken by the wait";
    }
}

TEST(OutputSelection, RefusedTargetNamesCancelWithoutOutput) {
    struct Case {
        std::string typed;
        std::string message;
    };
    const std::string activeFile = " Chosen FILE is the ACTIVE DATA FILE **** Procedure cancelled without output! ";
    // The first four have no usable file name or lead out of the directory. The last three reach
    // the open data file by another case, by a drive with the extension left out, and by a hard
    // link, so comparing names alone would not be enough.
    const std::vector<Case> cases = {
        {"c:", NAME_REFUSED},
        {"c:\\data\\", NAME_REFUSED},
        {"   ", NAME_REFUSED},
        {"..\\abc", NAME_REFUSED},
        {"vocable.dat", activeFile},
        {"C:VOCABLE", activeFile},
        {"SAME", activeFile},  // a second name of the same file
    };
    for (const Case& c : cases) {
        ProgramRun program;
        const std::string data = fileOf(FIXTURE);
        program.directory.writeFile("VOCABLE.DAT", data);
        // A hard link needs an existing file, so it comes after writeFile. Both names then share
        // one content.
        std::filesystem::create_hard_link(program.directory.path() / "VOCABLE.DAT",
                                          program.directory.path() / "SAME.DAT");
        listing_tests::openRange(program, "1", "3");
        program.host.type("Y  NY");
        typeLine(program, c.typed);
        std::string message;
        bool cursorVisible = true;
        // The message must be read before the next blank, which leads back to the main menu.
        program.host.doAt([&] {
            message = program.text(23, 2, 78);
            cursorVisible = program.cursor().visible;
        });
        program.host.type(" ");
        program.run();
        EXPECT_EQ(message, c.message) << c.typed;
        EXPECT_FALSE(cursorVisible) << c.typed;
        EXPECT_TRUE(showsMainMenu(program)) << c.typed << ": no closing message";
        // A copy onto the active file would append its own records and double it from 366 to 732
        // bytes.
        EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), data) << c.typed;
        EXPECT_EQ(std::filesystem::file_size(program.directory.path() / "SAME.DAT"), data.size());
    }
}

TEST(OutputSelection, PrinterThatCannotBeWrittenIsRetriedWithoutDoubleLines) {
    ProgramRun program;
    // A directory of that name cannot be opened for writing, which stands in for a printer that is
    // switched off.
    std::filesystem::create_directory(program.directory.path() / "PRINTER.TXT");
    printFixture(program, "n");
    std::string message;
    program.host.doAt([&] {
        message = program.text(22, 4, 70);
        // Removing the directory is the user switching the printer on; it must happen before the
        // blank that starts the retry.
        std::filesystem::remove(program.directory.path() / "PRINTER.TXT");
    });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "    Printer not ready ! **** Switch on printer - then, push any key ! ");
    // Equality with a single printout shows that the retry neither repeats the head nor skips a
    // line.
    EXPECT_EQ(program.directory.readFile("PRINTER.TXT"), printout(FIXTURE, false));
    EXPECT_EQ(program.text(23, 15, 55), COPY_QUESTION);
}

// Out of paper half-way: PRINTER.TXT may not grow beyond 1500 bytes until the user
// attends to the printer, in a child so that the limit stays there.
std::string printBeyondFileSizeLimit() {
    std::vector<Vocable> vocables;
    // k % 9 + 1 keeps the status between 1 and 9: k = 8 gives 9, k = 9 gives 1 again.
    for (int k = 1; k <= 12; ++k) vocables.push_back({k % 9 + 1, "Wort" + std::to_string(k), "das",
                                                      "word" + std::to_string(k), "the"});
    ProgramRun program;
    openOutput(program, fileOf(vocables), 12);
    const std::string message = printUntilOutOfPaper(program, "YN ");
    if (message == "no limit") return message;
    // Differences are collected as text because a failed EXPECT in the child process would not
    // reach the parent's test result. An empty report means success.
    std::string report;
    if (message != OUT_OF_PAPER) report += "message: [" + message + "] ";
    if (program.directory.readFile("PRINTER.TXT") != printout(vocables, false)) report += "printout differs ";
    if (program.text(23, 15, 55) != COPY_QUESTION) report += "no copy question";
    return report;
}

TEST(OutputSelection, OutOfPaperHalfWayGoesOnWhereItStopped) { EXPECT_EQ(inChild(printBeyondFileSizeLimit), ""); }

TEST(OutputSelection, TargetInAMissingDirectoryRestarts) {
    ProgramRun program;
    const std::string data = fileOf(FIXTURE);
    openOutput(program, data, 3);
    program.host.type("NY");
    typeLine(program, "c:\\nodir\\x");
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 69); });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "   PATH not found for this file ! - Program cancelled -  HIT ANY KEY ");
    EXPECT_TRUE(showsMainMenu(program));
    // Both spellings are checked, since typed names are capitalised and the directory could have
    // been created under either.
    EXPECT_FALSE(program.directory.exists("nodir"));
    EXPECT_FALSE(program.directory.exists("NODIR"));
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), data);
}

// A full disk while copying: the target may not grow beyond 300 bytes, so the third
// record does not fit; in a child so that the limit stays there.
std::string copyBeyondFileSizeLimit() {
    ProgramRun program;
    const std::string data = fileOf(FIXTURE);
    openOutput(program, data, 3);
    program.host.type("NY");
    typeLine(program, "part");
    // The limit is set only now, just before the confirming key: the data file itself has 366
    // bytes and could not be written under a limit of 300.
    program.host.doAt([] {
        // Only the soft limit is lowered. Two records need 244 bytes and three need 366, so the
        // third write has room for just 56 bytes.
        const rlimit limit{300, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.host.type(" ");
    std::string message;
    program.host.doAt([&] { message = program.text(22, 4, 72); });
    program.host.type(" ");
    program.run();
    std::string report;
    if (message != "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ")
        report += "message: [" + message + "] ";
    // Exactly 244 bytes must remain: any part of the third record that got onto the disk has to be
    // gone, so that the file ends on a record boundary.
    if (program.directory.readFile("PART.DAT") != data.substr(0, 244)) report += "target is not two records ";
    if (program.directory.readFile("VOCABLE.DAT") != data) report += "data file changed ";
    if (!showsMainMenu(program)) report += "no main menu";
    return report;
}

TEST(OutputSelection, FullDiskWhileCopyingKeepsTheWholeRecordsAppended) {
    EXPECT_EQ(inChild(copyBeyondFileSizeLimit), "");
}

TEST(OutputSelection, WriteProtectedTargetRetriedCopiesEveryRecordOnce) {
    ProgramRun program;
    const std::string data = fileOf(FIXTURE);
    openOutput(program, data, 3);
    program.host.type("NY");
    typeLine(program, "guarded");
    // The fault is armed after the target name has been entered, so that it strikes the copy and
    // not an earlier write.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::WRITE, 70); });
    program.host.type(" ");
    std::string message;
    // The message covers two rows; joined by a bar they can be compared in one step.
    program.host.doAt([&] { message = program.text(21, 2, 78) + "|" + program.text(22, 2, 78); });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(message, "                     WRITE PROTECTED DISKETTE !                               |"
                       "    Always put a writable disk with enough space in the active drive          ");
    // A record left out by the failed attempt, or written a second time by the retry, would change
    // the length or the contents.
    EXPECT_EQ(program.directory.readFile("GUARDED.DAT"), data);
    EXPECT_EQ(program.text(23, 2, 77), END_OF_PROCEDURE);
}

}  // namespace
