// Console services on the scripted host: the integer forms, the typed line, the
// tone queue, the Esc trap at work and in a polling loop, and the rounding rule.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "platform/console.h"
#include "support/virtual_host.h"

namespace {

using testing_support::VirtualHost;

// Queues keys, pastes, refused characters or an Esc on a simulated host, calls the console
// functions, then compares screen text, cursor, clock and counters with what is expected. The
// console functions are free functions working on the host installed last, so the fixture installs
// its own before a test body runs. Tests of the Esc install a trap that throws EscapeActed, which
// carries control out of whatever console call noticed the key. Rounding is plain calculation and
// is tested without the fixture.
struct EscapeActed {};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { platform::installHost(&host); }
    VirtualHost host;
};

TEST_F(ConsoleTest, IntegersCarryALeadingBlankUnlessNegativeAndATrailingOneWhenWritten) {
    EXPECT_EQ(platform::integerText(5), " 5");
    EXPECT_EQ(platform::integerText(-3), "-3");
    EXPECT_EQ(platform::integerText(0), " 0");
    platform::locate(1, 1);
    platform::writeInteger(42);
    platform::writeInteger(-7);
    // " 42 " takes four columns and "-7 " three, so the eighth is untouched screen and the cursor
    // stands on it.
    EXPECT_EQ(platform::screen().rowText(1).substr(0, 8), " 42 -7  ");
    EXPECT_EQ(platform::cursorColumn(), 8);
}

TEST_F(ConsoleTest, TypedLineEchoesErasesWithBackspaceAndEndsTheLineOnEnter) {
    host.type("ab");
    host.typeKey(testing_support::BACKSPACE);
    host.type("c");
    host.typeKey(testing_support::UP);  // extended keys are not text
    host.typeKey(testing_support::ENTER);
    platform::locate(3, 10);
    EXPECT_EQ(platform::readLine(), "ac");
    // "c" took the place of the erased "b" in column 11; the blank in column 12 shows that the Up
    // key wrote nothing.
    EXPECT_EQ(platform::screen().rowText(3).substr(9, 3), "ac ");
    EXPECT_EQ(platform::cursorRow(), 4);
    EXPECT_EQ(platform::cursorColumn(), 1);
}

TEST_F(ConsoleTest, TypedLineWrapsToTheNextRowAndBackspaceErasesAcrossTheWrap) {
    host.type("12345");
    for (int i = 0; i < 3; ++i) host.typeKey(testing_support::BACKSPACE);
    host.type("9");
    host.typeKey(testing_support::ENTER);
    // "123" fills columns 78 to 80 and "45" goes to row 3. The Backspaces remove 5, 4 and 3, the
    // last one crossing back to row 2, so "9" lands in column 80.
    platform::locate(2, 78);
    const platform::TypedLine line = platform::readTypedLine();
    EXPECT_EQ(line.text, "129");
    // The count is of the rows the line holds at Enter; row 3 was used for a while and given back.
    EXPECT_EQ(line.rows, 1);
    EXPECT_EQ(platform::screen().rowText(2).substr(77, 3), "129");
    EXPECT_EQ(platform::screen().rowText(3), std::string(80, ' '));
}

TEST_F(ConsoleTest, TypedLineWrappingOnRow24ScrollsAndIsStillErasedWhereItStands) {
    host.type("abcd");
    host.typeKey(testing_support::BACKSPACE);
    host.typeKey(testing_support::BACKSPACE);
    host.typeKey(testing_support::BACKSPACE);
    host.type("Z");
    host.typeKey(testing_support::ENTER);
    // "ab" fills the last two columns and "cd" follows on the new row. The three Backspaces remove
    // d, c and b, so "Z" lands in column 80 again.
    platform::locate(24, 79);
    const platform::TypedLine line = platform::readTypedLine();
    EXPECT_EQ(line.text, "aZ");
    // "c" scrolled the screen and went to a new row 24; Backspace went back up to
    // the old row 24, now row 23, which the line end leaves.
    EXPECT_EQ(line.rows, 1);
    EXPECT_EQ(platform::screen().rowText(22), std::string(80, ' '));
    EXPECT_EQ(platform::screen().rowText(23).substr(78, 2), "aZ");
    EXPECT_EQ(platform::screen().rowText(24), std::string(80, ' '));
    // Enter goes from row 23 to the free row 24, so the screen does not scroll a second time.
    EXPECT_EQ(platform::cursorRow(), 24);
    EXPECT_EQ(platform::cursorColumn(), 1);
}

TEST_F(ConsoleTest, TypedLineTakesUpTo255CharactersOverAsManyRowsAsItNeeds) {
    host.type(std::string(300, 'x'));
    host.typeKey(testing_support::ENTER);
    platform::locate(1, 1);
    const platform::TypedLine line = platform::readTypedLine();
    // The last 45 characters are dropped, yet Enter still ends the line. 255 characters make three
    // full rows of 80 and 15 on a fourth.
    EXPECT_EQ(line.text, std::string(255, 'x'));
    EXPECT_EQ(line.rows, 4);
    EXPECT_EQ(platform::screen().rowText(3), std::string(80, 'x'));
    EXPECT_EQ(platform::screen().rowText(4), std::string(15, 'x') + std::string(65, ' '));
    EXPECT_EQ(platform::cursorRow(), 5);
}

TEST_F(ConsoleTest, APasteIsTypingForATypedLineAndNoAnswerToAKeyRead) {
    host.paste("12");
    host.typeKey(testing_support::ENTER);
    host.paste("yes");  // at a one-key read: dropped as a whole
    host.type("n");
    host.paste("y");
    EXPECT_EQ(platform::readLine(), "12");
    EXPECT_EQ(platform::waitKey(), "n");
    host.sleepSeconds(2.0);
    EXPECT_EQ(platform::pollKey(), "");
    // The pasted "y" has been taken out of the queue, not merely passed over, so no later read can
    // meet it.
    EXPECT_EQ(host.keysWaiting(), 0u);
}

TEST_F(ConsoleTest, ARefusedCharacterIsSignalledAndReadsGoOnWaiting) {
    // A lambda without captures can reach a static local. It keeps its value when the test is
    // repeated in one process, hence the reset below.
    static int signals = 0;
    signals = 0;
    platform::installRefusalSignal([] { ++signals; });
    host.typeRefused();
    host.type("a");
    host.typeRefused();
    EXPECT_EQ(platform::waitKey(), "a");
    // waitKey passed the first refusal and stopped at "a"; the second refusal is still queued and
    // is signalled by the poll.
    EXPECT_EQ(signals, 1);
    host.sleepSeconds(2.0);
    EXPECT_EQ(platform::pollKey(), "");
    EXPECT_EQ(signals, 2);
}

TEST_F(ConsoleTest, AToneRequestWaitsForThePreviousToneToEnd) {
    platform::tone(1000, 18.2);
    platform::tone(2000, 1);
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_DOUBLE_EQ(host.tones()[0].at, 0.0);
    // 18.2 units of 65536 / 1193182 s, about 0.0549 s each, make about 0.9996 s.
    EXPECT_NEAR(host.tones()[0].seconds, 18.2 * 65536.0 / 1193182.0, 1e-9);
    EXPECT_NEAR(host.tones()[1].at, host.tones()[0].seconds, 1e-9);
    EXPECT_NEAR(host.now(), host.tones()[0].seconds, 1e-9);  // the second request returned at once
}

TEST_F(ConsoleTest, WorkWithoutWaitsStillShowsTheScreenAtIntervals) {
    platform::writeText("working");
    const int shows = host.showCount();
    platform::locate(2, 1);
    EXPECT_EQ(host.showCount(), shows);  // no time has passed
    host.sleepSeconds(0.06);             // long work, measured on the host's clock
    platform::writeText("still");
    // The screen is shown from inside writeText once enough time has gone by; no wait or key read
    // is needed for it.
    EXPECT_EQ(host.showCount(), shows + 1);
}

TEST_F(ConsoleTest, WorkAtOneMomentLooksForATrappedEscOnce) {
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    const int before = host.trapChecks();
    for (int row = 1; row <= 24; ++row) {
        platform::locate(row, 1);
        for (int column = 1; column <= 80; ++column) platform::writeText("x");
    }
    // 24 moves and 1920 writes at one clock reading share a single look for the Esc, so output in
    // bulk stays cheap.
    EXPECT_EQ(host.trapChecks() - before, 1);
}

// Work held back (the rewrite of a file) is finished first; then the Esc acts at once.
TEST_F(ConsoleTest, EscDuringHeldWorkActsAtTheFirstStepAfterIt) {
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    host.pressEscape(0.5);
    int stepsHeld = 0;
    bool acted = false;
    try {
        {
            // The inner block ends the hold before "after" is written. The Esc falls due at 0.5 s,
            // halfway through the 100 steps of 0.01 s, and must not cut them short.
            const platform::EscapeHold hold;
            for (; stepsHeld < 100; ++stepsHeld) {
                platform::writeText("x");
                host.sleepSeconds(0.01);
            }
        }
        platform::writeText("after");
    } catch (const EscapeActed&) {
        acted = true;
    }
    EXPECT_TRUE(acted);
    EXPECT_EQ(stepsHeld, 100);
    // The 100 held characters fill row 1 and 20 columns of row 2, so "after" would have begun in
    // column 21.
    EXPECT_EQ(platform::screen().rowText(2).substr(20, 5), "     ") << "nothing written after the hold";
}

// Busy work that never waits, and a polling loop paced by silent tones: the Esc
// acts a few milliseconds after it came at the latest.
TEST_F(ConsoleTest, TrappedEscActsWithinMillisecondsInWorkAndInAPollingLoop) {
    const std::pair<const char*, void (*)(VirtualHost&)> loops[] = {
        {"work", [](VirtualHost& h) {
             platform::writeText("x");
             h.sleepSeconds(0.0001);
         }},
        {"polling", [](VirtualHost&) {
             // The Esc must reach the trap and not be handed out as a key. This exception is not
             // caught below, so it fails the test.
             if (!platform::pollKey().empty()) throw std::logic_error("a key came");
             // A tone waits for the one before it, so a pass takes about 0.05 * 0.0549 s = 2.7 ms,
             // within the 4 ms allowed below.
             platform::tone(30000, 0.05);
         }},
    };
    for (const auto& [name, step] : loops) {
        // A new host for each loop lets the Esc time of 0.5 s be measured from a fresh clock.
        VirtualHost fresh;
        platform::installHost(&fresh);
        platform::installEscapeTrap([] { throw EscapeActed{}; });
        fresh.pressEscape(0.5);
        try {
            // Only an exception ends this loop, normally the one thrown by the trap.
            for (;;) step(fresh);
        } catch (const EscapeActed&) {
        }
        EXPECT_GE(fresh.now(), 0.5) << name;
        EXPECT_LT(fresh.now(), 0.5 + 0.004) << name;
    }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // 2.5 goes down to 2 and 3.5 up to 4, both even; 2.4999 and 6.51 are not halves and go to the
    // nearest whole number.
    const std::pair<double, long> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4},
                                             {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {6.51, 7}};
    for (auto [value, expected] : cases) EXPECT_EQ(platform::roundToNearest(value), expected) << value;
}

}  // namespace
