// The painter on a terminal described by readable markers: a first paint draws
// everything, later ones only what changed (or a clear and everything where that
// is shorter); the glyphs of all 256 codes; the cursor; terminals of 24 rows, too
// small, or unable to write their last cell.
#include "platform/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace {

using platform::ScreenModel;
using platform::ScreenPainter;
using platform::TerminalProfile;

// Every string of the profile is a marker that shows what the painter asked for.
TerminalProfile markerProfile() {
    TerminalProfile profile;
    profile.clearScreen = "[clear]";
    profile.hideCursor = "[hide]";
    profile.showCursor = "[show]";
    profile.blockCursor = "[block]";
    profile.underlineCursor = "[under]";
    profile.moveTo = [](int row, int column) {
        return "<" + std::to_string(row) + "," + std::to_string(column) + ">";
    };
    // A look is "{r}" (the reset) and its parts: "{f14}" a foreground, "{b4}" a
    // background, "{blink}".
    for (int attribute = 0; attribute < 256; ++attribute) {
        platform::AttributeLook& look = profile.looks[static_cast<std::size_t>(attribute)];
        look.foreground = "{f" + std::to_string(attribute & 15) + "}";
        look.background = "{b" + std::to_string((attribute >> 4) & 7) + "}";
        if (attribute & 0x80) look.blink = "{blink}";
        look.whole = "{r}" + look.blink + look.foreground + look.background;
    }
    profile.depth = platform::ColourDepth::PALETTE_256;
    return profile;
}

// The marker profile of a terminal that erases in colour and moves right.
TerminalProfile erasingProfile() {
    TerminalProfile profile = markerProfile();
    profile.clearInLook = "[CLR]";
    profile.clearToLineEnd = "[EL]";
    profile.eraseCharacters = [](int count) { return "[X" + std::to_string(count) + "]"; };
    profile.moveRight = [](int count) { return "[C" + std::to_string(count) + "]"; };
    profile.wrapKeepsRow = true;
    return profile;
}

std::string utf8(char32_t character) {
    std::string out;
    platform::appendUtf8(out, character);
    return out;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class Painter : public testing::Test {
protected:
    TerminalProfile profile = markerProfile();
    ScreenPainter painter{profile};
    ScreenModel model;
};

TEST_F(Painter, FirstPaintDrawsEveryCellThenNothingIsLeftToSend) {
    const std::string first = painter.paint(model);
    EXPECT_TRUE(first.starts_with("[clear]"));
    EXPECT_EQ(countOf(first, " "), 25u * 80u);
    EXPECT_EQ(painter.paint(model), "");
}

TEST_F(Painter, OnlyChangedCellsAreSent) {
    painter.paint(model);
    model.locate(5, 7);
    model.write("X");
    EXPECT_EQ(painter.paint(model), "<5,7>X");

    model.setColours(14, 4);
    model.locate(3, 11);
    model.write("AB");
    model.locate(3, 20);
    model.write("C");
    EXPECT_EQ(painter.paint(model), "<3,11>{f14}{b4}AB<3,20>C");

    // Writing the same text again changes nothing on the terminal.
    model.locate(3, 11);
    model.write("AB");
    EXPECT_EQ(painter.paint(model), "");
}

TEST_F(Painter, ShortGapIsWrittenOverInsteadOfJumped) {
    painter.paint(model);
    model.locate(5, 7);
    model.write("X Y");
    EXPECT_EQ(painter.paint(model), "<5,7>X Y");  // the blank between is cheaper than a jump
}

TEST_F(Painter, BottomRightCellIsDrawn) {
    painter.paint(model);
    model.locate(24, 80);
    model.write("Z");
    model.locate(25, 80);
    model.write("W");
    EXPECT_EQ(painter.paint(model), "<24,80>Z<25,80>W");
}

TEST_F(Painter, EveryCodeShowsAsAGlyphAndNeverAsAControlByte) {
    painter.paint(model);
    for (int code = 0; code < 256; ++code) {
        model.locate(1 + code / 80, 1 + code % 80);
        model.write(std::string(1, static_cast<char>(code)));
    }
    const std::string out = painter.paint(model);
    for (unsigned char byte : out) EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << int{byte};
    for (char32_t glyph : {U'\u263A', U'\u2022', U'\u25D9', U'\u266A', U'\u2190', U'\u2302', U'\u00C7',
                           U'\u2592', U'\u2554', U'\u2588', U'\u03B1', U'\u00A0'})
        EXPECT_NE(out.find(utf8(glyph)), std::string::npos) << static_cast<unsigned>(glyph);
}

TEST_F(Painter, CursorIsPlacedShownAndShaped) {
    painter.paint(model);
    model.locate(22, 69);
    model.setCursorShape(0, 7);
    model.setCursorVisible(true);
    EXPECT_EQ(painter.paint(model), "<22,69>[show][block]");
    model.setCursorShape(4, 7);  // half a cell is still a block
    EXPECT_EQ(painter.paint(model), "");
    model.setCursorShape(6, 7);
    EXPECT_EQ(painter.paint(model), "[under]");
    model.setCursorVisible(false);
    EXPECT_EQ(painter.paint(model), "[hide]");
}

TEST_F(Painter, CursorReturnsToItsPlaceAfterDrawing) {
    model.locate(22, 69);
    model.setCursorVisible(true);
    painter.paint(model);
    platform::ScreenModel changed = model;
    changed.locate(10, 10);
    changed.write("Q");
    changed.locate(22, 69);
    EXPECT_EQ(painter.paint(changed), "<10,10>Q<22,69>");
}

TEST_F(Painter, TerminalOfTwentyFourRowsLeavesRowTwentyFiveOut) {
    painter.resize(24, 80);
    model.locate(25, 1);
    model.write("row 25");
    const std::string out = painter.paint(model);
    EXPECT_EQ(out.find("<25,"), std::string::npos);
    EXPECT_EQ(out.find("row"), std::string::npos);
    EXPECT_EQ(countOf(out, " "), 24u * 80u);
}

TEST_F(Painter, TooSmallShowsANoticeUntilLargeEnough) {
    painter.paint(model);
    painter.resize(20, 60);
    model.locate(1, 1);
    model.write("X");
    const std::string notice = painter.paint(model);
    EXPECT_EQ(notice, "[clear][hide]<10,10>Please make the terminal at least 80 x 24.<11,22>It is now 60 x 20.");
    EXPECT_EQ(painter.paint(model), "");

    painter.resize(25, 100);
    const std::string again = painter.paint(model);
    EXPECT_TRUE(again.starts_with("[clear]"));
    EXPECT_NE(again.find("X"), std::string::npos);
}

TEST_F(Painter, LastCellIsLeftAloneWhereWritingItWouldScroll) {
    profile.lastCellSafe = false;
    painter.resize(24, 80);
    EXPECT_EQ(countOf(painter.paint(model), " "), 24u * 80u - 1u);
}

TEST_F(Painter, ALookChangeSendsOnlyThePartsThatDiffer) {
    painter.paint(model);
    const std::pair<int, const char*> writes[] = {{15, "A"}, {14, "B"}, {14 + 16, "C"}, {14, "D"}};
    model.locate(2, 1);
    for (const auto& [foreground, text] : writes) {
        model.setColours(foreground, 1);
        model.write(text);
    }
    // Blink cannot be taken away alone: the whole look comes from a reset.
    EXPECT_EQ(painter.paint(model), "<2,1>{f15}{b1}A{f14}B{blink}C{r}{f14}{b1}D");
}

TEST_F(Painter, ShortMovesTakeLineFeedsCarriageReturnsAndBackspaces) {
    painter.paint(model);
    model.locate(5, 1);
    model.write("X");
    model.locate(6, 1);
    model.write("Y");
    model.locate(8, 3);
    model.write("Z");
    model.locate(9, 1);
    model.write("W");
    // Line feeds keep the column: from (5,2) one down and back one; from (6,2) two
    // down and over the blank at (8,2); from (8,4) one down to the row's start.
    EXPECT_EQ(painter.paint(model), "<5,1>X\n\bY\n\n Z\n\rW");
}

TEST(PainterErasing, AFirstPaintClearsInTheLookOfMostBlanks) {
    const TerminalProfile profile = erasingProfile();
    ScreenPainter painter(profile);
    ScreenModel model;
    model.setColours(15, 1);
    model.clear();
    model.locate(3, 5);
    model.write("Hello");
    EXPECT_EQ(painter.paint(model), "{r}{f15}{b1}[CLR]<3,5>Hello[hide]");
}

TEST(PainterErasing, BlankRunsAreErasedWhereThatIsShorter) {
    const TerminalProfile profile = erasingProfile();
    ScreenPainter painter(profile);
    ScreenModel model;
    model.locate(3, 5);
    model.write(std::string(30, 'a'));
    model.locate(4, 41);
    model.write(std::string(40, 'b'));
    painter.paint(model);

    model.locate(3, 5);
    model.write(std::string(30, ' '));
    model.locate(3, 70);
    model.write("Z");
    model.locate(4, 41);
    model.write(std::string(40, ' '));
    // A run with more to write after it is erased and stepped over; one that
    // reaches the row's end is cleared to there.
    EXPECT_EQ(painter.paint(model), "<3,5>[X30][C65]Z<4,41>[EL]");

    // An erase would lose the blink: blinking blanks are written.
    model.setColours(7 + 16, 0);
    model.locate(6, 1);
    model.write(std::string(40, ' '));
    EXPECT_EQ(painter.paint(model), "\n\n\r{blink}" + std::string(40, ' '));
}

TEST(PainterErasing, ALargeChangeIsSentTheShorterWayClearedOrAsChanges) {
    const TerminalProfile profile = erasingProfile();
    ScreenPainter painter(profile);
    ScreenModel model;
    model.setColours(15, 1);
    model.clear();
    model.locate(3, 5);
    model.write("Hello");
    painter.paint(model);

    // A new background everywhere: a clear in it and the text beat erasing row by
    // row, and the cursor is shown as it would have been by the changes.
    model.setColours(14, 4);
    model.clear();
    model.locate(2, 3);
    model.write("Menu");
    model.setCursorVisible(true);
    EXPECT_EQ(painter.paint(model), "{r}{f14}{b4}[CLR]\n  Menu[show][under]");
    EXPECT_EQ(painter.paint(model), "");
    model.write("X");
    EXPECT_EQ(painter.paint(model), "X");  // the cursor stands after the text

    // Ten rows of text on that background: the changes are shorter than a clear
    // and the same text, and the terminal keeps what they made of it.
    for (int row = 11; row <= 20; ++row) {
        model.locate(row, 1);
        model.write(std::string(80, 'a'));
    }
    model.locate(5, 9);
    std::string rows;
    for (int row = 11; row <= 20; ++row) rows += (row == 11 ? "<11,1>" : "\n\r") + std::string(80, 'a');
    EXPECT_EQ(painter.paint(model), rows + "<5,9>");
    model.locate(11, 1);
    model.write("b");
    EXPECT_EQ(painter.paint(model), "<11,1>b");
}

TEST_F(Painter, LargerTerminalShowsTheScreenCentredInBlack) {
    painter.resize(30, 100);
    model.locate(1, 1);
    model.write("X");
    model.locate(25, 80);
    model.write("Y");
    const std::string out = painter.paint(model);
    EXPECT_TRUE(out.starts_with("[clear]{r}{f0}{b0}<1,1>" + std::string(100, ' ') + "<2,1>")) << out.substr(0, 40);
    EXPECT_NE(out.find("<3,1>" + std::string(10, ' ') + "<3,91>" + std::string(10, ' ')), std::string::npos);
    EXPECT_NE(out.find("<3,11>{f7}X"), std::string::npos);
    EXPECT_NE(out.find("Y"), std::string::npos);
    EXPECT_EQ(countOf(out, " "), 30u * 100u - 2u);

    // Where the terminal erases in colour, the clear makes the outside black.
    const TerminalProfile erasing = erasingProfile();
    ScreenPainter centred(erasing);
    centred.resize(31, 101);
    model.locate(24, 10);
    model.setCursorVisible(true);
    const std::string cleared = centred.paint(model);
    EXPECT_TRUE(cleared.starts_with("{r}{f7}{b0}[CLR]<4,11>X")) << cleared;
    EXPECT_TRUE(cleared.ends_with("<27,20>[show][under]")) << cleared;
}

TEST(CodePage, TypedCharactersMapBackToTheirCodes) {
    for (int code = 32; code < 256; ++code) {
        if (code == 127) continue;
        EXPECT_EQ(platform::codeOfCharacter(platform::glyphOf(static_cast<std::uint8_t>(code))), code) << code;
    }
    EXPECT_EQ(platform::codeOfCharacter(U'\u00B6'), 20);  // pilcrow
    EXPECT_EQ(platform::codeOfCharacter(U'\u00A7'), 21);  // section sign
    EXPECT_EQ(platform::codeOfCharacter(U'\u263A'), -1);  // the picture of code 1 is no key
    EXPECT_EQ(platform::codeOfCharacter(U'\u2302'), -1);  // nor the house of 127
    EXPECT_EQ(platform::codeOfCharacter(U'\u20AC'), -1);  // the euro sign is not in the code page
    EXPECT_EQ(platform::codeOfCharacter(U'\u00E4'), 132);
    EXPECT_EQ(platform::codeOfCharacter(U'\u00DF'), 225);
}

}  // namespace
