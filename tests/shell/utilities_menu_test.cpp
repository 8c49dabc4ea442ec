// The utilities menu through main menu item 6: the screen in both schemes, the
// captions that follow the switches, the active file's name, refused keys and the
// sounds of leaving and returning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using testing_support::ENTER;
using testing_support::ProgramRun;

// Opens the utilities menu through item 6 of the main menu and checks its drawing, its switches
// and the sounds around its choices. The helpers queue the keys that lead there, recognise the
// screen by its prompt and collect the tones played since a recorded point. As the script plays
// only inside run(), a state that later keys change is read in a doAt callback queued between
// them, while the last state is read after run(). The expected sweeps are kept as lists of
// frequencies, so a test can tell by the tones whether a key was accepted, refused or dropped.
const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";
// Exactly 64 characters, the width of the field at column 4 that showsUtilities() compares.
const std::string PROMPT = "                                     Input number ( 1 - 8 )  :  ";
const std::vector<double> SOUND_UP = {600, 680, 760, 840, 920, 1000};
// Falls from 1200 in steps of 80 to 640, eight tones. The warning below falls from 1060 in steps
// of 120 to 100, nine tones. The different first tones tell the sweeps apart.
const std::vector<double> SOUND_DOWN = {1200, 1120, 1040, 960, 880, 800, 720, 640};
const std::vector<double> WARNING = {1060, 940, 820, 700, 580, 460, 340, 220, 100};

struct MenuLine {
    int row;
    int column;
    std::string text;
};

// Holds only the items whose text depends on neither a switch nor the active file, so both scheme
// tests can share it. The items in rows 13 to 20 are checked one by one.
const MenuLine FIXED_ITEMS[] = {
    {5, 4, " DELETE certain Vocables or COPY Vocables to NEW FILE ......... "},
    {7, 4, " Select vocables  for LISTING with all fields and OUTPUT ...... "},
    {9, 4, " SORT Vocabulary with Option to WRITE NEW SORT ORDER to FILE .. "},
    {11, 4, " PRINT ASCII-CODES to Screen or Printer ....................... "},
};

// Fills the text with blanks up to the width, and would cut a longer one. Comparing the full field
// proves that nothing of a longer caption remains behind a shorter one: "Turn SOUND OFF" has 14
// characters, so 49 blanks must follow in a field of 63.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Returns the frequencies from index first to the end. Callers pass the number of tones recorded
// earlier, which is the index of the next tone to be played; if nothing followed, the result is
// empty.
std::vector<double> hertzFrom(const ProgramRun& program, std::size_t first) {
    std::vector<double> played;
    for (std::size_t i = first; i < program.host.tones().size(); ++i) played.push_back(program.host.tones()[i].hertz);
    return played;
}

// Strings the sweeps together in the order given. It takes pointers so that the lists are not
// copied into the initializer; they must not be null.
std::vector<double> joined(std::initializer_list<const std::vector<double>*> sweeps) {
    std::vector<double> all;
    for (const auto* sweep : sweeps) all.insert(all.end(), sweep->begin(), sweep->end());
    return all;
}

// Only queues the keys. The menu appears once run() plays them, so callers can add more keys and
// callbacks behind these.
void openUtilities(ProgramRun& program) {
    program.skipIntro();
    program.host.type("6");
}

// The main menu has its own prompt in the same row, so row 22 is enough to tell the two screens
// apart.
bool showsUtilities(const ProgramRun& program) { return program.text(22, 4, 64) == PROMPT; }

TEST(UtilitiesMenu, IsDrawnWithEveryTextPositionAndColourInTheColourScheme) {
    ProgramRun program;
    openUtilities(program);
    program.run();

    // Index 1 of the row is column 2, so the 36 blanks put the title at column 2 + 36 = 38; 36 + 9
    // + 33 gives the 78 columns between the frame's sides.
    EXPECT_EQ(program.row(2).substr(1, 78), std::string(36, ' ') + "UTILITIES" + std::string(33, ' '));
    EXPECT_EQ(program.text(2, 38, 9), "UTILITIES");
    EXPECT_TRUE(program.coloured(2, 2, 78, 15, 0));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_EQ(program.cell(24, 80).ch, 188);
    EXPECT_EQ(program.cell(2, 1).ch, 186);  // the frame's side over the title's ends
    // Row 3 is a double line joined to both sides of the frame, which sets the title off from the
    // items.
    EXPECT_EQ(program.cell(3, 1).ch, 204);
    EXPECT_EQ(program.cell(3, 40).ch, 205);
    EXPECT_EQ(program.cell(3, 80).ch, 185);
    EXPECT_TRUE(program.coloured(1, 1, 80, 10, 3));
    EXPECT_TRUE(program.coloured(3, 1, 80, 10, 3));
    EXPECT_TRUE(program.coloured(24, 1, 80, 10, 3));
    for (const MenuLine& item : FIXED_ITEMS) {
        EXPECT_EQ(program.text(item.row, item.column, 64), item.text) << item.row;
        EXPECT_TRUE(program.coloured(item.row, item.column, 64, 1, 7)) << item.row;
    }
    // The two switch captions name what the key will do, not the present state: in the colour
    // scheme with sound on they offer black and white and sound off.
    EXPECT_EQ(program.text(13, 5, 63), padded("Switch to BLACK and WHITE screen", 63));
    EXPECT_EQ(program.text(15, 5, 63), padded("Turn SOUND OFF", 63));
    EXPECT_TRUE(program.coloured(13, 5, 63, 7, 1));
    EXPECT_TRUE(program.coloured(15, 5, 63, 7, 1));
    EXPECT_EQ(program.text(17, 5, 42), "CHANGE Vocabulary DATA FILE               ");
    EXPECT_EQ(program.text(18, 5, 41), "   Active Data File now is  <VOCABLE.DAT>");
    EXPECT_TRUE(program.coloured(18, 5, 29, 7, 1));
    // The file name stands out in reversed colours. The 29 columns before it end with the opening
    // bracket at column 33, its 11 characters fill columns 34 to 44, and the closing bracket
    // follows at 45.
    EXPECT_TRUE(program.coloured(18, 34, 11, 1, 7));
    EXPECT_TRUE(program.coloured(18, 45, 1, 7, 1));
    EXPECT_EQ(program.text(20, 4, 64), " RETURN to MAIN-MENU of <LINGOTRAXER> Learning System ......... ");
    EXPECT_TRUE(program.coloured(20, 4, 64, 7, 1));
    // Rows of the digits in item order. Item 7 takes two rows, 17 and 18, with its digit beside
    // the first, so item 8 follows at 20.
    const int digitRows[] = {5, 7, 9, 11, 13, 15, 17, 20};
    for (int item = 1; item <= 8; ++item) {
        EXPECT_EQ(program.text(digitRows[item - 1], 72, 1), std::to_string(item));
        EXPECT_TRUE(program.coloured(digitRows[item - 1], 72, 1, 15, 0));
    }
    EXPECT_EQ(program.text(22, 4, 64), PROMPT);
    EXPECT_TRUE(program.coloured(22, 4, 64, 15, 0));
    // The expected foreground is read from the screen itself, so the check fixes the background at
    // 1 and asks only that the foreground be the same across the row.
    EXPECT_TRUE(program.coloured(10, 2, 78, program.cell(10, 2).foreground(), 1));  // base background
    EXPECT_EQ(program.row(25), std::string(80, ' '));
    EXPECT_EQ(program.cell(25, 1).background(), 1);
    EXPECT_EQ(program.cursor().row, 22);
    EXPECT_EQ(program.cursor().column, 72);
    EXPECT_TRUE(program.cursor().visible);
    EXPECT_EQ(program.cursor().firstLine, 0);
    EXPECT_EQ(program.cursor().lastLine, 7);
}

TEST(UtilitiesMenu, ColourSwitchRedrawsTheWholeMenuInBlackAndWhite) {
    ProgramRun program;
    openUtilities(program);
    program.host.type("5");
    program.host.type(" ");  // the switch's key
    program.run();

    // Without the menu on the screen the checks below would only give misleading failures, so the
    // test stops here.
    ASSERT_TRUE(showsUtilities(program));
    EXPECT_EQ(program.text(13, 5, 63), padded("Switch to COLOR screen", 63));
    // Row 10 lies between two items and row 25 below the frame. Both must change as well, which
    // shows that the whole screen was redrawn and not just the caption.
    EXPECT_EQ(program.cell(10, 2).background(), 0);
    EXPECT_EQ(program.cell(25, 1).background(), 0);
    for (const MenuLine& item : FIXED_ITEMS) EXPECT_TRUE(program.coloured(item.row, item.column, 64, 0, 7));
    EXPECT_TRUE(program.coloured(1, 1, 80, 8, 0));
    EXPECT_TRUE(program.coloured(3, 1, 80, 8, 0));
    EXPECT_TRUE(program.coloured(2, 2, 78, 15, 0));
    EXPECT_TRUE(program.coloured(13, 5, 63, 7, 0));
    EXPECT_TRUE(program.coloured(18, 34, 11, 0, 7));
    EXPECT_TRUE(program.coloured(22, 4, 64, 15, 0));
}

TEST(UtilitiesMenu, SoundSwitchChangesTheCaptionBothWays) {
    ProgramRun program;
    openUtilities(program);
    // The 6 chooses the sound switch and the blank is the key it waits for before the menu
    // returns.
    program.host.type("6 ");
    // The second switch restores the first caption, so the change can only be seen between the
    // two.
    program.host.doAt([&] { EXPECT_EQ(program.text(15, 5, 63), padded("Turn SOUND ON", 63)); });
    program.host.type("6 ");
    program.run();
    ASSERT_TRUE(showsUtilities(program));
    EXPECT_EQ(program.text(15, 5, 63), padded("Turn SOUND OFF", 63));
}

TEST(UtilitiesMenu, ShowsTheActiveFileNameInUpperCase) {
    ProgramRun program;
    program.skipIntro();
    // Sets the name directly, without changing the file through the menu, since only its display
    // is tested.
    program.host.doAt([] { data::dataFileName = "c:\\Lists\\Words.dat"; });
    program.host.type("6");
    program.run();
    // The 29 columns up to the bracket, the 18 characters of the name and the closing bracket make
    // up the 48.
    EXPECT_EQ(program.text(18, 5, 48), "   Active Data File now is  <C:\\LISTS\\WORDS.DAT>");
}

TEST(UtilitiesMenu, RefusedKeysSoundAndChangeNothing) {
    ProgramRun program;
    std::vector<platform::Cell> before;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    program.host.doAt([&] {
        before = program.snapshot();
        tonesBefore = program.host.tones().size();
    });
    const std::string refused[] = {"0", "9", "a", ENTER, testing_support::F1};
    for (const std::string& key : refused) program.host.typeKey(key);
    program.run();
    EXPECT_EQ(program.snapshot(), before);
    std::vector<double> expected;
    for (std::size_t key = 0; key < std::size(refused); ++key) {
        // A refusal here is one falling sweep and the warning, 8 + 9 = 17 tones, without the
        // second falling sweep of the main menu. The five keys therefore give 85.
        const std::vector<double> refusal = joined({&SOUND_DOWN, &WARNING});
        expected.insert(expected.end(), refusal.begin(), refusal.end());
    }
    EXPECT_EQ(hertzFrom(program, tonesBefore), expected);
}

TEST(UtilitiesMenu, KeyDuringTheWarningEndsItAndIsLost) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("9");
    // An 8 that was kept would return to the main menu, so the utilities still being shown proves
    // that it was lost.
    program.host.typeKey("8", 0.05);  // during the refusal's sweeps
    program.run();
    EXPECT_TRUE(showsUtilities(program));
    const std::vector<double> played = hertzFrom(program, tonesBefore);
    ASSERT_GT(played.size(), SOUND_DOWN.size());
    // More than 8 tones but fewer than 17 places the break inside the warning, after the complete
    // falling sweep.
    EXPECT_LT(played.size(), SOUND_DOWN.size() + WARNING.size());
}

TEST(UtilitiesMenu, EscLeavesForTheMainMenuAndTheVoidedKeyChoosesNothing) {
    ProgramRun program;
    openUtilities(program);
    program.host.pressEscape();
    // Were this key accepted, it would switch the colour scheme, which the check of colourMode
    // below would reveal.
    program.host.type("5");
    program.run();
    EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT);
    EXPECT_EQ(ui::colourMode, 1);  // the key after Esc did not reach the switch
}

TEST(UtilitiesMenu, ReturnPlaysSoundDownAndAnItemSoundUpBeforeTheRedraw) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    program.host.type("4Q");  // the code table, left at its start screen
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type(" ");  // its last key: the item returns
    // Reads the tones after the item has returned but before the 8 is played, then moves the
    // baseline so that the second comparison starts with the sounds of leaving.
    program.host.doAt([&] {
        EXPECT_TRUE(showsUtilities(program));
        EXPECT_EQ(hertzFrom(program, tonesBefore), SOUND_UP);
        tonesBefore = program.host.tones().size();
    });
    program.host.type("8");
    program.run();
    EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT);
    const std::vector<double> played = hertzFrom(program, tonesBefore);
    // Makes sure that eight tones exist before the next line copies them. Only these are compared,
    // so tones played after the sweep do not matter.
    ASSERT_GE(played.size(), SOUND_DOWN.size());
    EXPECT_EQ(std::vector<double>(played.begin(), played.begin() + 8), SOUND_DOWN);
}

}  // namespace
