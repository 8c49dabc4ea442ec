// The real program on a terminal: an Esc that comes while the program is at work,
// not waiting for a key, acts at the program's next step. The terminal sends a lone
// Esc as one byte that could begin a longer sequence, so this shows that the
// program tells it from one there, and does not leave it for the next wait for a key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

using e2e::TerminalSession;

void writeVocables(const std::filesystem::path& directory, int count) {
    std::string bytes;
    for (int k = 1; k <= count; ++k)
        bytes += testing_support::recordBytes(1, "Wort" + std::to_string(k), "", "word" + std::to_string(k), "");
    std::ofstream(directory / "VOCABLE.DAT", std::ios::binary) << bytes;
}

// The deletion's action answered "D" with an Esc in the same moment: the program
// goes on to the main menu by itself, with no further key.
TEST(TerminalEscape, EscTypedWithTheDeletionKeyLeadsToTheMainMenuWithoutAnotherKey) {
    TerminalSession terminal;
    writeVocables(terminal.directory(), 5);
    e2e::reachMainMenu(terminal);
    if (HasFatalFailure()) return;
    e2e::turnSoundOffInUtilities(terminal);  // no sweep gives the program time
    if (HasFatalFailure()) return;
    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(16, 11, "ENTER FILE NAME of new DATA FILE  [<ENTER> to QUIT] :"));
    terminal.send("copy\r");
    ASSERT_TRUE(terminal.waitForText(22, 15, "Continue with any key ! ******  >Q< to QUIT ****** "));
    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(8, 11, "Enter NUMBER of vocable to COPY or to DELETE : "));
    terminal.send("2\r");
    ASSERT_TRUE(terminal.waitForText(16, 8, "COPY vocable to the NEW FILE   "));
    terminal.settle();
    terminal.send("d\x1b");
    EXPECT_TRUE(terminal.waitForText(22, 30, e2e::PROMPT, 5.0));
    EXPECT_EQ(terminal.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
}

}  // namespace
