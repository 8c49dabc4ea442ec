// The DOS-to-terminal colour table and the choice of the nearest palette colour.
#include "platform/terminal/colour_map.h"

#include <array>

namespace platform {

namespace {

// The sixteen VGA text colours in BIOS order.
constexpr std::array<Rgb, 16> VGA = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// BIOS order has blue in bit 0 and red in bit 2; ANSI the other way round.
constexpr std::array<int, 8> BIOS_TO_ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

// The six levels of each channel of the 256-colour cube.
constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

// The square root is left out because only the order of distances matters. The channels are
// widened to int, so differences may be negative, and the largest sum, 3 * 255 * 255 = 195075,
// fits easily.
int squaredDistance(Rgb a, int red, int green, int blue) {
    const int dr = a.red - red;
    const int dg = a.green - green;
    const int db = a.blue - blue;
    return dr * dr + dg * dg + db * db;
}

// The palette colour of an index 16-255: the 6 x 6 x 6 cube, then 24 greys.
void paletteRgb(int index, int& red, int& green, int& blue) {
    // The greys run from 8 at index 232 to 238 at 255, so pure black and white come only from the
    // cube.
    if (index >= 232) {
        red = green = blue = 8 + 10 * (index - 232);
        return;
    }
    // The cube index is 36 * red + 6 * green + blue: 196 gives 180, hence levels 5, 0, 0, which is
    // pure red.
    const int cube = index - 16;
    red = CUBE_LEVELS[cube / 36];
    green = CUBE_LEVELS[(cube / 6) % 6];
    blue = CUBE_LEVELS[cube % 6];
}

}  // namespace

ColourDepth colourDepthOf(int terminfoColours, bool rgbFlag, std::string_view colorterm) {
    // This test comes first, so a count below 8, even a negative one, outweighs the RGB flag and
    // COLORTERM.
    if (terminfoColours < 8) return ColourDepth::NONE;
    if (rgbFlag || terminfoColours >= 0x1000000 || colorterm == "truecolor" || colorterm == "24bit")
        return ColourDepth::DIRECT;
    if (terminfoColours >= 256) return ColourDepth::PALETTE_256;
    if (terminfoColours >= 16) return ColourDepth::SIXTEEN;
    return ColourDepth::EIGHT;
}

Rgb vgaColour(int dosColour) { return VGA[dosColour & 0x0F]; }

// Bit 3, the brightness, passes through unchanged: 12 becomes 1 + 8 = 9.
int ansiColour(int dosColour) { return BIOS_TO_ANSI[dosColour & 0x07] + (dosColour & 0x08); }

int nearestPaletteColour(Rgb colour) {
    int best = 16;
    // Larger than any possible distance, so index 16 always replaces it.
    int bestDistance = 1 << 30;
    for (int index = 16; index < 256; ++index) {
        int red = 0, green = 0, blue = 0;
        paletteRgb(index, red, green, blue);
        const int distance = squaredDistance(colour, red, green, blue);
        // On a tie the lower index stays. Brown (170, 85, 0) ends at 130, whose levels are 175,
        // 95, 0, at distance 125.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

CellStyle styleOf(std::uint8_t attribute, ColourDepth depth) {
    const int foreground = attribute & 0x0F;
    // Bit 7 is blink, so a background is never bright.
    const int background = (attribute >> 4) & 0x07;
    CellStyle style;
    style.blink = (attribute & 0x80) != 0;
    switch (depth) {
        case ColourDepth::NONE:
            // Colours keep their -1 here; 0x1F gives bold and reverse.
            style.bold = foreground >= 8;
            style.reverse = background != 0;
            break;
        case ColourDepth::EIGHT:
            style.bold = foreground >= 8;
            // Bold carries the brightness, so the index stays within 0-7: foreground 14 becomes
            // bold 3.
            style.foreground = ansiColour(foreground & 0x07);
            style.background = ansiColour(background);
            break;
        case ColourDepth::SIXTEEN:
            style.foreground = ansiColour(foreground);
            style.background = ansiColour(background);
            break;
        case ColourDepth::PALETTE_256:
            style.foreground = nearestPaletteColour(vgaColour(foreground));
            style.background = nearestPaletteColour(vgaColour(background));
            break;
        case ColourDepth::DIRECT:
            // The palette indices stay -1, and brightness is already part of the RGB value.
            style.foregroundRgb = vgaColour(foreground);
            style.backgroundRgb = vgaColour(background);
            break;
    }
    return style;
}

}  // namespace platform
