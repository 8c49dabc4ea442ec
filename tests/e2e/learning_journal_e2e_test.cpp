// The real trainer with a directory where the journal of its data file should be:
// the test run goes on as ever, the answer reaches the data file, and once the
// terminal is given back one line on standard error says why there is no journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

TEST(LearningJournalEndToEnd, AJournalThatCannotBeWrittenIsToldAfterTheTerminalIsRestored) {
    testing_support::TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", testing_support::recordBytes(1, "Haus", "das", "house", "the"));
    std::filesystem::create_directory(directory.path() / "VOCABLE.LOG");
    e2e::SessionOptions options;
    options.directory = directory.path();
    e2e::TerminalSession terminal(options);
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    terminal.send("3n1n0");  // same file, language 1, no affix, no hints
    ASSERT_TRUE(terminal.waitForText(14, 20, "      between number  "));
    terminal.send("1\r");
    ASSERT_TRUE(terminal.waitForText(15, 20, "      and number ...  "));
    terminal.send("1\r");
    ASSERT_TRUE(terminal.waitForText(19, 2, " Test ALL vocables just ONCE during first round"));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(23, 28, "[Hit any key to continue]"));
    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(22, 10, " MODIFY the STATUS of vocable # 1 - 1  ... (Yes/No) ? "));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(13, 10, "ENTER YOUR ANSWER:"));
    terminal.send("house\r");
    ASSERT_TRUE(terminal.waitForText(23, 10, "            Continue with testing     (Yes/No)  ?                "));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(22, 30, "Continue with any key !"));
    // A key pressed during the statistics' sounds only ends a sound: keys until the menu.
    bool menu = false;
    for (int tries = 0; tries < 10 && !menu; ++tries) {
        terminal.send(" ");
        menu = terminal.waitForText(22, 30, e2e::PROMPT, 2.0);
    }
    ASSERT_TRUE(menu);
    e2e::quitFromMainMenu(terminal);
    if (HasFatalFailure()) return;
    e2e::expectRestored(terminal);
    std::string shown;  // the rows joined, as the line may wrap
    for (int row = 1; row <= 25; ++row) shown += terminal.text(row, 1, 80);
    const bool said = shown.find("lingotraxer: the journal of VOCABLE.DAT could not be written: VOCABLE.LOG: Is a "
                                 "directory") != std::string::npos;
    EXPECT_TRUE(said) << shown;
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), testing_support::recordBytes(2, "Haus", "das", "house", "the"));
}

}  // namespace
