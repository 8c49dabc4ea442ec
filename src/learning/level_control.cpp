// The state of a test run, the weighted random choice of the next vocable, the
// once round and the level rules.
#include "learning/level_control.h"

#include <algorithm>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"

namespace learning {

void RangeCounters::cover(long first, long last) {
    first_ = first;
    const auto size = static_cast<std::size_t>(last - first + 1);
    counters_ = platform::allocateOrRaise([size] { return std::vector<int>(size, 0); });
}

int& RangeCounters::operator[](long number) {
    // No number outside the range is ever asked for; retrying cannot bring it in.
    while (number < first_ || number - first_ >= static_cast<long>(counters_.size()))
        platform::raiseCondition(platform::ERROR_SUBSCRIPT_OUT_OF_RANGE);
    return counters_[static_cast<std::size_t>(number - first_)];
}

long RangeCounters::countBelowOne() const {
    return std::count_if(counters_.begin(), counters_.end(), [](int counter) { return counter < 1; });
}

TestRun createTestRun(long first, long last, TestDirection direction, bool showAffixOnFirstTry,
                      int maxHintLetters, OnceState onceState) {
    // Vocable numbers are 16-bit: a range beyond them cannot be tested.
    while (first < 1 || last > data::MAX_RECORDS) platform::raiseCondition(platform::ERROR_OVERFLOW);
    while (last < first) platform::raiseCondition(platform::ERROR_SUBSCRIPT_OUT_OF_RANGE);
    TestRun run;
    run.rangeFirst = first;
    run.rangeLast = last;
    run.testDirection = direction;
    run.showAffixOnFirstTry = showAffixOnFirstTry;
    run.maxHintLetters = maxHintLetters;
    run.onceState = onceState;
    run.testedFlag.cover(first, last);
    run.rightCount.cover(first, last);
    return run;
}

void drawLevelBypass(TestRun& run) {
    run.levelBypass = static_cast<int>(platform::roundToNearest(platform::randomFraction() * BYPASS_SCALE));
}

namespace {

// A random vocable number of the range, by the nearest-integer rule.
long drawNumber(const TestRun& run) {
    const double u = platform::randomFraction();
    const long r = platform::roundToNearest(static_cast<double>(run.rangeFirst) +
                                            static_cast<double>(run.rangeLast - run.rangeFirst) * u);
    return std::clamp(r, run.rangeFirst, run.rangeLast);
}

// One draw of the selection: the record of the number drawn is read as far as the
// choice looks, its status level; the one chosen is decoded by takeStatusRecord.
long drawLookingAtStatus(const TestRun& run, int& status) {
    const long number = drawNumber(run);
    status = data::readRecordStatus(number);
    return number;
}

}  // namespace

long drawVocableNumber(const TestRun& run) {
    const long number = drawNumber(run);
    data::readRecord(number);
    return number;
}

namespace {

// Eight passes of five draws; pass k takes a vocable of level k or lower, the
// bypass takes the first one drawn, and the 40th draw is asked when none was taken.
long selectWeighted(const TestRun& run) {
    long number = 0;
    int status = 0;
    for (int pass = 1; pass <= SELECTION_LEVELS; ++pass) {
        for (int draw = 1; draw <= DRAWS_PER_LEVEL; ++draw) {
            number = drawLookingAtStatus(run, status);
            if (run.levelBypass == BYPASS_HIT || pass >= status) return number;
        }
    }
    return number;
}

// Draws until a vocable not yet asked in this run comes up.
long selectUntested(TestRun& run) {
    int status = 0;
    for (;;) {
        const long number = drawLookingAtStatus(run, status);
        if (run.testedFlag[number] != 1) return number;
    }
}

}  // namespace

long selectNextVocable(TestRun& run) {
    const long number = run.onceState == OnceState::ONCE_REQUESTED ? selectUntested(run) : selectWeighted(run);
    data::takeStatusRecord(number);
    return number;
}

void raiseStatusLevel() {
    const int level = data::record.status + 1;
    data::record.status = static_cast<std::int16_t>(std::min(level, STATUS_MAX));
}

void lowerStatusLevel() {
    const int level = data::record.status - 1;
    data::record.status = static_cast<std::int16_t>(std::max(level, STATUS_MIN));
}

bool checkOnceCompleted(TestRun& run) {
    if (run.onceState != OnceState::ONCE_REQUESTED) return false;
    for (long number = run.rangeFirst; number <= run.rangeLast; ++number)
        if (run.testedFlag[number] == 0) return false;
    run.onceState = OnceState::ONCE_COMPLETED;
    return true;
}

}  // namespace learning
