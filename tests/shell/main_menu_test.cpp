// The main menu as drawn in both colour schemes, its choice and the refused keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using testing_support::ProgramRun;

// Checks the main menu's drawing in both colour schemes and its answer to accepted keys, refused
// keys and Esc. The tests skip the intro, queue their keys and let the script run out with the
// menu on the screen, so that the final screen can be read after run(). Where only the effect of
// certain keys counts, a doAt callback queued before them records the screen, the number of tones
// or the number of shows as a baseline. The table of item rows and texts serves both drawing
// tests.
struct MenuLine {
    int row;
    const char* text;
};

// The order of the entries matters: the drawing test derives an item's digit and background from
// its index. Index 5, for example, must show the digit 6 and have background 5 instead of 1.
const MenuLine MENU_TEXTS[] = {
    {6, " INPUT NEW VOCABLES and ADD to end of active FILE        "},
    {8, " SELECT VOCABLE by NUMBER: Show/MODIFY vocable           "},
    {10, " LEARNING VOCABLES with Automatic Level Control          "},
    {12, " SEARCH for certain vocables and LIST vocables found     "},
    {14, " Select vocables for OUTPUT to SCREEN, PRINTER or FILE   "},
    {17, " UTILITIES (Color, Sound, ASCII-CODES, CHANGE DATA FILE) "},
    {19, " QUIT <LINGOTRAXER> Professional Learning System ....... "},
};

TEST(MainMenu, IsDrawnWithEveryTextPositionAndColour) {
    ProgramRun program;
    program.skipIntro();
    program.run();

    EXPECT_EQ(program.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
    EXPECT_TRUE(program.coloured(3, 11, 58, 14, 4));
    // In the PC character set 220 and 223 are the lower and upper half blocks and 219 is the full
    // block. Together they form a border around the title: 60 columns from 10 to 69, with the 58
    // columns of text between the two full blocks.
    EXPECT_EQ(program.text(2, 10, 60), std::string(60, static_cast<char>(220)));
    EXPECT_EQ(program.text(4, 10, 60), std::string(60, static_cast<char>(223)));
    EXPECT_EQ(program.text(3, 10, 1), std::string(1, static_cast<char>(219)));
    EXPECT_EQ(program.text(3, 69, 1), std::string(1, static_cast<char>(219)));
    EXPECT_TRUE(program.coloured(2, 10, 60, 14, 0));
    for (int item = 0; item < 7; ++item) {
        const MenuLine& line = MENU_TEXTS[item];
        EXPECT_EQ(program.text(line.row, 10, 57), line.text) << "row " << line.row;
        EXPECT_TRUE(program.coloured(line.row, 10, 57, 15, item < 5 ? 1 : 5)) << "row " << line.row;
        // The digit stands apart from its text, which ends at column 66. Adding the index to '1'
        // works for single digits only, which is enough for seven items.
        EXPECT_EQ(program.text(line.row, 69, 1), std::string(1, static_cast<char>('1' + item)));
        EXPECT_TRUE(program.coloured(line.row, 69, 1, 15, 0));
    }
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
    EXPECT_TRUE(program.coloured(22, 30, 37, 15, 0));
    // Column 69 of the prompt's row is where the choice is typed; the cursor checks below expect
    // the cursor there.
    EXPECT_TRUE(program.coloured(22, 69, 1, 15, 0));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(1, 80).ch, 187);
    EXPECT_EQ(program.cell(24, 1).ch, 200);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_TRUE(program.coloured(24, 1, 80, 14, 0));
    const platform::Cursor& cursor = program.cursor();
    EXPECT_EQ(cursor.row, 22);
    EXPECT_EQ(cursor.column, 69);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.firstLine, 0);
    EXPECT_EQ(cursor.lastLine, 7);
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
    // Opening the default file creates it without writing a record. The check for its existence is
    // needed as well, because readFile() also returns an empty string for a missing file.
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT").size(), 0u);
}

}  // namespace

namespace {

TEST(MainMenu, BlackAndWhiteSchemeDrawsTitleAndItemsBrightWhiteOnBlack) {
    ProgramRun program;
    // The scheme must change before the menu is first drawn, so the callback runs ahead of the key
    // that ends the intro.
    program.host.doAt([] { ui::setColourScheme(0); }, 2.0);  // the switch of the utilities, during the intro
    program.skipIntro();
    program.run();
    EXPECT_EQ(program.text(3, 11, 58), "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
    EXPECT_TRUE(program.coloured(3, 11, 58, 15, 0));
    for (const MenuLine& line : MENU_TEXTS) EXPECT_TRUE(program.coloured(line.row, 10, 57, 15, 0)) << line.row;
    EXPECT_TRUE(program.coloured(1, 1, 80, 15, 0));  // bright + brown is white here
}

TEST(MainMenu, RefusedKeysOnlySoundAndLeaveTheScreenAsItWas) {
    ProgramRun program;
    std::vector<platform::Cell> before;
    std::size_t tonesBefore = 0;
    program.skipIntro();
    // Runs with the menu drawn and before the first refused key, so the intro's tones stay out of
    // the comparison.
    program.host.doAt([&] {
        before = program.snapshot();
        tonesBefore = program.host.tones().size();
    });
    // Besides wrong digits and letters the list holds the digits just outside the range, 0 and 8,
    // as well as special keys and an Esc that arrives as an ordinary key.
    const std::string refused[] = {"0", "8", "a", testing_support::ENTER, " ", testing_support::F1,
                                   testing_support::UP, testing_support::UNTRAPPED_ESC};
    for (const std::string& key : refused) program.host.typeKey(key);
    program.run();
    EXPECT_EQ(program.snapshot(), before);
    EXPECT_EQ(program.cursor().row, 22);
    EXPECT_EQ(program.cursor().column, 69);
    std::vector<double> expected;
    const std::vector<double> down = {1200, 1120, 1040, 960, 880, 800, 720, 640};
    const std::vector<double> warning = {1060, 940, 820, 700, 580, 460, 340, 220, 100};
    // One refusal plays the falling sweep, the warning and the falling sweep again: 8 + 9 + 8 = 25
    // tones, or 200 for the eight keys. The exact comparison also fails on an extra tone or a
    // wrong order.
    for (std::size_t key = 0; key < std::size(refused); ++key)
        for (const auto* sweep : {&down, &warning, &down}) expected.insert(expected.end(), sweep->begin(), sweep->end());
    std::vector<double> played;
    for (std::size_t i = tonesBefore; i < program.host.tones().size(); ++i)
        played.push_back(program.host.tones()[i].hertz);
    EXPECT_EQ(played, expected);
}

TEST(MainMenu, AcceptedKeyPlaysSoundUpAndTheMenuIsDrawnAgainAfterTheActivity) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    program.skipIntro();
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("68");  // the utilities menu, and straight back
    program.run();
    // Stops the test when nothing was played, because the next line would otherwise read past the
    // end of the tones.
    ASSERT_GT(program.host.tones().size(), tonesBefore);
    // 600 Hz is the first tone of the rising sweep, while a refusal would begin with 1200.
    EXPECT_EQ(program.host.tones()[tonesBefore].hertz, 600);
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
}

TEST(MainMenu, EscAtTheMenuRedrawsItAfterTheNextKeyWhichIsNotUsed) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    int showsBefore = 0;
    program.skipIntro();
    program.host.doAt([&] {
        tonesBefore = program.host.tones().size();
        showsBefore = program.host.showCount();
    });
    program.host.pressEscape();
    program.host.type("7");  // voided by the Esc: no quit
    program.run();
    // An accepted 7 would have played the rising sweep and a refused key the falling one, so an
    // unchanged count shows that the key was dropped before the menu judged it.
    EXPECT_EQ(program.host.tones().size(), tonesBefore);  // neither soundUp nor the refusal sweeps
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
    // The redrawn menu looks the same as the old one, so only the count of shows can prove the
    // redraw.
    EXPECT_GT(program.host.showCount(), showsBefore);  // drawn anew
}

}  // namespace
