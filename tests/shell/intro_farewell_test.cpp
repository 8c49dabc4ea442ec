// The intro's passes, its blinking prompt and Esc, and the quit with its farewell.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_run.h"

namespace {

using testing_support::ProgramRun;

// Runs the program in-process with scripted keys and checks the texts, colours and tones of its
// first and last screens. A test first queues keys, Esc presses and callbacks on program.host,
// because nothing happens before program.run() plays them. When the script runs out before the
// program quits, run() stops there and the screen stays as last drawn, which is what the checks
// after it read. A screen that is replaced later in the same run must be checked inside a doAt
// callback.
constexpr char SHADE = static_cast<char>(177);

// Counts the tones of exactly 30000 Hz, too high to be heard. The tests use the count to tell how
// far the intro got, since its passes and prompt play a known number of them.
int silentTones(const ProgramRun& program) {
    return static_cast<int>(std::count_if(program.host.tones().begin(), program.host.tones().end(),
                                          [](const auto& tone) { return tone.hertz == 30000; }));
}

TEST(Intro, ShowsItsTextsAndColoursAndBlinksUntilAKey) {
    ProgramRun program;
    program.run();  // no key: the prompt blinks until the script gives up
    // Column 2 with length 78 covers columns 2 to 79, so the frame in columns 1 and 80 stays out
    // of the comparison.
    EXPECT_EQ(program.text(20, 2, 78),
              "           The unique highly effective way to learn your vocabulary !         ");
    EXPECT_TRUE(program.coloured(20, 2, 78, 11, 4));
    EXPECT_EQ(program.text(21, 2, 78),
              " Keeping track of your learning and automatically adjusting for best results! ");
    EXPECT_TRUE(program.coloured(21, 2, 78, 10, 0));  // the last pass's colour
    EXPECT_EQ(program.text(23, 20, 48), "          any key continous ....                ");
    // Only the first ten columns of the prompt, 20 to 29, keep a fixed colour. Columns 30 to 51
    // blink, and the script may end in either phase, so the next check accepts both colours.
    EXPECT_TRUE(program.coloured(23, 20, 10, 9, 0));
    // The prompt's middle blinks between bright blue and yellow.
    EXPECT_TRUE(program.coloured(23, 30, 22, 14, 0) || program.coloured(23, 30, 22, 9, 0));
    EXPECT_EQ(program.text(18, 2, 78), std::string(78, SHADE));
    EXPECT_TRUE(program.coloured(18, 2, 78, 1, 7));
    EXPECT_EQ(program.cell(1, 1).ch, 201);
    EXPECT_TRUE(program.coloured(1, 1, 80, 12, 0));
    EXPECT_FALSE(program.cursor().visible);
    EXPECT_FALSE(program.directory.exists("VOCABLE.DAT"));  // opened only after the intro
}

TEST(Intro, PlacesTheTitleByTheRoundedRandomNumbers) {
    ProgramRun program;
    // Five passes of ten placements use 50 sets of four numbers. With the same set for each
    // placement the title always lands on the same cells, so its position can be checked after the
    // run.
    for (int placement = 0; placement < 50; ++placement)
        program.host.scriptRandom({1.0 / 7.0, 0.5, 0.5, 0.5});  // background 1 becomes 0; 11.5 -> 12
    program.run();
    EXPECT_EQ(program.text(10, 34, 13), "<LINGOTRAXER>");
    EXPECT_TRUE(program.coloured(10, 34, 13, 12, 0));
    // The shade just left of the title proves that it starts at column 34 and not one column
    // earlier.
    EXPECT_EQ(program.text(10, 33, 1), std::string(1, SHADE));
}

TEST(Intro, RunsAllFivePassesAndAKeyTypedMeanwhileEndsThePromptAtItsFirstCheck) {
    ProgramRun program;
    // The key arrives while the passes are still running. It must not cut them short, but wait
    // until the prompt looks for a key.
    program.host.typeKey("x", 1.0);
    program.run();
    // Five passes of ten placements and a pause, then one turn of the prompt.
    EXPECT_EQ(silentTones(program), 5 * 11 + 2);
    // The main menu's prompt shows that the intro is over and the program went on.
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
}

TEST(Intro, EscEndsTheIntroAndOpensTheDefaultFile) {
    ProgramRun program;
    program.host.pressEscape(2.0);
    program.run();
    // Five full passes give 5 * 11 = 55 silent tones, so a smaller count proves that Esc broke off
    // the passes themselves and not just the prompt.
    EXPECT_LT(silentTones(program), 5 * 11);
    EXPECT_EQ(program.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
}

TEST(Farewell, QuitShowsTheFarewellScreenAndEndsOnAKey) {
    ProgramRun program;
    program.skipIntro();
    program.host.type("7");
    // The farewell can only be seen here, between the 7 that chooses the quit and the k that ends
    // it; by the end of the run the screen has been cleared.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(3, 35, 13), "<LINGOTRAXER>");
        EXPECT_TRUE(program.coloured(3, 35, 13, 15, 4));
        // The frame, drawn last, takes column 1 of every row.
        const std::string titleLine = "              The Professional Learning System for VOCABULARIES";
        // The title line is laid out from column 1, where the frame later covers its first blank.
        // The comparison therefore starts at column 2 and drops the first character of the
        // expected text.
        EXPECT_EQ(program.text(5, 2, static_cast<int>(titleLine.size()) - 1), titleLine.substr(1));
        EXPECT_TRUE(program.coloured(5, 15, 10, 14, 0));
        EXPECT_EQ(program.text(8, 17, 47), "The file <VOCABLE.DAT> has been saved to disk !");
        EXPECT_EQ(program.text(8, 2, 15), std::string(15, ' '));
        EXPECT_TRUE(program.coloured(8, 17, 9, 11, 0));
        // The message is coloured in three parts: 9 columns from 17, the 13 of <VOCABLE.DAT> from
        // 26 and 25 from 39, together the 47 columns checked above.
        EXPECT_TRUE(program.coloured(8, 26, 13, 0, 7));
        EXPECT_TRUE(program.coloured(8, 39, 25, 11, 0));
        const std::string wishLine = "          The author wishes you great success ....";
        const std::string boostLine = "              .... and this software is able to boost your learning !";
        EXPECT_EQ(program.text(10, 2, static_cast<int>(wishLine.size()) - 1), wishLine.substr(1));
        EXPECT_EQ(program.text(11, 2, static_cast<int>(boostLine.size()) - 1), boostLine.substr(1));
        EXPECT_EQ(program.text(13, 33, 13), "Version 4.5 E");
        EXPECT_TRUE(program.coloured(13, 33, 13, 10, 0));
        EXPECT_EQ(program.cell(24, 80).ch, 188);
        EXPECT_TRUE(program.coloured(24, 1, 80, 12, 0));
    });
    program.host.type("k");
    // True means that the program returned by itself; a script that ran out first would give
    // false.
    EXPECT_TRUE(program.run());
    EXPECT_EQ(program.row(12), std::string(80, ' '));
    EXPECT_TRUE(program.coloured(1, 1, 80, 7, 1));
    EXPECT_TRUE(program.coloured(25, 1, 80, 7, 1));
}

TEST(Farewell, EscAtTheFarewellGoesBackToTheMenuWithTheDataFileOpen) {
    ProgramRun program;
    program.skipIntro();
    program.host.type("7");
    program.host.pressEscape();
    // This k is the key voided by the Esc and leads back to the menu. The second 7 and k then make
    // the real quit.
    program.host.type("k");
    program.host.type("7");
    program.host.type("k");
    EXPECT_TRUE(program.run());
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
}

}  // namespace
