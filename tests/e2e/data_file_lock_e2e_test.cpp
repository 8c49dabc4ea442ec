// Real trainers and imports on one file: a second trainer is refused and ends with
// status 1 on a restored terminal, under every name of the file (a symbolic link, a
// hard link, a linked directory, another spelling, another working directory), and
// so is an import and a copy into it; the first trainer goes on untouched, and once
// it is gone (killed, or quit) the file is free at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/command_run.h"
#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const char* const IN_USE =
    "lingotraxer: Data file VOCABLE.DAT is open in another trainer !  **** Program cancelled ****";

// A directory that outlives the sessions run in it.
class SharedDirectory {
public:
    SharedDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lingotraxer-two-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~SharedDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The message may wrap, so the terminal's rows are read as one text.
std::string shownText(const TerminalSession& terminal) {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += terminal.text(row, 1, 80);
    return all;
}

TEST(TwoTrainers, TheSecondIsRefusedAndAfterTheFirstIsKilledANewOneOpensTheFile) {
    SharedDirectory directory;
    const std::string vocable = testing_support::recordBytes(4, "Katze", "die", "cat", "the");
    {
        std::ofstream(directory.path() / "VOCABLE.DAT", std::ios::binary) << vocable;
    }
    SessionOptions options;
    options.directory = directory.path();

    TerminalSession first(options);
    e2e::reachMainMenu(first);
    if (HasFatalFailure()) return;

    {
        TerminalSession second(options);
        const auto ending = second.waitForExit();
        ASSERT_TRUE(ending.has_value());
        EXPECT_EQ(ending->exitCode, 1);
        EXPECT_NE(shownText(second).find(IN_USE), std::string::npos) << shownText(second);
        e2e::expectRestored(second);
    }
    EXPECT_EQ(fileBytes(directory.path() / "VOCABLE.DAT"), vocable);
    first.pump(0.2);
    EXPECT_EQ(first.text(22, 30, 37), e2e::PROMPT);

    first.signal(SIGKILL);
    const auto killed = first.waitForExit();
    ASSERT_TRUE(killed.has_value());
    EXPECT_EQ(killed->signal, SIGKILL);

    TerminalSession next(options);
    e2e::reachMainMenu(next);
    if (HasFatalFailure()) return;
    e2e::quitFromMainMenu(next);
    if (HasFatalFailure()) return;
    EXPECT_EQ(fileBytes(directory.path() / "VOCABLE.DAT"), vocable);
}


// A way to name DICT.DAT of the shared directory: the working directory below it and
// the name as given on the command line.
struct OtherName {
    const char* below;
    std::string name;
};

TEST(TwoTrainers, EveryNameOfAHeldFileIsRefusedToASecondTrainerAndToAnImport) {
    testing_support::TempDirectory directory;  // also the working directory of the imports
    const std::filesystem::path& at = directory.path();
    const std::string vocable = testing_support::recordBytes(4, "Katze", "die", "cat", "the");
    directory.writeFile("dict.dat", vocable);
    directory.writeFile("in.tsv", "Baum\ttree\n");
    std::filesystem::create_symlink("dict.dat", at / "LINK.DAT");
    std::filesystem::create_hard_link(at / "dict.dat", at / "HARD.DAT");
    std::filesystem::create_directory(at / "real");
    std::filesystem::create_directory_symlink(".", at / "VIA");
    SessionOptions options;
    options.directory = at;
    options.arguments = {"DICT.DAT"};
    TerminalSession first(options);
    e2e::reachMainMenu(first);
    if (HasFatalFailure()) return;

    const OtherName names[] = {{"", "LINK.DAT"},     {"", "HARD.DAT"},
                               {"", "VIA/DICT.DAT"}, {"", "VIA/VIA/link.dat"},
                               {"real", (at / "DICT.DAT").string()}};
    for (const OtherName& other : names) {
        SCOPED_TRACE(other.name);
        SessionOptions second = options;
        second.directory = at / other.below;
        second.arguments = {other.name};
        TerminalSession trainer(second);
        const auto ending = trainer.waitForExit();
        ASSERT_TRUE(ending.has_value());
        EXPECT_EQ(ending->exitCode, 1);
        EXPECT_NE(shownText(trainer).find("is open in another trainer !"), std::string::npos) << shownText(trainer);
        e2e::expectRestored(trainer);
    }
    for (const char* name : {"LINK.DAT", "HARD.DAT", "VIA/DICT.DAT"}) {
        SCOPED_TRACE(name);
        const cli_test::CommandResult refused = cli_test::runCommand({"import", "--into", name, "in.tsv"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.error.find("the data file is open in a trainer; nothing imported"), std::string::npos)
            << refused.error;
    }
    EXPECT_EQ(directory.readFile("dict.dat"), vocable);
    first.pump(0.2);
    EXPECT_EQ(first.text(22, 30, 37), e2e::PROMPT);
    e2e::quitFromMainMenu(first);
    if (HasFatalFailure()) return;

    // The lock went with the trainer: through the link, the import reaches the one file.
    const cli_test::CommandResult imported = cli_test::runCommand({"import", "--into", "LINK.DAT", "in.tsv"});
    EXPECT_EQ(imported.status, 0) << imported.error;
    EXPECT_EQ(directory.readFile("dict.dat"), vocable + testing_support::recordBytes(1, "Baum", "", "tree", ""));
}

// Sends one key and lets the screen settle.
void press(TerminalSession& terminal, std::string_view keys) {
    terminal.send(keys);
    terminal.settle(0.3);
}

TEST(TwoTrainers, ACopyIntoAFileAnotherTrainerHoldsIsRefusedInBothDialogs) {
    testing_support::TempDirectory directory;
    const std::filesystem::path& at = directory.path();
    const std::string held = testing_support::recordBytes(4, "Katze", "die", "cat", "the");
    std::string own;
    for (const char* word : {"eins", "zwei", "drei", "vier"}) own += testing_support::recordBytes(1, word, "", word, "");
    directory.writeFile("DICT.DAT", held);
    directory.writeFile("VOCABLE.DAT", own);
    std::filesystem::create_symlink("DICT.DAT", at / "LINK.DAT");
    std::filesystem::create_hard_link(at / "DICT.DAT", at / "HARD.DAT");
    SessionOptions options;
    options.directory = at;
    options.arguments = {"DICT.DAT"};
    TerminalSession holder(options);
    e2e::reachMainMenu(holder);
    if (HasFatalFailure()) return;
    SessionOptions copierOptions;
    copierOptions.directory = at;
    TerminalSession copier(copierOptions);
    e2e::reachMainMenu(copier);
    if (HasFatalFailure()) return;

    // Utilities, delete or copy, the link as target.
    press(copier, "6");
    press(copier, "1");
    copier.send("link\r");
    EXPECT_TRUE(copier.waitForText(20, 8, "The NEW FILE is open in another trainer: choose a different file !"));
    press(copier, " ");
    press(copier, "8");
    ASSERT_TRUE(copier.waitForText(22, 30, e2e::PROMPT));

    // The output dialog after a listing of vocables 2 to 4, the hard link as target.
    press(copier, "5");
    press(copier, "2\r");
    press(copier, "4\r");
    press(copier, "Y");
    press(copier, " ");
    press(copier, " ");
    press(copier, "N");
    press(copier, "Y");
    copier.send("hard\r");
    EXPECT_TRUE(copier.waitForText(23, 2, " Chosen FILE is OPEN in ANOTHER TRAINER * Procedure cancelled without output! "))
        << shownText(copier);
    press(copier, " ");

    EXPECT_EQ(directory.readFile("DICT.DAT"), held);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), own);
    holder.pump(0.2);
    EXPECT_EQ(holder.text(22, 30, 37), e2e::PROMPT);
}

}  // namespace
