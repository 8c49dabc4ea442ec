// The program shell: start-up, the main menu and its entry points, the error and
// Esc handlers, and the recovery that unwinds an abandoned activity back to them.
#pragma once

#include <string>

#include "platform/conditions.h"

namespace shell {

// The ways the error handler continues the program.
enum class Recovery { RETRY, MAIN_MENU, RESTART };

// Thrown to abandon the running activity; only the shell's loop catches it.
struct Abandon {
    Recovery to;
};

// Errors that reached the error handler in this run; read by the farewell screen.
extern int errorCount;

// How a run of the program ended: its exit status, and a message and a notice for
// standard error (empty for none) that are printed once the terminal has been restored.
struct RunEnd {
    int status = 0;
    std::string message;
    std::string notice;  // a line for standard error that leaves the status as it is
};

// Runs the whole program on the installed host: intro, main menu, activities, quit.
// Returns after the quit sequence, or when the run had to end early.
RunEnd startUp();
// The same with another data file (a corrected DOS name) in the place of VOCABLE.DAT
// for this run: opened after the intro and again by every restart.
RunEnd startUp(const std::string& runDataFile);

// Ends the run at once from anywhere below startUp, which returns the status and
// the message; for a fault that leaves the program no way to go on.
[[noreturn]] void endRun(int status, const std::string& message);

// Leaves the running activity for the shell's entry point that opens the default
// data file again, or for the one that draws the main menu after a reset.
[[noreturn]] void restartFromDefaultFile();
[[noreturn]] void showMainMenuAfterReset();

// Receives every numbered condition: message, key, then the recovery of its number.
// Returns only for RETRY.
void handleError(int number);
// Receives a condition of a step after the change is in the file: the same message
// and key, then the step again, except that "A" at the drive question gives it up.
// The task is never abandoned for it.
platform::AfterChange handleErrorAfterChange(int number);
// Acts on a pending Esc: the intro ends or the running activity is abandoned.
[[noreturn]] void escapeHandler();

}  // namespace shell
