// The command line of the real binary: usage errors with status 2 and nothing
// created, help and version, and the trainer started on a named data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_run.h"
#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

using cli_test::CommandResult;
using cli_test::runCommand;
using testing_support::TempDirectory;

// Checks the built program from outside, through its exit status, its two output streams and the
// files it leaves behind. One-shot commands go through runCommand, which returns when the process
// has ended; the trainer runs in a TerminalSession, where the tests send keys and wait for text at
// a screen position before they go on. Status 2 stands for a wrong command line, 1 for a command
// that was understood but could not be carried out. The import test uses relative file names, so
// it needs its TempDirectory to be the command's working directory.
struct UsageCase {
    std::vector<std::string> arguments;
    const char* message;  // the first line on standard error
};

TEST(CommandLine, UsageErrorsEndWithStatusTwoAndTouchNoFile) {
    // File names that would need correcting are refused, with the corrected form in the message:
    // "my file.dat" loses its blank, "words" gains .DAT, and "verylongname" is cut to the eight
    // letters VERYLONG.
    const UsageCase cases[] = {
        {{"--bogus"}, "lingotraxer: unknown option '--bogus'"},
        {{"-x"}, "lingotraxer: unknown option '-x'"},
        {{"A.DAT", "B.DAT"}, "lingotraxer: unexpected argument 'B.DAT'"},
        {{"export", "--format"}, "lingotraxer: option '--format' needs a value"},
        {{"export", "--format=xml"}, "lingotraxer: unknown format 'xml' (tsv, csv or anki)"},
        {{"import", "--format=anki", "in.txt"}, "lingotraxer: unknown format 'anki' (tsv or csv)"},
        {{"export", "--format=anki", "--status"}, "lingotraxer: option '--status' is not for --format anki, whose tags hold the status"},
        {{"--version", "extra"}, "lingotraxer: unexpected argument 'extra'"},
        {{"--help", "extra"}, "lingotraxer: unexpected argument 'extra'"},
        {{"export", "--status=yes"}, "lingotraxer: option '--status' takes no value"},
        {{"import"}, "lingotraxer: import needs the INPUT to read (\"-\" for standard input)"},
        {{"import", "--status", "in.tsv"}, "lingotraxer: unknown option '--status'"},
        {{"import", "a.tsv", "b.tsv"}, "lingotraxer: unexpected argument 'b.tsv'"},
        {{"export", "my file.dat"}, "lingotraxer: my file.dat: File name has been corrected to <MYFILE.DAT>; give that name to use it"},
        {{"import", "--into", "words", "-"}, "lingotraxer: words: File name has been corrected to <WORDS.DAT>; give that name to use it"},
        {{"verylongname.dat"}, "lingotraxer: verylongname.dat: File name has been corrected to <VERYLONG.DAT>; give that name to use it"},
        {{"c:"}, "lingotraxer: c:: The chosen file name was not accepted by DOS !"},
        {{"--", "..\\.dat"}, "lingotraxer: ..\\.dat: The chosen file name was not accepted by DOS !"},
        {{"export", "./"}, "lingotraxer: ./: The chosen file name was not accepted by DOS !"},
    };
    // One directory serves all the cases and is checked once at the end, so a file left by any of
    // them fails the test, though without telling which case made it.
    TempDirectory directory;
    for (const UsageCase& c : cases) {
        // Names the case in a failure report, since all of them share the same expectations.
        SCOPED_TRACE(c.message);
        const CommandResult result = runCommand(c.arguments);
        EXPECT_EQ(result.status, 2);
        // Only the first line is compared, so further lines may follow the message; if there is no
        // line end, find gives npos and the whole text is compared.
        EXPECT_EQ(result.error.substr(0, result.error.find('\n')), c.message);
        EXPECT_EQ(result.output, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    TempDirectory directory;
    for (const char* help : {"--help", "-h"}) {
        const CommandResult result = runCommand({help});
        EXPECT_EQ(result.status, 0);
        // Only the first line of the help is fixed here; the text after it can change without
        // breaking the test.
        EXPECT_TRUE(result.output.starts_with("Usage: lingotraxer [--speak VOICE1,VOICE2] [FILE.DAT]\n")) << result.output;
        EXPECT_EQ(result.error, "");
    }
    // Help wins over the missing INPUT, which on its own is a usage error with status 2.
    EXPECT_EQ(runCommand({"import", "--help"}).status, 0);
    const CommandResult version = runCommand({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "lingotraxer 1.0\n");
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(CommandLine, ATrainerDataFileThatCannotBeOpenedIsReportedBeforeTheScreenIsTaken) {
    TempDirectory directory;
    const CommandResult result = runCommand({"nodir/x.dat"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.error, "lingotraxer: nodir/x.dat: Path not found\n");
    // Empty output shows that no screen drawing was sent before the error was reported.
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(std::filesystem::is_empty(directory.path()));
}

TEST(CommandLine, TheTrainerStartsOnTheNamedDataFile) {
    TempDirectory words;  // the named file lives outside the directory the trainer starts in
    words.writeFile("german.dat", testing_support::recordBytes(1, "Haus", "das", "house", "the"));
    e2e::SessionOptions options;
    options.arguments = {(words.path() / "german.dat").string()};
    e2e::TerminalSession terminal(options);
    e2e::reachMainMenu(terminal);
    // A fatal assertion inside a helper returns only from that helper, so the test has to look for
    // it and stop by itself.
    if (HasFatalFailure()) return;
    e2e::openEntryFormFromMainMenu(terminal);
    if (HasFatalFailure()) return;
    // The file already holds one record, so the form offers number 2; a 1 here would mean that the
    // named file was not the one opened.
    ASSERT_TRUE(terminal.waitForText(3, 44, "    Vocable Nr.  2 "));
    // Each return ends one field: "Baum", an empty one, "tree" and another empty one, the four
    // texts of the record expected below.
    terminal.send("Baum\r\rtree\r\r");
    ASSERT_TRUE(terminal.waitForText(21, 22, "Input correct  (Yes/No)  ?"));
    terminal.send("y");
    ASSERT_TRUE(terminal.waitForText(21, 30, "Vocable Nr. 2 has been saved !"));
    terminal.send("q");
    ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
    e2e::quitFromMainMenu(terminal);
    if (HasFatalFailure()) return;
    e2e::expectRestored(terminal);

    // The old record must keep its bytes and the new one must follow it directly.
    EXPECT_EQ(words.readFile("german.dat"), testing_support::recordBytes(1, "Haus", "das", "house", "the") +
                                                testing_support::recordBytes(1, "Baum", "", "tree", ""));
    // VOCABLE.DAT is the file used when none is named; it must not appear in the trainer's own
    // directory.
    EXPECT_FALSE(std::filesystem::exists(terminal.directory() / "VOCABLE.DAT"));
}

TEST(CommandLine, AnImportNeverRunsBesideATrainerOnTheSameFile) {
    TempDirectory directory;
    const std::string before = testing_support::recordBytes(1, "Haus", "das", "house", "the");
    directory.writeFile("VOCABLE.DAT", before);
    directory.writeFile("in.tsv", "Baum\ttree\n");
    e2e::SessionOptions options;
    // Puts the trainer in the directory where the import runs, so that both mean the same
    // VOCABLE.DAT.
    options.directory = directory.path();
    {
        e2e::TerminalSession trainer(options);
        e2e::reachMainMenu(trainer);
        if (HasFatalFailure()) return;
        // The trainer sits at its main menu meanwhile, so having the file open is enough for the
        // refusal, without any entry in progress.
        const CommandResult refused = runCommand({"import", "in.tsv"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.error, "lingotraxer: VOCABLE.DAT: the data file is open in a trainer; nothing imported\n");
        EXPECT_EQ(directory.readFile("VOCABLE.DAT"), before);
        trainer.send("7");
        // The corner character at row 24, column 80 is awaited before the next key, so that the
        // key meets the screen it is meant for.
        ASSERT_TRUE(trainer.waitForText(24, 80, "\u255d"));
        trainer.send(" ");
        // The trainer must have ended before the second import, or that one could be refused as
        // well.
        ASSERT_TRUE(trainer.waitForExit().has_value());
    }
    const CommandResult imported = runCommand({"import", "in.tsv"});
    EXPECT_EQ(imported.status, 0);
    // The same command now adds its record exactly once, which also shows that the refused run
    // left nothing behind.
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), before + testing_support::recordBytes(1, "Baum", "", "tree", ""));
}

}  // namespace
