// Writing rules of the text screen.
#include <gtest/gtest.h>

#include "platform/screen_model.h"

namespace {

using platform::ScreenModel;

TEST(ScreenModel, TextEndingInColumn80KeepsTheCursorOnItsRowUntilTheNextCharacter) {
    ScreenModel screen;
    // Ten characters from column 71 fill columns 71 to 80 exactly.
    screen.locate(5, 71);
    screen.write("0123456789");
    EXPECT_EQ(screen.cursor().row, 5);
    EXPECT_TRUE(screen.cursor().pendingWrap);
    screen.write("X");
    EXPECT_EQ(screen.cell(6, 1).ch, 'X');
    EXPECT_EQ(screen.cursor().row, 6);
    // The X took column 1 of the new row, so the cursor stands one further.
    EXPECT_EQ(screen.cursor().column, 2);
}

TEST(ScreenModel, LineEndAfterColumn80MovesOnlyOnce) {
    ScreenModel screen;
    screen.locate(1, 1);
    screen.write(std::string(80, 'a'));
    // The row is full and its wrap still pending. The line end must use up that wrap and go to row
    // 2; wrapping first and then ending the line would put the b's on row 3.
    screen.endLine();
    screen.write(std::string(80, 'b'));
    EXPECT_EQ(screen.rowText(1), std::string(80, 'a'));
    EXPECT_EQ(screen.rowText(2), std::string(80, 'b'));
    EXPECT_EQ(screen.rowText(3), std::string(80, ' '));
}

TEST(ScreenModel, Row24Column80NeverScrollsButALineEndThereDoes) {
    ScreenModel screen;
    screen.locate(1, 1);
    screen.write("top");
    screen.locate(24, 80);
    screen.write("Z");
    EXPECT_EQ(screen.cell(24, 80).ch, 'Z');
    EXPECT_EQ(screen.rowText(1).substr(0, 3), "top");
    // Everything moves up one row: the Z goes from row 24 to 23, "top" leaves the screen and the
    // blank row 2 becomes row 1.
    screen.endLine();
    EXPECT_EQ(screen.rowText(1).substr(0, 3), std::string(3, ' '));
    EXPECT_EQ(screen.cell(23, 80).ch, 'Z');
    EXPECT_EQ(screen.cursor().row, 24);
    EXPECT_EQ(screen.cursor().column, 1);
}

TEST(ScreenModel, ScrollingLeavesRow25Alone) {
    ScreenModel screen;
    screen.locate(25, 1);
    screen.write("status");
    screen.locate(24, 1);
    // A line end on row 24 scrolls, and row 25 must not be drawn into it.
    screen.endLine();
    EXPECT_EQ(screen.rowText(25).substr(0, 6), "status");
}

TEST(ScreenModel, ClearTakesTheCurrentBackgroundOnAll25Rows) {
    ScreenModel screen;
    screen.setColours(14, 1);
    screen.locate(10, 10);
    screen.clear();
    // Row 25 is checked as well because clearing covers it, unlike scrolling.
    for (int row : {1, 24, 25}) {
        EXPECT_EQ(screen.cell(row, 40).background(), 1);
        EXPECT_EQ(screen.cell(row, 40).ch, ' ');
    }
    EXPECT_EQ(screen.cursor().row, 1);
    EXPECT_EQ(screen.cursor().column, 1);
}

TEST(ScreenModel, ForegroundAbove15Blinks) {
    ScreenModel screen;
    // 28 is 16 for blinking plus colour 12.
    screen.setColours(16 + 12, 4);
    screen.write("!");
    const platform::Cell& cell = screen.cell(1, 1);
    EXPECT_TRUE(cell.blinking());
    EXPECT_EQ(cell.foreground(), 12);
    EXPECT_EQ(cell.background(), 4);
}

}  // namespace
