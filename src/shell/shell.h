// The program shell: start-up, the main menu and its entry points, and the
// recovery that unwinds an abandoned activity back to them.
#pragma once

namespace shell {

// The ways the error handler continues the program.
enum class Recovery { RETRY, MAIN_MENU, RESTART };

// Thrown to abandon the running activity; only the shell's loop catches it.
struct Abandon {
    Recovery to;
};

// Runs the whole program on the installed host: intro, main menu, activities, quit.
// Returns after the quit sequence.
void startUp();

// Entry points of the shell (they unwind to the shell's loop).
[[noreturn]] void restartFromDefaultFile();
[[noreturn]] void showMainMenuAfterReset();

}  // namespace shell
