// The real program with a directory where its default data file should be: after the
// message and its retry it ends with status 1, the terminal given back, and the
// reason on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"

namespace {

TEST(DefaultFileExit, ADirectoryNamedLikeTheDataFileEndsTheProgramCleanly) {
    e2e::TerminalSession terminal;
    std::filesystem::create_directory(terminal.directory() / "VOCABLE.DAT");
    for (int tries = 0; tries < 300 && terminal.bytesReceived() == 0; ++tries) terminal.pump(0.1);
    ASSERT_GT(terminal.bytesReceived(), 0u);  // the intro is drawing: the terminal is set up
    terminal.send("\x1b");  // Esc ends the intro and opens the default data file
    ASSERT_TRUE(terminal.waitForText(22, 4, "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !"));
    terminal.send(" ");
    const auto ending = terminal.waitForExit();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->exitCode, 1);
    e2e::expectRestored(terminal);
    bool said = false;
    for (int row = 1; row <= 25; ++row)
        said = said || terminal.text(row, 1, 80).find("lingotraxer: cannot open VOCABLE.DAT: Is a directory") !=
                           std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
