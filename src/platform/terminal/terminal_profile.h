// What the program needs to know of the user's terminal, read once from its
// terminfo description: the strings that set it up and restore it, place and
// shape the cursor and give every DOS attribute its colours, and its key sequences.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/key_decoder.h"

namespace platform {

struct TerminalProfile {
    std::string enter;            // sent on start and on resume: screen, keypad, modes
    std::string leave;            // sent on every way out: the terminal as it was
    std::string clearScreen;      // default colours, whole screen blank, cursor home
    std::string hideCursor;
    std::string showCursor;
    std::string blockCursor;      // shape of a full block ("" when it cannot be set)
    std::string underlineCursor;  // shape of a thin underline
    std::string audibleBell;      // rings the bell
    std::function<std::string(int row, int column)> moveTo;  // rows and columns from 1
    std::array<std::string, 256> attributes;  // sets the look of each DOS attribute
    ColourDepth depth = ColourDepth::NONE;
    bool lastCellSafe = true;     // the bottom-right cell can be written without scrolling
    KeySequences keys;            // the key sequences the description names
};

// Reads the description of the terminal named by TERM for the terminal on `fd`;
// nothing, with the reason in `problem`, when it is unknown or cannot address cells.
std::optional<TerminalProfile> loadTerminalProfile(int fd, std::string& problem);

// Joins adjacent SGR sequences ("\x1b[0m\x1b[1m" becomes "\x1b[0;1m").
std::string mergeSgr(const std::string& sequences);

}  // namespace platform
