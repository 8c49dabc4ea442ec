// Automatic level control: the choice of the next vocable by its status level
// (or once each in the first round) and the raising and lowering of the level.
#pragma once

#include "learning/test_run.h"

namespace learning {

constexpr int STATUS_MIN = 1;        // a lowered level never goes below it
constexpr int STATUS_MAX = 9;        // a raised level never goes above it
constexpr int SELECTION_LEVELS = 8;  // level passes of the weighted selection
constexpr int DRAWS_PER_LEVEL = 5;   // random draws in each pass
constexpr int BYPASS_SCALE = 10;     // the bypass is the nearest integer to u times this
constexpr int BYPASS_HIT = 3;        // the bypass value that takes the first vocable drawn

// Draws the question's bypass value; once per question, before any vocable is drawn.
void drawLevelBypass(TestRun& run);
// A random vocable number of the range, its record read into data::record.
long drawVocableNumber(const TestRun& run);
// The vocable to ask next, its record in data::record.
long selectNextVocable(TestRun& run);
// One level up in data::record, at most STATUS_MAX.
void raiseStatusLevel();
// One level down in data::record, at least STATUS_MIN.
void lowerStatusLevel();
// True exactly once in the once round: after the question that leaves no vocable unasked.
bool checkOnceCompleted(TestRun& run);

}  // namespace learning
