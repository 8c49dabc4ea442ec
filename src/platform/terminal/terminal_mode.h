// The terminal's mode for the run: raw keyboard input, the profile's set-up, and
// its restoration on every way out (quit, Ctrl+C, SIGTERM, SIGHUP, a crash), with
// Ctrl+Z suspending and a resume setting up again. Resizes and resumes are
// reported through a descriptor that becomes readable.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/terminal_profile.h"

namespace platform {

// The terminal's size in character cells.
struct TerminalSize {
    int rows = 24;
    int columns = 80;
};

// What happened to the terminal since the events were last taken.
struct TerminalEvents {
    bool resized = false;
    bool resumed = false;
};

// Sets the terminal up for the program; false, with the reason, when standard
// input and output are not a terminal.
bool enterTerminalMode(const TerminalProfile& profile, std::string& problem);
// Puts the terminal back as it was and drops keys typed but not read.
void leaveTerminalMode();

// The descriptor of the keyboard input.
int terminalInput();
// Readable when a resize or a resume is waiting to be taken.
int terminalEventSource();
TerminalEvents takeTerminalEvents();
TerminalSize terminalSize();
// Writes the bytes to the terminal, all of them, in one write where the terminal takes them.
void writeToTerminal(std::string_view bytes);

}  // namespace platform
