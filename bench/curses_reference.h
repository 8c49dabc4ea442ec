// The reference for the program's CPU per screen with sound on: a curses program as
// one would write it, which for each key paints rows of the screen anew through
// ncursesw and then sleeps through the tones of that step, one sleep a tone, as a
// trainer on a silent speaker must; where the step judges an answer, it writes a
// record durably as well.
#pragma once

#include <vector>

namespace bench {

// What the reference does for one key.
struct ReferenceStep {
    int rows;                          // rows painted anew (every cell changes)
    std::vector<double> toneSeconds;   // then slept through, tone by tone
    bool writesRecord = false;         // then 122 bytes written and synced, as a judged answer is
    double idleBefore = 0.0;           // seconds the reference sits idle before the key, as the
                                       // program does in its run while the bench waits for quiet
};

// The text the reference sends when it has done a step.
inline constexpr const char* REFERENCE_STEP_DONE = "\x1b]2;step\x07";

// Runs in a child on a pseudo-terminal: reads keys and does the steps in turn, until
// its input ends.
[[noreturn]] void runCursesReference(const std::vector<ReferenceStep>& steps);

// The durations of a sweep's tones: frequencies from `first` by `step` while within
// `last`, each lasting frequency / divisor timer ticks.
std::vector<double> sweepSeconds(int first, int step, int last, double divisor);

}  // namespace bench
