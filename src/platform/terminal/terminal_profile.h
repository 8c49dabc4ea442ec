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

// The look of one DOS attribute: whole, and in the parts that a change of look can
// send alone.
struct AttributeLook {
    std::string whole;                   // from the terminal's reset: everything the look needs
    std::string bold, blink, reverse;    // each "" when the look has not that flag
    std::string foreground, background;  // colour sequences; "" where the terminal has none
};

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
    std::function<std::string(int count)> moveRight;     // empty when the terminal has none
    std::function<std::string(int column)> moveToColumn; // on the cursor's row; may be empty
    std::array<AttributeLook, 256> looks;  // the look of each DOS attribute
    // Erasing with the background of the look set (the terminal has bce); all empty
    // where erasing would take the terminal's default background instead.
    std::string clearInLook;                               // the whole screen, cursor home
    std::string clearToLineEnd;
    std::function<std::string(int count)> eraseCharacters;  // from the cursor, which stays
    bool wrapKeepsRow = false;    // after the last column the cursor is still on its row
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
