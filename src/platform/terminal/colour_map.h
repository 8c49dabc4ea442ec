// DOS text colours on a terminal: the VGA palette in BIOS order, how many colours
// the terminal offers, and how one DOS attribute is shown with what it offers.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// How the terminal can show colours, from none to every RGB value.
enum class ColourDepth { NONE, EIGHT, SIXTEEN, PALETTE_256, DIRECT };

// One colour as 8-bit red, green and blue.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The depth of a terminal from its terminfo colour count, its terminfo RGB flag and
// the COLORTERM variable ("truecolor" or "24bit" promise direct colour).
ColourDepth colourDepthOf(int terminfoColours, bool rgbFlag, std::string_view colorterm);

// The VGA colour of a DOS colour number 0-15 (1 blue, 4 red, 6 brown #AA5500 ...).
Rgb vgaColour(int dosColour);
// The ANSI colour index 0-15 of a DOS colour number 0-15 (blue and red change places).
int ansiColour(int dosColour);
// The index 16-255 of the 256-colour palette (cube and grey ramp) nearest to a colour.
int nearestPaletteColour(Rgb colour);

// How one DOS attribute is shown: terminal attributes and the colours to set.
struct CellStyle {
    bool bold = false;     // bright foreground where the terminal has no bright colours
    bool blink = false;
    bool reverse = false;  // a light background on a terminal without colours
    int foreground = -1;   // palette index for setaf; -1 none (no colours or direct)
    int background = -1;   // palette index for setab; -1 none
    Rgb foregroundRgb;     // the exact colours, used at DIRECT depth
    Rgb backgroundRgb;
    bool operator==(const CellStyle&) const = default;
};

// The style of a DOS attribute byte (foreground bits 0-3, background 4-6, blink 7).
CellStyle styleOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace platform
