// The sound and colour switches through the utilities menu: their messages and
// colours, the sounds they make or withhold, and the colour scheme changed and
// restored entry by entry.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "ui/screen_kit.h"

namespace {

using testing_support::ProgramRun;

// This text and MENU_PROMPT are both 64 characters wide and are read from the same field, row 22
// from column 4, so one comparison there tells whether the program waits for a key or is back in
// the menu.
const std::string HIT_ANY_KEY = "                               Hit any key !                    ";
const std::string MENU_PROMPT = "                                     Input number ( 1 - 8 )  :  ";
// The three sweeps differ in start, direction and step: this one climbs from 600 to 1000 by 80,
// SOUND_DOWN falls from 1200 to 640 by 80, and ATTENTION climbs from 40 to 1120 by 120. A list of
// tones therefore shows which sweeps played and in what order.
const std::vector<double> SOUND_UP = {600, 680, 760, 840, 920, 1000};
const std::vector<double> SOUND_DOWN = {1200, 1120, 1040, 960, 880, 800, 720, 640};
const std::vector<double> ATTENTION = {40, 160, 280, 400, 520, 640, 760, 880, 1000, 1120};

// Takes an index into the host's tone list, which the tests note as tones().size() at a chosen
// moment, so that earlier sounds stay out of the comparison. If nothing has sounded since, the
// result is empty.
std::vector<double> hertzFrom(const ProgramRun& program, std::size_t first) {
    std::vector<double> played;
    for (std::size_t i = first; i < program.host.tones().size(); ++i) played.push_back(program.host.tones()[i].hertz);
    return played;
}

// Takes pointers because an initializer_list cannot hold references. A sweep that plays twice is
// simply listed twice.
std::vector<double> joined(std::initializer_list<const std::vector<double>*> sweeps) {
    std::vector<double> all;
    for (const auto* sweep : sweeps) all.insert(all.end(), sweep->begin(), sweep->end());
    return all;
}

// white, black, blue, green, cyan, red, magenta, brown, bright, brightWhite, blink
std::array<int, 11> scheme() {
    // Reads the ui variables at the moment of the call, so calls before and after a switch can be
    // compared with the two tables below, which keep this order.
    return {ui::white, ui::black,   ui::blue,   ui::green,       ui::cyan, ui::red,
            ui::magenta, ui::brown, ui::bright, ui::brightWhite, ui::blink};
}
constexpr std::array<int, 11> COLOUR_SCHEME = {7, 0, 1, 2, 3, 4, 5, 6, 8, 15, 16};
// Blue, green and cyan fall to 0 while red, magenta and brown rise to 7; the other six entries are
// the same in both schemes.
constexpr std::array<int, 11> BLACK_AND_WHITE = {7, 0, 0, 0, 0, 7, 7, 7, 8, 15, 16};

// Queues the keys that lead to the utilities menu; nothing is played until run(), so a test can go
// on adding keys and checks in order.
void openUtilities(ProgramRun& program) {
    program.skipIntro();
    program.host.type("6");
}

TEST(SoundSwitch, TurningOffIsSilentAndSaysSo) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    // The count is taken once the utilities menu is open, which leaves the sounds made on the way
    // there out of the final comparison.
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("6");
    // These checks must run inside the script, since the space queued after them ends the wait and
    // puts the menu prompt back on row 22.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(16, 5, 25), "SOUND has been turned OFF");
        EXPECT_TRUE(program.coloured(16, 5, 25, 11, 4));
        EXPECT_EQ(program.text(22, 4, 64), HIT_ANY_KEY);
        EXPECT_TRUE(program.coloured(22, 4, 64, 11, 4));
        EXPECT_EQ(program.cursor().row, 22);
        EXPECT_EQ(program.cursor().column, 72);
        EXPECT_TRUE(program.cursor().visible);
        EXPECT_EQ(program.cursor().firstLine, 0);
        EXPECT_EQ(program.cursor().lastLine, 7);
        EXPECT_EQ(ui::soundOn, 0);
    });
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
    // The range also covers the end of the wait and the return to the menu, which both play
    // SOUND_UP when the sound is on.
    EXPECT_EQ(hertzFrom(program, tonesBefore), std::vector<double>{});
}

TEST(SoundSwitch, TurningOnPlaysTheEffectsThatAreNowOn) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    // The 6 turns the sound off and the blank ends that wait, so the next 6 is the one that turns
    // it on.
    program.host.type("6 ");
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("6");
    // The delay of 5.0 given at the end of this call lets the sweeps play out before the check and
    // the blank after it. A key that came during the attention sweep would cut it short and be
    // used up there.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(16, 5, 24), "SOUND has been turned ON");
        EXPECT_TRUE(program.coloured(16, 5, 24, 11, 4));
        EXPECT_EQ(ui::soundOn, 1);
    }, 5.0);
    program.host.type(" ");
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
    // The sample, then soundUp after the wait's key, then the menu's soundUp.
    EXPECT_EQ(hertzFrom(program, tonesBefore), joined({&SOUND_UP, &ATTENTION, &SOUND_DOWN, &SOUND_UP, &SOUND_UP}));
}

TEST(SoundSwitch, KeyDuringTheAttentionSweepEndsItAndDoesNotEndTheWait) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    program.host.type("6 ");
    program.host.doAt([&] { tonesBefore = program.host.tones().size(); });
    program.host.type("6");
    // The key comes 0.1 after the 6, and no other key follows it, so the run ends wherever the
    // program then waits.
    program.host.typeKey("x", 0.1);  // while the attention sweep plays
    program.run();
    EXPECT_EQ(program.text(22, 4, 64), HIT_ANY_KEY);  // still waiting for a key
    const std::vector<double> played = hertzFrom(program, tonesBefore);
    // At least 15 tones must be there, which means that the attention sweep had begun. The
    // assertion also keeps the subtraction of 8 on the next line inside the vector.
    ASSERT_GT(played.size(), SOUND_UP.size() + SOUND_DOWN.size());
    const std::vector<double> tail(played.end() - 8, played.end());
    EXPECT_EQ(tail, SOUND_DOWN);
    // The full sequence would be 6 + 10 + 8 = 24 tones; fewer than that shows that the key cut the
    // attention sweep, while SOUND_DOWN still played to its end.
    EXPECT_LT(played.size(), SOUND_UP.size() + ATTENTION.size() + SOUND_DOWN.size());
}

TEST(SoundSwitch, MessageIsBlackOnWhiteInTheBlackAndWhiteScheme) {
    ProgramRun program;
    openUtilities(program);
    // 5 changes the scheme, the blank ends its wait, and 6 turns the sound off in the new scheme.
    program.host.type("5 6");
    program.run();
    EXPECT_EQ(program.text(16, 5, 25), "SOUND has been turned OFF");
    EXPECT_TRUE(program.coloured(16, 5, 25, 0, 7));
    EXPECT_TRUE(program.coloured(22, 4, 64, 0, 7));
}

TEST(ColourSwitch, ToBlackAndWhiteAndBackRestoresEveryEntry) {
    ProgramRun program;
    std::size_t tonesBefore = 0;
    openUtilities(program);
    program.host.doAt([&] {
        EXPECT_EQ(scheme(), COLOUR_SCHEME);
        tonesBefore = program.host.tones().size();
    });
    program.host.type("5");
    program.host.doAt([&] {
        // The expected text is padded to 63 characters, so leftovers of a longer text in the field
        // would fail the test too.
        EXPECT_EQ(program.text(14, 5, 63), "Switched to BLACK and WHITE !                                  ");
        EXPECT_TRUE(program.coloured(14, 5, 63, 7, 0));
        EXPECT_EQ(program.text(22, 4, 64), HIT_ANY_KEY);
        EXPECT_TRUE(program.coloured(22, 4, 64, 7, 0));
        EXPECT_EQ(program.cursor().row, 22);
        EXPECT_EQ(program.cursor().column, 72);
        EXPECT_TRUE(program.cursor().visible);
        EXPECT_EQ(scheme(), BLACK_AND_WHITE);
        EXPECT_EQ(ui::colourMode, 0);
        EXPECT_EQ(hertzFrom(program, tonesBefore), SOUND_UP);
        // The mark moves forward here, so that the next check counts just the tones made after
        // this one.
        tonesBefore = program.host.tones().size();
    });
    program.host.type(" ");
    program.host.doAt([&] {
        EXPECT_EQ(program.text(22, 4, 64), MENU_PROMPT);
        EXPECT_EQ(hertzFrom(program, tonesBefore), joined({&SOUND_UP, &SOUND_UP}));  // the wait's, the menu's
    });
    program.host.type("5");
    program.host.doAt([&] {
        EXPECT_EQ(program.text(14, 5, 63), "Switched to COLOR !                                            ");
        // The message is now 14 on 0, where the switch to black and white showed 7 on 0, so the
        // new colours already apply to the message that announces them.
        EXPECT_TRUE(program.coloured(14, 5, 63, 14, 0));
        EXPECT_TRUE(program.coloured(22, 4, 64, 14, 0));
        EXPECT_EQ(ui::colourMode, 1);
    });
    program.host.type(" ");
    program.run();
    // Compared with the same table as before the first switch, so an entry that one switch changes
    // and the other forgets would show up here.
    EXPECT_EQ(scheme(), COLOUR_SCHEME);
    EXPECT_EQ(ui::colourMode, 1);
    EXPECT_TRUE(program.coloured(5, 4, 64, 1, 7));  // the menu drawn in colour again
    // In the black and white scheme blue is 0, so a background of 1 needs the restored entry.
    EXPECT_EQ(program.cell(10, 2).background(), 1);
}

}  // namespace
