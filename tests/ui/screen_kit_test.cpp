// The screen kit: frames and dividers, the sweeps and their key checks, the
// one-key answers, the wait for any key and the typed number input.
#include <gtest/gtest.h>

#include <vector>

#include "platform/conditions.h"
#include "platform/console.h"
#include "support/virtual_host.h"
#include "ui/screen_kit.h"

namespace {

using testing_support::VirtualHost;

struct EscapeActed {};
// Carries the condition number out of the handler, so a test can check which condition was raised.
struct OverflowRaised {
    int number;
};

class ScreenKitTest : public ::testing::Test {
protected:
    // Colour scheme and sound switch are globals that outlive a test; one test leaves the sound
    // off, so both are set afresh each time.
    void SetUp() override {
        platform::installHost(&host);
        ui::setColourScheme(1);
        ui::soundOn = 1;
    }
    // The handler is global as well and must not stay in force for the next test.
    void TearDown() override { platform::installConditionHandler(nullptr); }

    unsigned char at(int row, int column) const { return platform::screen().cell(row, column).ch; }
    std::vector<double> frequencies() const {
        std::vector<double> hertz;
        for (const auto& tone : host.tones()) hertz.push_back(tone.hertz);
        return hertz;
    }

    // The codes are the double-line characters of code page 437. The frame ends on row 24, and row
    // 25 must stay blank.
    void expectFullScreenFrame() const {
        EXPECT_EQ(at(1, 1), 201);
        EXPECT_EQ(at(1, 80), 187);
        EXPECT_EQ(at(24, 1), 200);
        EXPECT_EQ(at(24, 80), 188);
        EXPECT_EQ(at(1, 40), 205);
        EXPECT_EQ(at(24, 40), 205);
        EXPECT_EQ(at(12, 1), 186);
        EXPECT_EQ(at(12, 80), 186);
        EXPECT_EQ(at(25, 1), ' ');
    }

    // Each test gets a new fixture and so a new host, with the clock at 0 and no tones logged.
    VirtualHost host;
};

// Characters of the frame and the screen furniture.
constexpr unsigned char H = 205, V = 186, TL = 201, TR = 187, BL = 200, BR = 188;

// The arguments are left, right, top and bottom. The second set has both pairs reversed; the third
// reaches outside and must shrink to columns 1 to 80 and rows 1 to 24.
TEST_F(ScreenKitTest, FrameArgumentsAreSwappedAndClampedToTheScreen) {
    const int argumentSets[][4] = {{1, 80, 1, 24}, {80, 1, 24, 1}, {0, 100, 0, 30}};
    for (const auto& args : argumentSets) {
        // Without this, the frame of the set before would still be there and let a wrong one pass.
        platform::clearScreen();
        ui::drawFrame(args[0], args[1], args[2], args[3]);
        SCOPED_TRACE(testing::Message() << args[0] << "," << args[1] << "," << args[2] << "," << args[3]);
        expectFullScreenFrame();
        EXPECT_EQ(platform::screen().rowText(2).substr(1, 78), std::string(78, ' '));  // nothing inside
    }
}

// The corner at column 80 is where writing could run over the line end. If the screen scrolled,
// "kept" would no longer be on row 2.
TEST_F(ScreenKitTest, FullScreenFrameLeavesTheScreenUnscrolled) {
    platform::locate(2, 5);
    platform::writeText("kept");
    ui::drawFrame(1, 80, 1, 24);
    EXPECT_EQ(platform::screen().rowText(2).substr(4, 4), "kept");
    EXPECT_EQ(at(24, 80), BR);
}

// Right and bottom are moved out by one, to column 6 and row 4, so that the four corners do not
// overwrite each other.
TEST_F(ScreenKitTest, FrameOfOneCellBecomesFourCorners) {
    ui::drawFrame(5, 5, 3, 3);
    EXPECT_EQ(at(3, 5), TL);
    EXPECT_EQ(at(3, 6), TR);
    EXPECT_EQ(at(4, 5), BL);
    EXPECT_EQ(at(4, 6), BR);
    EXPECT_EQ(at(3, 7), ' ');
    EXPECT_EQ(at(5, 5), ' ');
}

TEST_F(ScreenKitTest, DividerJoinsTheFrameOnItsOwnRow) {
    ui::drawFrame(1, 80, 1, 24);
    ui::drawDivider(5);
    EXPECT_EQ(at(5, 1), 204);
    EXPECT_EQ(at(5, 80), 185);
    EXPECT_EQ(platform::screen().rowText(5).substr(1, 78), std::string(78, static_cast<char>(H)));
    EXPECT_EQ(at(6, 1), V);  // the divider did not spill onto the next row
}

// Bright colours are sums: bright red is 12 in colour and 15 in greys, while bright cyan drops to
// 8. Going back to scheme 1 shows that the switch works both ways.
TEST_F(ScreenKitTest, BlackAndWhiteSchemeTurnsColoursIntoGreys) {
    ui::setColourScheme(0);
    EXPECT_EQ(ui::blue, 0);
    EXPECT_EQ(ui::white, 7);
    EXPECT_EQ(ui::bright + ui::red, 15);
    EXPECT_EQ(ui::bright + ui::brown, 15);
    EXPECT_EQ(ui::bright + ui::cyan, 8);
    EXPECT_EQ(ui::colourMode, 0);
    ui::setColourScheme(1);
    EXPECT_EQ(ui::bright + ui::red, 12);
    EXPECT_EQ(ui::brightWhite, 15);
}

// A tone's length follows from its pitch: hertz divided by the divisor gives timer ticks, so the
// 1000 hertz tone of soundUp lasts a seventh of a tick. No keys are scripted, so the sweeps that
// check for keys play to their end.
TEST_F(ScreenKitTest, SweepsPlayTheirFrequenciesAndDurations) {
    struct Sweep {
        void (*play)();
        std::vector<double> hertz;
        double divisor;
    };
    const Sweep sweeps[] = {
        {ui::soundUp, {600, 680, 760, 840, 920, 1000}, 7000},
        {ui::soundDown, {1200, 1120, 1040, 960, 880, 800, 720, 640}, 5000},
        {ui::warningSound, {1060, 940, 820, 700, 580, 460, 340, 220, 100}, 1000},
        {ui::attentionSound, {40, 160, 280, 400, 520, 640, 760, 880, 1000, 1120}, 2000},
    };
    for (const Sweep& sweep : sweeps) {
        host.clearTones();
        sweep.play();
        EXPECT_EQ(frequencies(), sweep.hertz);
        for (const auto& tone : host.tones())
            EXPECT_NEAR(tone.seconds, tone.hertz / sweep.divisor * platform::TIMER_TICK_SECONDS, 1e-12);
    }
}

// A full sweep has nine tones, so fewer prove that x cut it short. Reading y next proves that x
// was taken out of the buffer.
TEST_F(ScreenKitTest, WarningSoundEndsAfterTheToneDuringWhichAKeyCameAndEatsIt) {
    host.typeKey("x", 0.05);  // during the first tones
    host.typeKey("y", 10.0);
    ui::warningSound();
    const auto played = frequencies();
    ASSERT_LT(played.size(), 9u);
    EXPECT_EQ(played.front(), 1060);
    EXPECT_EQ(ui::readKey(), "y");
}

// The key is waiting before the sweep starts, yet the first tone of 40 hertz still sounds before
// the sweep stops.
TEST_F(ScreenKitTest, AttentionSoundPlaysTheToneOfTheTurnInWhichAKeyWasFound) {
    host.typeAhead("k");
    ui::attentionSound();
    EXPECT_EQ(frequencies(), std::vector<double>{40});
    EXPECT_EQ(host.keysWaiting(), 0u);
}

// Silent sweeps must not look for keys either, or the a typed ahead would be lost.
TEST_F(ScreenKitTest, WithSoundOffTheSweepsAreSilentAndLeaveKeysWaiting) {
    ui::soundOn = 0;
    host.typeAhead("ab");
    for (auto sweep : {ui::soundUp, ui::soundDown, ui::warningSound, ui::attentionSound}) sweep();
    EXPECT_TRUE(host.tones().empty());
    EXPECT_EQ(ui::readKey(), "a");
}

TEST_F(ScreenKitTest, YesNoTakesOnlyYAsYes) {
    const std::pair<std::string, std::string> cases[] = {
        {"y", "Y"}, {"Y", "Y"}, {"n", "N"}, {"x", "N"}, {"\r", "N"}, {testing_support::F1, "N"}};
    for (const auto& [key, answer] : cases) {
        host.typeKey(key);
        EXPECT_EQ(ui::readYesNo(), answer);
    }
}

// The letters a, b and c are waiting at time 0 and are thrown away; d, at 1.0, ends the wait and
// is used up, which leaves e for the next read.
TEST_F(ScreenKitTest, WaitAnyKeyDiscardsKeysTypedAheadAndWaitsForANewOne) {
    host.typeAhead("abc");
    host.type("d");
    host.type("e");
    ui::waitAnyKey();
    EXPECT_EQ(ui::readKey(), "e");
    EXPECT_EQ(frequencies().front(), 600);  // soundUp after the key
}

TEST_F(ScreenKitTest, EscAtWaitAnyKeyActsAtOnce) {
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    host.pressEscape();
    host.type("z");
    EXPECT_THROW(ui::waitAnyKey(), EscapeActed);
    EXPECT_EQ(host.keysToCome(), 1u);  // "z" was not needed to get out
}

// The first tone follows the key, so its time shows when the wait ended. A loop that polled for
// the 60 seconds would be counted in waits().
TEST_F(ScreenKitTest, WaitAnyKeySleepsUntilTheKey) {
    host.typeKey("k", 60.0);
    ui::waitAnyKey();
    EXPECT_DOUBLE_EQ(host.tones().front().at, 60.0);
    EXPECT_LE(host.waits(), 2) << "the wait woke while no key came";
}

// Unlike waitAnyKey, a key read lets the Esc act only once another key has come; the exception
// then replaces the answer "Y".
TEST_F(ScreenKitTest, EscAtAKeyReadWaitsForTheKeyAndVoidsIt) {
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    host.pressEscape();
    host.type("y");
    host.type("n");
    EXPECT_THROW(ui::readYesNo(), EscapeActed);
    EXPECT_EQ(host.keysToCome(), 1u);  // "y" was read and dropped, "n" still to come
}

TEST_F(ScreenKitTest, EscWhileALineIsTypedActsAfterEnterAndVoidsTheLine) {
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    host.type("12");
    host.pressEscape();
    host.type("3");
    host.typeKey(testing_support::ENTER);
    host.type("9");
    platform::locate(5, 1);
    EXPECT_THROW(ui::inputDigits(""), EscapeActed);
    EXPECT_EQ(platform::screen().rowText(5).substr(0, 3), "123");  // typing went on until Enter
    EXPECT_EQ(host.keysToCome(), 1u);
}

// typeKey sends character 27 without the trapped mark, so the trap must stay quiet and the key
// counts as a no.
TEST_F(ScreenKitTest, UntrappedEscIsAnOrdinaryKey) {
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    host.typeKey(testing_support::UNTRAPPED_ESC);
    EXPECT_EQ(ui::readYesNo(), "N");
}

// "40000" comes back whole: the range is checked in digitsToNumber, not while typing.
TEST_F(ScreenKitTest, InputDigitsKeepsOnlyTheDigits) {
    const std::pair<std::string, std::string> cases[] = {
        {" 12a-3 ", "123"}, {"abc", ""}, {"40000", "40000"}, {"", ""}};
    for (const auto& [typed, digits] : cases) {
        host.type(typed);
        host.typeKey(testing_support::ENTER);
        platform::locate(10, 1);
        EXPECT_EQ(ui::inputDigits("Number ? "), digits) << typed;
    }
    EXPECT_EQ(platform::screen().rowText(10).substr(0, 9), "Number ? ");
}

// The handler throws, so digitsToNumber does not return after an overflow. The 23-digit number is
// too large even for 64 bits, so a conversion that wrapped around before the comparison could miss
// it.
TEST_F(ScreenKitTest, NumbersAbove32767RaiseTheOverflowCondition) {
    platform::installConditionHandler([](int number) { throw OverflowRaised{number}; });
    EXPECT_EQ(ui::digitsToNumber(""), 0);
    EXPECT_EQ(ui::digitsToNumber("32767"), 32767);
    EXPECT_EQ(ui::digitsToNumber("0012"), 12);
    try {
        ui::digitsToNumber("40000");
        FAIL() << "no overflow";
    } catch (const OverflowRaised& raised) {
        EXPECT_EQ(raised.number, platform::ERROR_OVERFLOW);
    }
    EXPECT_THROW(ui::digitsToNumber("99999999999999999999999"), OverflowRaised);
}

}  // namespace
