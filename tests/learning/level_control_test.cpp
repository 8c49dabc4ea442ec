// The choice of the next vocable with scripted and seeded random numbers: the
// nearest-integer and clamping rules, the level passes, the bypass, the 40th draw,
// the once round, and the level rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "learning/level_control.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "support/virtual_host.h"

namespace {

using learning::OnceState;
using learning::TestDirection;
using learning::TestRun;
using testing_support::recordBytes;

// Thrown by the condition handler of the fixture, so a raised condition leaves the code under test
// at once and its number reaches the catch block of the test.
struct ConditionRaised {
    int number;
};

// A value the scripts end with, to see how many random numbers were drawn before it.
constexpr double SENTINEL = 0.123456789;

// Each test gets its own virtual host and temporary directory, while the open file, the record
// buffer and the condition handler are program-wide state that SetUp and TearDown put back. Random
// numbers come from the host, either scripted one by one or from a fixed seed, so every run
// repeats exactly.
class LevelControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(&host);
        platform::resetDisk();
        data::resetDataFileState();
        // The handler throws instead of returning, so a test expecting a condition puts FAIL()
        // behind the call and reaches it only when nothing was raised.
        platform::installConditionHandler([](int number) { throw ConditionRaised{number}; });
    }
    // Runs before the members are destroyed, so the disk state is reset while the host and the
    // directory still exist.
    void TearDown() override {
        platform::resetDisk();
        platform::installConditionHandler(nullptr);
    }
    // A data file whose record k has the level levels[k-1] and the text "v<k>".
    void openFile(const std::vector<int>& levels) {
        std::string bytes;
        for (std::size_t k = 1; k <= levels.size(); ++k) {
            const std::string n = std::to_string(k);
            bytes += recordBytes(levels[k - 1], "v" + n, "", "w" + n, "");
        }
        directory.writeFile("VOCABLE.DAT", bytes);
        data::openDataFile();
    }
    // The direction, the affix switch and the hint letters are fixed because the tests built on
    // this vary only the range and the once state.
    static TestRun runOver(long first, long last, OnceState once = OnceState::ONCE_OFF) {
        return learning::createTestRun(first, last, TestDirection::LANGUAGE_1, false, 0, once);
    }
    // True when the next random number is the sentinel: exactly the scripted ones were used.
    static bool scriptUsedUp() { return platform::randomFraction() == SENTINEL; }

    testing_support::VirtualHost host;
    testing_support::TempDirectory directory;
};

// Both ends belong to the range: 2 to 4 gives 4 - 2 + 1 = 3 counters, all zero, and their
// subscripts are the vocable numbers themselves, not offsets from zero.
TEST_F(LevelControlTest, NewRunHasZeroCountersOverExactlyTheRange) {
    openFile({1, 1, 1, 1, 1});
    TestRun run = learning::createTestRun(2, 4, TestDirection::BOTH_AT_RANDOM, true, 7, OnceState::ONCE_REQUESTED);
    EXPECT_EQ(run.rangeFirst, 2);
    EXPECT_EQ(run.rangeLast, 4);
    EXPECT_EQ(run.testDirection, TestDirection::BOTH_AT_RANDOM);
    EXPECT_TRUE(run.showAffixOnFirstTry);
    EXPECT_EQ(run.maxHintLetters, 7);
    EXPECT_EQ(run.onceState, OnceState::ONCE_REQUESTED);
    EXPECT_EQ(run.testNumber, 0);
    EXPECT_EQ(run.points, 0);
    EXPECT_EQ(run.wrongCount, 0);
    EXPECT_EQ(run.testedFlag.countBelowOne(), 3);
    EXPECT_EQ(run.rightCount.countBelowOne(), 3);
    for (long number = 2; number <= 4; ++number) EXPECT_EQ(run.testedFlag[number], 0);
    try {
        // The bare subscript is enough, since the access itself has to raise the condition; 5 is
        // the first number past the range.
        run.testedFlag[5];
        FAIL() << "an index outside the range was accepted";
    } catch (const ConditionRaised& raised) {
        EXPECT_EQ(raised.number, platform::ERROR_SUBSCRIPT_OUT_OF_RANGE);
    }
}

// The last number may be at most 32767, the largest signed 16-bit value. A first number of 0 or
// below is refused with the same overflow condition, not with a subscript error.
TEST_F(LevelControlTest, RangeBeyondSixteenBitNumbersRaisesOverflow) {
    for (const auto& [first, last] : std::vector<std::pair<long, long>>{{1, 32768}, {0, 5}, {-3, 2}}) {
        try {
            runOver(first, last);
            FAIL() << first << "-" << last << " was accepted";
        } catch (const ConditionRaised& raised) {
            EXPECT_EQ(raised.number, platform::ERROR_OVERFLOW) << first << "-" << last;
        }
    }
}

// The upper limit itself must still work: the counter at 32767 can be written, and setting it
// takes exactly one entry out of the count of zeros.
TEST_F(LevelControlTest, LargestRangeIsCovered) {
    TestRun run = runOver(1, 32767);
    EXPECT_EQ(run.testedFlag.countBelowOne(), 32767);
    run.rightCount[32767] = 1;
    EXPECT_EQ(run.rightCount.countBelowOne(), 32766);
}

TEST_F(LevelControlTest, BypassIsNearestIntegerToTenTimesTheFraction) {
    const struct {
        double u;
        int bypass;
    } cases[] = {{0.0, 0}, {0.05, 0}, {0.06, 1}, {0.25, 2}, {0.26, 3}, {0.34, 3}, {0.35, 4}, {0.45, 4}, {0.999, 10}};
    TestRun run = runOver(1, 1);
    for (const auto& c : cases) {
        host.scriptRandom({c.u});
        learning::drawLevelBypass(run);
        EXPECT_EQ(run.levelBypass, c.bypass) << c.u;
    }
}

TEST_F(LevelControlTest, VocableNumberIsNearestIntegerClampedToTheRange) {
    openFile({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const struct {
        long first, last;
        double u;
        long number;
    } cases[] = {
        {1, 3, 0.0, 1},   {1, 3, 0.24, 1}, {1, 3, 0.25, 2},  // 1.5 goes to the even 2
        {1, 3, 0.74, 2},  {1, 3, 0.75, 2},                    // 2.5 goes to the even 2
        {1, 3, 0.76, 3},  {1, 3, 0.999, 3}, {2, 5, 0.5, 4},   // 3.5 goes to 4
        {2, 5, 0.16, 2},  {4, 4, 0.0, 4},  {4, 4, 0.99, 4},  // a range of one
        {3, 7, -0.5, 3},  {3, 7, 1.6, 7},                     // fractions outside [0, 1) are clamped
    };
    for (const auto& c : cases) {
        host.scriptRandom({c.u});
        const long number = learning::drawVocableNumber(runOver(c.first, c.last));
        EXPECT_EQ(number, c.number) << c.first << "-" << c.last << " u=" << c.u;
        // Drawing a number also loads its record, so the buffer must show the text of the vocable
        // that was returned.
        EXPECT_EQ(data::trimmedField(data::record.vocable1), "v" + std::to_string(c.number));
    }
}

// A pass lasts five draws and each pass admits one level more, so level L is first taken at draw 5
// * (L - 1) + 1: level 2 at 6, level 3 at 11, level 8 at 36. Level 9 and above are never admitted
// that way and wait for draw 40, which is taken whatever its level. Levels below 1 count as low
// and go at once.
TEST_F(LevelControlTest, EachLevelIsAcceptedFromItsPassOn) {
    // A range of one vocable: every draw hits it, so the draw that takes it shows
    // the first pass that accepts its level.
    const struct {
        int level;
        int draws;
    } cases[] = {{1, 1}, {0, 1}, {-4, 1}, {2, 6}, {3, 11}, {8, 36}, {9, 40}, {12, 40}};
    for (const auto& c : cases) {
        // Every case writes a new data file, so the disk state of the case before is dropped
        // first.
        platform::resetDisk();
        openFile({c.level});
        TestRun run = runOver(1, 1);
        std::vector<double> script(static_cast<std::size_t>(c.draws), 0.5);
        // The sentinel catches errors both ways: with too few draws a 0.5 is still next, with too
        // many the sentinel is already gone.
        script.push_back(SENTINEL);
        host.scriptRandom(script);
        // Set directly, so no random number is spent on it; BYPASS_HIT here would take the first
        // draw of every level.
        run.levelBypass = 0;
        EXPECT_EQ(learning::selectNextVocable(run), 1);
        EXPECT_TRUE(scriptUsedUp()) << "level " << c.level << " not taken at draw " << c.draws;
    }
}

// u for number k of the range 1 to 10: (k - 1) / 9 rounds to k exactly.
double fractionFor(int k) { return (k - 1) / 9.0; }

TEST_F(LevelControlTest, AllLevelsNineWithoutBypassAskTheFortiethDraw) {
    openFile({9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    TestRun run = runOver(1, 10);
    host.scriptRandom({0.0});  // bypass 0
    learning::drawLevelBypass(run);
    std::vector<double> draws;
    // Draws 1 to 39 run through 2, 3, ... 10, 1 and so on, ending on vocable 10. The 40th is
    // vocable 7, so stopping one draw early would give a different answer.
    for (int draw = 1; draw <= 39; ++draw) draws.push_back(fractionFor(draw % 10 + 1));
    draws.push_back(fractionFor(7));
    draws.push_back(SENTINEL);
    host.scriptRandom(draws);
    EXPECT_EQ(learning::selectNextVocable(run), 7);
    EXPECT_EQ(data::trimmedField(data::record.vocable1), "v7");
    EXPECT_TRUE(scriptUsedUp());
}

// 0.3 * 10 rounds to 3, the value of BYPASS_HIT. Without the bypass, vocable 6 of level 9 would be
// refused and the search would go on past the sentinel.
TEST_F(LevelControlTest, BypassTakesTheFirstDrawWhateverItsLevel) {
    openFile({1, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    TestRun run = runOver(1, 10);
    host.scriptRandom({0.3, fractionFor(6), SENTINEL});  // bypass 3, then vocable 6 of level 9
    learning::drawLevelBypass(run);
    EXPECT_EQ(run.levelBypass, learning::BYPASS_HIT);
    EXPECT_EQ(learning::selectNextVocable(run), 6);
    EXPECT_TRUE(scriptUsedUp());
}

// A bypass of 2 is no hit, so the levels decide: 2, 9 and 10 are of level 9 and refused in the
// first pass, and the fourth draw finds vocable 4 of level 1.
TEST_F(LevelControlTest, LowLevelAmongHighOnesIsTakenWhenADrawHitsIt) {
    openFile({9, 9, 9, 1, 9, 9, 9, 9, 9, 9});
    TestRun run = runOver(1, 10);
    run.levelBypass = 2;
    host.scriptRandom({fractionFor(2), fractionFor(9), fractionFor(10), fractionFor(4), SENTINEL});
    EXPECT_EQ(learning::selectNextVocable(run), 4);
    EXPECT_TRUE(scriptUsedUp());
}

// Every draw reads the record drawn, once (the choice looks at its status level), and
// the record chosen is the one left in the record buffer, in either kind of choice.
TEST_F(LevelControlTest, EveryDrawReadsItsRecordOnceAndTheChosenOneIsInTheBuffer) {
    // One scripted choice: the fractions it may use and the vocable it has to end on.
    struct Case {
        const char* name;
        OnceState once;
        std::vector<double> draws;
        long chosen;
    };
    // In the once round 3 and 5 are already asked, so the draws 3, 5, 3 are passed over and 8 is
    // taken at once in spite of its level 9. The weighted case draws neither of the two, so the
    // flags do not affect it.
    const Case cases[] = {
        {"weighted", OnceState::ONCE_OFF, {fractionFor(2), fractionFor(9), fractionFor(10), fractionFor(4)}, 4},
        {"once round", OnceState::ONCE_REQUESTED, {fractionFor(3), fractionFor(5), fractionFor(3), fractionFor(8)}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFile({9, 9, 9, 1, 9, 9, 9, 9, 9, 9});
        TestRun run = runOver(1, 10, c.once);
        run.levelBypass = 2;
        for (long asked : {3L, 5L}) run.testedFlag[asked] = 1;
        std::vector<double> draws = c.draws;
        draws.push_back(SENTINEL);
        host.scriptRandom(draws);
        platform::clearFaults();
        // Logging starts after the file has been opened, so only the reads of the choice are
        // counted.
        platform::logFileOperations();
        EXPECT_EQ(learning::selectNextVocable(run), c.chosen);
        EXPECT_EQ(data::trimmedField(data::record.vocable1), "v" + std::to_string(c.chosen));
        long reads = 0;
        for (const platform::FileOperation& operation : platform::fileOperationLog())
            reads += operation.site == platform::FaultSite::READ;
        // Refused draws cost a read too, and a vocable drawn twice is read twice. c.draws is
        // compared because it lacks the sentinel.
        EXPECT_EQ(reads, static_cast<long>(c.draws.size()));
        EXPECT_TRUE(scriptUsedUp());
        platform::clearFaults();
        platform::resetDisk();
    }
}

// Vocables 1 and 8 lie outside the range, so exactly six questions are possible. Choosing a
// vocable does not mark it: the caller sets testedFlag after the question, and without that the
// same vocable could come again.
TEST_F(LevelControlTest, OnceRoundAsksEveryVocableExactlyOnceThenCompletes) {
    openFile({9, 1, 5, 9, 2, 9, 9, 3});
    TestRun run = runOver(2, 7, OnceState::ONCE_REQUESTED);
    host.seedRandom(42.0);
    std::map<long, int> asked;
    for (int question = 1; question <= 6; ++question) {
        learning::drawLevelBypass(run);
        const long number = learning::selectNextVocable(run);
        ASSERT_GE(number, 2);
        ASSERT_LE(number, 7);
        // The count before the increment is compared, so it must be 0 the first time a number
        // appears.
        EXPECT_EQ(asked[number]++, 0) << "vocable " << number << " asked twice";
        run.testedFlag[number] = 1;
        EXPECT_EQ(learning::checkOnceCompleted(run), question == 6) << "after question " << question;
    }
    EXPECT_EQ(run.onceState, OnceState::ONCE_COMPLETED);
    // Completion is reported only once; after that the state is ONCE_COMPLETED and the check stays
    // false although every flag is still set.
    EXPECT_FALSE(learning::checkOnceCompleted(run));
}

// The bypass waives the level rule but not the asked flags. Otherwise the first draw, vocable 1,
// would be taken although it was already asked.
TEST_F(LevelControlTest, OnceRoundSkipsAskedVocablesEvenWithTheBypass) {
    openFile({1, 1, 1, 1, 1});
    TestRun run = runOver(1, 5, OnceState::ONCE_REQUESTED);
    run.testedFlag[1] = 1;
    run.testedFlag[3] = 1;
    run.levelBypass = learning::BYPASS_HIT;
    host.scriptRandom({0.0, 0.5, 0.0, 0.5, 0.75, SENTINEL});  // vocables 1, 3, 1, 3, then 4
    EXPECT_EQ(learning::selectNextVocable(run), 4);
    EXPECT_TRUE(scriptUsedUp());
}

// Completion depends on the flag and not on the choice: the check is false before the question and
// true only once testedFlag[2] is set.
TEST_F(LevelControlTest, OnceRoundOfOneVocableCompletesAfterTheFirstQuestion) {
    openFile({4, 4, 4});
    TestRun run = runOver(2, 2, OnceState::ONCE_REQUESTED);
    EXPECT_FALSE(learning::checkOnceCompleted(run));
    EXPECT_EQ(learning::selectNextVocable(run), 2);
    run.testedFlag[2] = 1;
    EXPECT_TRUE(learning::checkOnceCompleted(run));
    EXPECT_FALSE(learning::checkOnceCompleted(run));
}

// With the once round off, a range whose flags are all set still reports nothing and the state
// does not move.
TEST_F(LevelControlTest, CompletionIsNotCheckedOutsideTheOnceRound) {
    TestRun run = runOver(1, 1, OnceState::ONCE_OFF);
    run.testedFlag[1] = 1;
    EXPECT_FALSE(learning::checkOnceCompleted(run));
    EXPECT_EQ(run.onceState, OnceState::ONCE_OFF);
}

// Raising adds one and caps at 9, with no lower bound, so -5 becomes -4. Lowering subtracts one
// and stops at 1, with no upper bound, so 12 becomes 11. The 16-bit extremes 32767 and -32768 must
// not wrap round.
TEST_F(LevelControlTest, RaisingAndLoweringStayWithinOneToNine) {
    const struct {
        int level, raised, lowered;
    } cases[] = {{1, 2, 1}, {2, 3, 1}, {5, 6, 4}, {8, 9, 7}, {9, 9, 8},
                 {0, 1, 1}, {-5, -4, 1}, {10, 9, 9}, {12, 9, 11}, {32767, 9, 32766}, {-32768, -32767, 1}};
    for (const auto& c : cases) {
        data::record.status = static_cast<std::int16_t>(c.level);
        learning::raiseStatusLevel();
        EXPECT_EQ(data::record.status, c.raised) << "raising " << c.level;
        data::record.status = static_cast<std::int16_t>(c.level);
        learning::lowerStatusLevel();
        EXPECT_EQ(data::record.status, c.lowered) << "lowering " << c.level;
    }
}

// The order matters at the bottom: lowering leaves 1 at 1 and raising then gives 2, while the
// reverse order would end at 1.
TEST_F(LevelControlTest, WrongThenRightOnLevelOneEndsAtTwo) {
    data::record.status = 1;
    learning::lowerStatusLevel();
    learning::raiseStatusLevel();
    EXPECT_EQ(data::record.status, 2);
}

// For 1 to 5 the value is 1 + 4u. Vocable 1 gets only 1 to 1.5, an eighth of the span, while 2
// gets 1.5 to 2.5, a quarter.
TEST_F(LevelControlTest, EndNumbersOfARangeComeUpHalfAsOftenAsInnerOnes) {
    openFile({1, 1, 1, 1, 1});
    const TestRun run = runOver(1, 5);
    host.seedRandom(1234.5);
    constexpr int DRAWS = 40000;
    std::map<long, int> hits;
    for (int draw = 0; draw < DRAWS; ++draw) ++hits[learning::drawVocableNumber(run)];
    // Ends 1/8 each, inner numbers 1/4 each.
    for (long end : {1L, 5L}) EXPECT_NEAR(hits[end] / double(DRAWS), 0.125, 0.01) << end;
    // With 40000 draws the usual scatter is about 0.002, so these tolerances are wide enough for
    // chance but would still expose an even spread of 0.2 each.
    for (long inner : {2L, 3L, 4L}) EXPECT_NEAR(hits[inner] / double(DRAWS), 0.25, 0.015) << inner;
}

}  // namespace
