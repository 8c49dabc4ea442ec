// DOS colours on terminals of every depth: the VGA palette, the BIOS-to-ANSI order,
// the nearest of the 256 colours, bold for bright, blink, and the depth itself.
#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

namespace {

using platform::ColourDepth;
using platform::Rgb;

// DOS attribute colours are checked on their way to a terminal: number to RGB, number to ANSI
// index, RGB to the nearest palette entry, then a whole attribute byte to a style at a given
// depth. The style test relies on the same mappings as the tests before it, so a fault in one of
// them shows up there too. The last test checks how the depth is chosen.
TEST(ColourMap, VgaColoursInBiosOrder) {
    EXPECT_EQ(platform::vgaColour(0), (Rgb{0x00, 0x00, 0x00}));
    EXPECT_EQ(platform::vgaColour(1), (Rgb{0x00, 0x00, 0xAA}));
    EXPECT_EQ(platform::vgaColour(4), (Rgb{0xAA, 0x00, 0x00}));
    // Brown is the exception to the pattern: its green is halved to 0x55, where red plus green
    // would give 0xAA.
    EXPECT_EQ(platform::vgaColour(6), (Rgb{0xAA, 0x55, 0x00}));
    EXPECT_EQ(platform::vgaColour(7), (Rgb{0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(platform::vgaColour(8), (Rgb{0x55, 0x55, 0x55}));
    EXPECT_EQ(platform::vgaColour(11), (Rgb{0x55, 0xFF, 0xFF}));
    EXPECT_EQ(platform::vgaColour(14), (Rgb{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(platform::vgaColour(15), (Rgb{0xFF, 0xFF, 0xFF}));
}

// Bits 0 and 2 change places while green and brightness stay: 3 (011) becomes 6 (110), and 11
// becomes 14.
TEST(ColourMap, AnsiColourSwapsRedAndBlue) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(platform::ansiColour(dos), expected[dos]) << dos;
}

// Cube entries are 16 + 36 r + 6 g + b. Brown (170, 85, 0) is nearest to (175, 95, 0), so 16 + 108
// + 6 = 130. Light grey 170 is closer to grey 168 than to cube level 175, hence 248.
TEST(ColourMap, NearestOfThe256Colours) {
    // Cube levels 0, 95, 135, 175, 215, 255; greys 8 + 10 k from index 232.
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int dos = 0; dos < 16; ++dos)
        EXPECT_EQ(platform::nearestPaletteColour(platform::vgaColour(dos)), expected[dos]) << dos;
}

TEST(ColourMap, StyleAtEveryDepth) {
    // The byte is 0xCB: blink in bit 7, background 4 in bits 4 to 6, foreground 11 in the low four
    // bits.
    const std::uint8_t brightCyanOnRedBlinking = 0x80 | (4 << 4) | 11;

    // With eight colours brightness has to travel as bold: 11 drops to 3, which is ANSI 6.
    const auto eight = platform::styleOf(brightCyanOnRedBlinking, ColourDepth::EIGHT);
    EXPECT_TRUE(eight.bold);
    EXPECT_TRUE(eight.blink);
    EXPECT_EQ(eight.foreground, 6);
    EXPECT_EQ(eight.background, 1);

    const auto sixteen = platform::styleOf(brightCyanOnRedBlinking, ColourDepth::SIXTEEN);
    EXPECT_FALSE(sixteen.bold);
    EXPECT_EQ(sixteen.foreground, 14);
    EXPECT_EQ(sixteen.background, 1);

    const auto palette = platform::styleOf(brightCyanOnRedBlinking, ColourDepth::PALETTE_256);
    EXPECT_EQ(palette.foreground, 87);
    EXPECT_EQ(palette.background, 124);

    // Direct colour leaves the index at -1 and gives the RGB values instead.
    const auto direct = platform::styleOf(brightCyanOnRedBlinking, ColourDepth::DIRECT);
    EXPECT_EQ(direct.foreground, -1);
    EXPECT_EQ(direct.foregroundRgb, (Rgb{0x55, 0xFF, 0xFF}));
    EXPECT_EQ(direct.backgroundRgb, (Rgb{0xAA, 0x00, 0x00}));
    EXPECT_TRUE(direct.blink);

    // Without colour a dark text on a light background can still be told apart by reverse video;
    // 0x07 stays plain.
    const auto none = platform::styleOf(0x70, ColourDepth::NONE);  // black on light grey
    EXPECT_TRUE(none.reverse);
    EXPECT_FALSE(none.bold);
    EXPECT_EQ(none.foreground, -1);
    EXPECT_FALSE(platform::styleOf(0x07, ColourDepth::NONE).reverse);
    EXPECT_FALSE(platform::styleOf(0x07, ColourDepth::EIGHT).blink);
}

// A colour count below 8 wins over COLORTERM, so -1 with truecolor stays NONE. From 8 up,
// COLORTERM or the RGB flag raises the depth to DIRECT. A count between 16 and 256, such as 88,
// falls back to SIXTEEN.
TEST(ColourMap, DepthFromTheDescriptionAndColorterm) {
    struct Case {
        int colours;
        bool rgb;
        const char* colorterm;
        ColourDepth depth;
    };
    const Case cases[] = {
        {256, false, "", ColourDepth::PALETTE_256},
        {256, false, "truecolor", ColourDepth::DIRECT},
        {8, false, "24bit", ColourDepth::DIRECT},
        {256, true, "", ColourDepth::DIRECT},
        {0x1000000, false, "", ColourDepth::DIRECT},
        {88, false, "", ColourDepth::SIXTEEN},
        {16, false, "", ColourDepth::SIXTEEN},
        {8, false, "", ColourDepth::EIGHT},
        {-1, false, "truecolor", ColourDepth::NONE},
        {2, false, "", ColourDepth::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::colourDepthOf(c.colours, c.rgb, c.colorterm), c.depth)
            << c.colours << " " << c.rgb << " " << c.colorterm;
}

}  // namespace
