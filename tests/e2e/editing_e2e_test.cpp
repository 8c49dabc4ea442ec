// The real program on a terminal: a vocable with an umlaut typed into the entry
// form as UTF-8, shown as its glyph, and stored as its code-page-437 byte; Esc at a
// one-key question and in a field; pasted text that is typing and never answers;
// characters the code page lacks.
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

// Main menu item 1, the duplicate warning answered No, the empty form waiting.
void openEntryForm(TerminalSession& terminal) {
    e2e::reachMainMenu(terminal);
    if (testing::Test::HasFatalFailure()) return;
    e2e::openEntryFormFromMainMenu(terminal);
}

std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

TEST(TerminalEditing, VocableWithAnUmlautIsTypedSavedAndStoredAsItsByte) {
    TerminalSession terminal;
    openEntryForm(terminal);
    if (HasFatalFailure()) return;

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

TEST(TerminalEditing, PastedLinesAreTypingThatNeverEndsTheFieldOrAnswers) {
    TerminalSession terminal;
    openEntryForm(terminal);
    if (HasFatalFailure()) return;
    // A line break is one blank, a run of them too (a line end of CR LF, an empty line).
    terminal.send(pasted("Katze\ndie\r\ncat\n\nthe\ryes"));
    ASSERT_TRUE(terminal.waitForText(10, 30, "Katze die cat the yes         "));
    terminal.settle();
    EXPECT_EQ(terminal.cursor().row, 10);  // still in field 1
    EXPECT_EQ(terminal.cursor().column, 51);
    EXPECT_EQ(terminal.text(12, 30, 30), std::string(30, ' '));
    EXPECT_NE(terminal.text(21, 22, 26), "Input correct  (Yes/No)  ?");
    EXPECT_EQ(fileBytes(terminal.directory() / "VOCABLE.DAT"), "");

    // A tab is a blank, and a paste is cut at the field's end.
    terminal.send(pasted("\t12345678901234567890"));
    ASSERT_TRUE(terminal.waitForText(10, 30, "Katze die cat the yes 12345678"));
    terminal.settle();
    EXPECT_EQ(terminal.cursor().row, 10);
    EXPECT_EQ(fileBytes(terminal.directory() / "VOCABLE.DAT"), "");
}

TEST(TerminalEditing, DecomposedLetterIsComposedAndACharacterOutsideTheCodePageIsNotEntered) {
    TerminalSession terminal;
    openEntryForm(terminal);
    if (HasFatalFailure()) return;
    terminal.send(pasted("Ba\xcc\x88r"));
    ASSERT_TRUE(terminal.waitForText(10, 30, "B\u00e4r "));
    terminal.send("\r");
    terminal.send("d\xe2\x82\xac" "er\r");  // the euro sign: nothing enters
    ASSERT_TRUE(terminal.waitForText(12, 30, "der "));
    terminal.send("bear\r");
    terminal.send("the\r");
    ASSERT_TRUE(terminal.waitForText(21, 22, "Input correct  (Yes/No)  ?"));
    terminal.send(pasted("y"));  // a paste answers no question
    terminal.settle();
    EXPECT_EQ(terminal.text(21, 22, 26), "Input correct  (Yes/No)  ?");
    terminal.send("y");
    ASSERT_TRUE(terminal.waitForText(21, 30, "Vocable Nr. 1 has been saved !"));
    EXPECT_EQ(fileBytes(terminal.directory() / "VOCABLE.DAT"),
              testing_support::recordBytes(1, "B\x84r", "der", "bear", "the"));
}

TEST(TerminalEditing, ACharacterOutsideTheCodePageRingsTheBellWithSoundOff) {
    TerminalSession terminal;
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    e2e::turnSoundOffInUtilities(terminal);
    if (HasFatalFailure()) return;
    terminal.send("8");
    ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
    e2e::openEntryFormFromMainMenu(terminal);
    if (HasFatalFailure()) return;
    const int bellsBefore = terminal.bells();
    terminal.send("a\xe2\x82\xac" "b");
    ASSERT_TRUE(terminal.waitForText(10, 30, "ab "));
    terminal.settle();
    EXPECT_EQ(terminal.bells(), bellsBefore + 1);
}

// At a one-key question the Esc waits for the key and voids it; in a field it acts
// at once, though the editor sleeps until a key comes.
TEST(TerminalEditing, EscAtAKeyReadAndInAFieldLeadsToTheMainMenu) {
    TerminalSession terminal;
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(21, 3, e2e::DOUBLES_QUESTION));
    terminal.send("\x1b");
    terminal.pump(0.3);
    EXPECT_EQ(terminal.text(21, 3, 15), "WARNING MESSAGE") << "the question still waits for its key";
    terminal.send("y");
    ASSERT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));

    e2e::openEntryFormFromMainMenu(terminal);
    if (HasFatalFailure()) return;
    terminal.send("ab");
    ASSERT_TRUE(terminal.waitForText(10, 30, "ab"));
    ASSERT_NE(terminal.text(22, 30, 37), e2e::PROMPT);
    terminal.send("\x1b");
    EXPECT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT));
    EXPECT_EQ(terminal.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
}

}  // namespace
