// The terminal around a run: a resize redraws, a terminal too small gets a notice,
// every way out restores the terminal, Ctrl+Z suspends and a resume redraws.
#include <gtest/gtest.h>

#include <termios.h>

#include <csignal>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;
using e2e::PROMPT;
using e2e::SLOGAN;
using e2e::expectRestored;
using e2e::reachMainMenu;

const char* const TITLE = "   MAIN MENU <LINGOTRAXER> Professional Learning System   ";

TEST(TerminalLife, ResizeShowsANoticeWhenTooSmallAndRedrawsCentredWhenLargeAgain) {
    TerminalSession terminal;
    reachMainMenu(terminal);

    terminal.resize(20, 60);
    const std::string notice = "Please make the terminal at least 80 x 24.";
    EXPECT_TRUE(terminal.waitForText(10, 1 + (60 - static_cast<int>(notice.size())) / 2, notice));
    terminal.send("7");  // typed at a screen the user cannot see: dropped
    terminal.settle();

    // 100 x 30: the screen 10 columns and 2 rows in, black around it.
    terminal.resize(30, 100);
    EXPECT_TRUE(terminal.waitForText(24, 40, PROMPT));
    // A redraw of the larger terminal may come in more than one read of the pty.
    terminal.settle();
    EXPECT_EQ(terminal.text(5, 21, 58), TITLE);
    EXPECT_TRUE(terminal.coloured(5, 21, 58, 14, 4));
    EXPECT_EQ(terminal.text(3, 11, 1), "\u2554");
    EXPECT_EQ(terminal.text(26, 90, 1), "\u255d");
    EXPECT_EQ(terminal.cursor().row, 24);
    EXPECT_EQ(terminal.cursor().column, 79);
    for (const auto& [row, column] : {std::pair{1, 1}, {2, 50}, {14, 10}, {14, 91}, {27, 1}, {30, 100}})
        EXPECT_EQ(terminal.background(row, column), 0) << row << "," << column;

    terminal.send("7");
    EXPECT_TRUE(terminal.waitForText(10, 27, "The file <VOCABLE.DAT> has been saved to disk !"));
}

TEST(TerminalLife, TooSmallAtTheStartShowsTheNoticeUntilEnlarged) {
    SessionOptions options;
    options.rows = 20;
    options.columns = 70;
    TerminalSession terminal(options);
    EXPECT_TRUE(terminal.waitForText(10, 15, "Please make the terminal at least 80 x 24."));
    terminal.resize(25, 80);
    EXPECT_TRUE(terminal.waitForText(20, 2, SLOGAN));
}

struct WayOut {
    const char* name;
    int signal;
    bool byKey;  // sent as Ctrl+C from the keyboard
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class EveryWayOut : public testing::TestWithParam<WayOut> {};

TEST_P(EveryWayOut, RestoresTheTerminal) {
    const WayOut way = GetParam();
    TerminalSession terminal;
    ASSERT_TRUE(terminal.waitForText(20, 2, SLOGAN));
    if (way.byKey) terminal.send("\x03");
    else terminal.signal(way.signal);
    const auto ending = terminal.waitForExit();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->signal, way.signal);
    expectRestored(terminal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EveryWayOut,
                         testing::Values(WayOut{"CtrlC", SIGINT, true}, WayOut{"Term", SIGTERM, false},
                                         WayOut{"HangUp", SIGHUP, false}, WayOut{"Crash", SIGSEGV, false}),
                         [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST(TerminalLife, CtrlZSuspendsAndResumeRedraws) {
    TerminalSession terminal;
    reachMainMenu(terminal);
    terminal.send("\x1a");
    ASSERT_TRUE(terminal.waitForStop());
    expectRestored(terminal);

    terminal.signal(SIGCONT);
    EXPECT_TRUE(terminal.waitForText(22, 30, PROMPT));
    EXPECT_TRUE(terminal.alternateScreen());
    EXPECT_EQ(terminal.text(3, 11, 58), TITLE);
    terminal.send("7");
    EXPECT_TRUE(terminal.waitForText(8, 17, "The file <VOCABLE.DAT> has been saved to disk !"));
}

}  // namespace
