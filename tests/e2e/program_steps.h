// Steps of the real program that several end-to-end tests share: the texts that
// mark the intro and the main menu, the way from one to the other, and the check
// that the terminal was given back as it was found.
#pragma once

#include <gtest/gtest.h>

#include <termios.h>

#include "e2e/terminal_session.h"

namespace e2e {

inline const char* const SLOGAN =
    "           The unique highly effective way to learn your vocabulary !         ";
inline const char* const PROMPT = " Your choice ( 1 - 7 ) ............. ";
inline const char* const DOUBLES_QUESTION = "WARNING MESSAGE if similar vocable already exists";

// Runs the intro to its end and takes the program to the main menu.
inline void reachMainMenu(TerminalSession& terminal) {
    ASSERT_TRUE(terminal.waitForText(20, 2, SLOGAN));
    terminal.send(" ");
    ASSERT_TRUE(terminal.waitForText(22, 30, PROMPT));
    terminal.settle();
}

// From the main menu to the empty entry form of item 1, without the double warning.
inline void openEntryFormFromMainMenu(TerminalSession& terminal) {
    terminal.send("1");
    ASSERT_TRUE(terminal.waitForText(21, 3, DOUBLES_QUESTION));
    terminal.send("n");
    ASSERT_TRUE(terminal.waitForText(18, 5, "  Affix 2"));
    terminal.settle();
}

// Item 7 at the main menu and a key at the farewell screen: the program ends with
// status 0.
inline void quitFromMainMenu(TerminalSession& terminal) {
    terminal.send("7");
    ASSERT_TRUE(terminal.waitForText(24, 80, "\u255d"));
    terminal.send(" ");
    const auto ending = terminal.waitForExit();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->exitCode, 0);
}

// The normal screen, a visible cursor and the line discipline are back.
inline void expectRestored(const TerminalSession& terminal) {
    EXPECT_FALSE(terminal.alternateScreen());
    EXPECT_TRUE(terminal.cursor().visible);
    const termios modes = terminal.modes();
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ICANON);
}

}  // namespace e2e
