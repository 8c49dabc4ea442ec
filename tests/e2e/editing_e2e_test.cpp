// The real program on a terminal: a vocable with an umlaut typed into the entry
// form as UTF-8, shown as its glyph, and stored as its code-page-437 byte; Esc at a
// one-key question and in a field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

using e2e::TerminalSession;


std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(TerminalEditing, VocableWithAnUmlautIsTypedSavedAndStoredAsItsByte) {
    TerminalSession terminal;
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(21, 3, "WARNING MESSAGE if similar vocable already exists"));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(18, 5, "  Affix 2"));

    terminal.send("M\xc3\xa4" "dchenx\x7f");  // the terminal's Backspace takes the x back
    ASSERT_TRUE(terminal.waitForText(10, 30, "M\u00e4dchen "));
    terminal.settle();
    EXPECT_EQ(terminal.cursor().row, 10);
    EXPECT_EQ(terminal.cursor().column, 37);
    EXPECT_EQ(terminal.cursor().shape, 2);  // underline: overwrite mode
    EXPECT_TRUE(terminal.coloured(10, 30, 30, 0, 7));
    terminal.send("\r");
    terminal.send("die\r");
    terminal.send("girl\r");
    terminal.send("the\r");
    ASSERT_TRUE(terminal.waitForText(21, 22, "Input correct  (Yes/No)  ?"));
    terminal.send("y");
    ASSERT_TRUE(terminal.waitForText(21, 30, "Vocable Nr. 1 has been saved !"));
    terminal.send("q");
    ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
    terminal.send("7");
    ASSERT_TRUE(terminal.waitForText(8, 17, "The file <VOCABLE.DAT> has been saved to disk !"));
    ASSERT_TRUE(terminal.waitForText(24, 80, "\u255d"));
    terminal.send(" ");
    const auto ending = terminal.waitForExit();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->exitCode, 0);

    EXPECT_EQ(fileBytes(terminal.directory() / "VOCABLE.DAT"),
              testing_support::recordBytes(1, "M\x84" "dchen", "die", "girl", "the"));
}

// At a one-key question the Esc waits for the key and voids it; in a field it acts
// at once, though the editor sleeps until a key comes.
TEST(TerminalEditing, EscAtAKeyReadAndInAFieldLeadsToTheMainMenu) {
    TerminalSession terminal;
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(21, 3, "WARNING MESSAGE if similar vocable already exists"));
    terminal.send("\x1b");
    terminal.pump(0.3);
    EXPECT_EQ(terminal.text(21, 3, 15), "WARNING MESSAGE") << "the question still waits for its key";
    terminal.send("y");
    ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));

    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(21, 3, "WARNING MESSAGE if similar vocable already exists"));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(18, 5, "  Affix 2"));
    terminal.send("ab");
    ASSERT_TRUE(terminal.waitForText(10, 30, "ab"));
    ASSERT_NE(terminal.text(22, 30, 37), e2e::PROMPT);
    terminal.send("\x1b");
    EXPECT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
    EXPECT_EQ(terminal.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
}

}  // namespace
