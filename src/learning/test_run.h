// A test run: its state (the range, the settings, the counters and what each
// vocable of the range did in this run), the set-up dialog that creates it, the
// questions until the user stops, and the statistics screen that ends it.
#pragma once

#include <vector>

namespace learning {

// Which language the questions show.
enum class TestDirection { LANGUAGE_1 = 1, LANGUAGE_2 = 2, BOTH_AT_RANDOM = 3 };

// The round that asks every vocable of the range once before the weighted choice.
enum class OnceState { ONCE_REQUESTED, ONCE_OFF, ONCE_COMPLETED };

// One counter for every vocable number of the range.
class RangeCounters {
public:
    // Covers the numbers first to last with zeros; a refused allocation raises "Out of memory".
    void cover(long first, long last);
    // The counter of a number in the range; a number outside it raises "Subscript out of range".
    int& operator[](long number);
    // How many numbers of the range have a counter below 1.
    long countBelowOne() const;

private:
    long first_ = 1;
    std::vector<int> counters_;
};

// The state of one test run, from the end of the set-up to the end of the statistics.
struct TestRun {
    long rangeFirst = 1;                                  // first vocable number of the range
    long rangeLast = 1;                                   // last vocable number of the range
    TestDirection testDirection = TestDirection::LANGUAGE_1;
    bool showAffixOnFirstTry = false;                     // question affix visible before the first answer
    int maxHintLetters = 0;                               // most letters a hint shows; 0 turns hints off
    OnceState onceState = OnceState::ONCE_OFF;
    long testNumber = 0;                                  // questions begun
    long points = 0;                                      // right answers
    long wrongCount = 0;                                  // wrong tries, up to two a question
    RangeCounters testedFlag;                             // 1 once the vocable was asked in this run
    RangeCounters rightCount;                             // right answers given for the vocable
    int levelBypass = 0;                                  // drawn anew for every question, 0 to 10
};

// A run over first to last (1 <= first <= last <= 32767) with every counter 0 and
// the given settings.
TestRun createTestRun(long first, long last, TestDirection direction, bool showAffixOnFirstTry,
                      int maxHintLetters, OnceState onceState);

// Main menu item 3: the set-up dialog, the questions until No, the statistics.
void runTest();

// The statistics screen at the end of a run, left by any key.
void showTestStatistics(const TestRun& run);

}  // namespace learning
