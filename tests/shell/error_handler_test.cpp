// The error handler: each condition's message, keys and recovery, and the Esc that
// waits while a message is shown.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "shell/shell.h"
#include "support/program_run.h"
#include "support/virtual_host.h"
#include "ui/screen_kit.h"

namespace {

using shell::Recovery;
using testing_support::ProgramRun;
using testing_support::VirtualHost;

// Drives the shell's error handler directly on a scripted host, then through two whole program
// runs. Each fixture test queues keys, calls the handler with a condition number, and reads the
// message back from the shared screen model. The handler answers in two ways: a plain return means
// the failed step is tried again, while a thrown shell::Abandon names where to go on instead. Keys
// have to be queued before the handler is called, because it waits for them inside the call. The
// empty type here is thrown by the fixture's escape trap, so a test can tell at which call a
// pressed Esc takes effect.
struct EscapeActed {};

class ErrorHandlerTest : public ::testing::Test {
protected:
    // The host is new for each test and so has to be installed each time, while the screen, sound
    // switch and error count are globals that outlive a test and are set back here.
    void SetUp() override {
        platform::installHost(&host);
        ui::setColourScheme(1);
        // The tests check tones, so sound has to be on.
        ui::soundOn = 1;
        shell::errorCount = 0;
        platform::setColours(ui::brightWhite, ui::blue);
        platform::clearScreen();
        platform::installEscapeTrap([] { throw EscapeActed{}; });
    }

    // Runs the handler; the recovery it chose.
    Recovery handle(int number) {
        // A normal return becomes RETRY and a caught Abandon gives its own target. EscapeActed is
        // not caught here, so an Esc acting inside the handler would fail the test instead of
        // passing for a recovery.
        try {
            shell::handleError(number);
            return Recovery::RETRY;
        } catch (const shell::Abandon& abandon) {
            return abandon.to;
        }
    }
    // Columns count from 1 as on the screen, the string from 0: column 4 with length 72 reads
    // indexes 3 to 74, which are columns 4 to 75.
    std::string text(int row, int column, int length) const {
        return platform::screen().rowText(row).substr(column - 1, length);
    }

    VirtualHost host;
};

struct ErrorCase {
    int number;
    const char* message;
    Recovery recovery;
};

// Messages are compared exactly, leading and trailing blanks included, from column 4 on. RETRY
// rows are those where the handler returns; the others leave by Abandon.
const ErrorCase ERROR_CASES[] = {
    {24, "    Printer not ready ! **** Switch on printer - then, push any key ! ", Recovery::RETRY},
    {25, "    Printer not ready ! **** Switch on printer - then, push any key ! ", Recovery::RETRY},
    {6, "The chosen number was too high for your computer ** Go on with <ENTER> ** ", Recovery::MAIN_MENU},
    {7, "         OUT of MEMORY !          >>>>>> Task cancelled <<<<<<<  ", Recovery::RESTART},
    {14, "         OUT of MEMORY !          >>>>>> Task cancelled <<<<<<<  ", Recovery::RESTART},
    {27, " Printer without paper  *** PAPIER NEEDED ! ***  Hit any key when ready ***", Recovery::RETRY},
    {61, "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ", Recovery::RESTART},
    {52, "    File name not accepted !  **** Program cancelled **** Hit any key **** ", Recovery::RESTART},
    {53, "    File name not accepted !  **** Program cancelled **** Hit any key **** ", Recovery::RESTART},
    {54, "    File name not accepted !  **** Program cancelled **** Hit any key **** ", Recovery::RESTART},
    {55, "    File name not accepted !  **** Program cancelled **** Hit any key **** ", Recovery::RESTART},
    {64, "    File name not accepted !  **** Program cancelled **** Hit any key **** ", Recovery::RESTART},
    {58, "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !", Recovery::RESTART},
    {75, "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !", Recovery::RESTART},
    {81, "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !", Recovery::RESTART},
    {76, "   PATH not found for this file ! - Program cancelled -  HIT ANY KEY ", Recovery::RESTART},
    {9, "  Number of vocables to big for sorting !  *** Hit any key to continue *** ", Recovery::RESTART},
};

TEST_F(ErrorHandlerTest, EachConditionShowsItsMessageOnRow22AndTakesItsRecoveryAfterOneKey) {
    int count = 0;
    for (const ErrorCase& error : ERROR_CASES) {
        SCOPED_TRACE(error.number);
        // The whole row is filled with x first, so that the blanks checked below must come from
        // the handler and not from an empty screen.
        platform::locate(22, 1);
        platform::writeText(std::string(80, 'x'));
        // Without this, the first tone checked below would be one left from an earlier case.
        host.clearTones();
        host.typeAhead("k");  // a key typed before the error ends the wait at once
        EXPECT_EQ(handle(error.number), error.recovery);
        const std::string message = error.message;
        EXPECT_EQ(text(22, 2, 2), "  ");
        EXPECT_EQ(text(22, 4, static_cast<int>(message.size())), message);
        // The rest of the row is blanked up to column 79: a message of 70 characters takes columns
        // 4 to 73, and 6 blanks fill 74 to 79.
        EXPECT_EQ(text(22, 4 + static_cast<int>(message.size()), 76 - static_cast<int>(message.size())),
                  std::string(76 - message.size(), ' '));
        EXPECT_EQ(text(22, 80, 1), "x");  // the frame's side stays
        ASSERT_FALSE(host.tones().empty());
        EXPECT_EQ(host.tones().front().hertz, 600);  // soundUp first
        EXPECT_EQ(shell::errorCount, ++count);
        EXPECT_EQ(host.keysWaiting(), 0u);
    }
}

TEST_F(ErrorHandlerTest, MessageTakesTheColoursTheScreenSetLast) {
    platform::setColours(ui::bright + ui::red, ui::green);
    host.type("k");
    handle(61);
    // The handler sets no colours of its own for the message: bright red on green, set just before
    // the call, comes back as foreground 12 on background 2.
    EXPECT_TRUE(platform::screen().cell(22, 10).foreground() == 12);
    EXPECT_TRUE(platform::screen().cell(22, 10).background() == 2);
}

TEST_F(ErrorHandlerTest, WriteProtectShowsThreeLinesAndRetries) {
    host.type("k");
    EXPECT_EQ(handle(70), Recovery::RETRY);
    EXPECT_EQ(text(21, 2, 78), "                     WRITE PROTECTED DISKETTE !                               ");
    EXPECT_EQ(text(22, 2, 78), "    Always put a writable disk with enough space in the active drive          ");
    EXPECT_EQ(text(23, 2, 77), "    in order not to loose data !      >>>>>     Hit any key ........         ");
}

TEST_F(ErrorHandlerTest, AnyOtherNumberShowsTheNumberAndWaitsForANewKey) {
    host.typeAhead("ab");
    host.type("c");
    host.type("d");
    // Number 5 has no message of its own, so the general one with the number filled in appears.
    EXPECT_EQ(handle(5), Recovery::RESTART);
    EXPECT_EQ(text(22, 4, 59), "   **** ERROR number 5   **** Hit any key to continue **** ");
    EXPECT_EQ(host.keysToCome(), 1u);  // "a" and "b" discarded, "c" ended the wait
}

TEST_F(ErrorHandlerTest, DriveNotReadyTakesOnlyCOrA) {
    // All three numbers share one message and one set of keys. Neither "x" nor Enter ends the
    // wait; each only sounds the signal again.
    for (int number : {71, 72, 68}) {
        host.type("x");
        host.typeKey(testing_support::ENTER);
        host.type("c");
        host.clearTones();
        EXPECT_EQ(handle(number), Recovery::RETRY);
        EXPECT_EQ(text(22, 4, 72), "   Drive/Disk not ready !  <A> to ABORT - <C> to CONTINUE   Your input: ");
        // A signal is six tones, so three signals make 18, and the accepted "c" adds none.
        EXPECT_EQ(host.tones().size(), 3u * 6u);  // soundUp, then one for "x" and one for Enter
    }
    host.type("a");
    EXPECT_EQ(handle(71), Recovery::RESTART);
}

// The handler is called without the fixture's wrapper, so an Abandon thrown here would fail the
// test. Condition 6, which leaves for the main menu elsewhere, has to come back as RETRY; only "a"
// at the drive message gives up.
TEST_F(ErrorHandlerTest, AConditionAfterTheChangeShowsItsMessageAndNeverAbandonsTheTask) {
    struct AfterChangeCase {
        int number;
        const char* key;
        platform::AfterChange answer;
    };
    // Conditions that would restart or leave for the main menu have the step run again.
    const AfterChangeCase cases[] = {
        {61, "k", platform::AfterChange::RETRY}, {76, "k", platform::AfterChange::RETRY},
        {6, "k", platform::AfterChange::RETRY},  {5, "k", platform::AfterChange::RETRY},
        {70, "k", platform::AfterChange::RETRY}, {72, "c", platform::AfterChange::RETRY},
        {72, "a", platform::AfterChange::GIVE_UP},
    };
    int count = 0;
    for (const AfterChangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " answered " + c.key);
        host.type(c.key);
        EXPECT_EQ(shell::handleErrorAfterChange(c.number), c.answer);
        EXPECT_EQ(shell::errorCount, ++count);
    }
    // The screen still holds the message of the last case, 72 answered with "a".
    EXPECT_EQ(text(22, 4, 72), "   Drive/Disk not ready !  <A> to ABORT - <C> to CONTINUE   Your input: ");
}

TEST_F(ErrorHandlerTest, EscAtTheMessageActsOnlyAfterTheRecoveryHasBegun) {
    host.pressEscape();
    host.type("C");
    // The Esc is pressed before the "C", yet the handler still waits for the key and returns
    // normally. The Esc stays pending until the next platform call, which is the locate below.
    EXPECT_EQ(handle(71), Recovery::RETRY);  // the Esc did not end the message
    EXPECT_THROW(platform::locate(1, 1), EscapeActed);  // it acts at the next step
}

TEST(ErrorScenario, DefaultFileThatCannotBeOpenedIsReportedUntilItCan) {
    ProgramRun program;
    const auto blocker = program.directory.path() / "VOCABLE.DAT";
    // A directory under the data file's name makes opening it fail for as long as it stands there.
    std::filesystem::create_directory(blocker);
    program.skipIntro();
    // This runs between the queued keys, while the message is on the screen. Removing the
    // directory before "k" is read lets the next opening succeed, so just one error is counted.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(22, 4, 73), "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !");
        std::filesystem::remove(blocker);
    });
    program.host.type("k");
    program.host.type("7");
    program.host.type("q");
    EXPECT_TRUE(program.run());
    EXPECT_EQ(shell::errorCount, 1);
    // The path that held the directory is now a data file, made by the opening after the restart.
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST(ErrorScenario, FarewellLeavesOutTheSavedLineAfterAnError) {
    ProgramRun program;
    // The fault strikes one opening only, so the try after "c" goes through.
    platform::injectFault(platform::FaultSite::OPEN, platform::ERROR_DISK_NOT_READY);
    program.skipIntro();
    program.host.type("c");  // continue: the opening is tried again and succeeds
    program.host.type("7");
    program.run();
    // The title shows that the farewell screen was reached; without it, a blank row 8 would prove
    // nothing.
    EXPECT_EQ(program.text(3, 35, 13), "<LINGOTRAXER>");
    EXPECT_EQ(program.text(8, 2, 78), std::string(78, ' '));
}

}  // namespace
