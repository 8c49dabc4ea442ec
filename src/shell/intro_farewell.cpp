// The intro screen with its five animated passes and blinking prompt, paced by
// silent tones, and the farewell screen.
#include "shell/intro_farewell.h"

#include <cmath>
#include <string>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "shell/shell.h"
#include "ui/screen_kit.h"

namespace shell {

namespace {

// Paints the screens at both ends of a run, working straight on the console with only the data
// file name and the error count as input. The intro lays down a shaded field once, and its passes
// scatter titles over it without clearing, so the picture fills up from pass to pass. Each pass
// also rewrites the lines below the field, and a key ends the prompt that follows. The farewell
// screen writes its texts first and its frame last, then holds until a key.
constexpr double SILENT_HERTZ = 30000;  // above hearing: the tone only paces
constexpr char SHADE = static_cast<char>(177);

// Scales first, then shifts, then rounds: a fraction of 0.5 with scale 14 and offset 3 gives 10.
long roundedRandom(double scale, double offset) {
    return platform::roundToNearest(platform::randomFraction() * scale + offset);
}

// One "<LINGOTRAXER>" at a random place in random colours.
void placeTitle() {
    platform::randomize(platform::secondsSinceMidnight());
    long background = std::labs(roundedRandom(7, 0));
    // Background 1 is turned into 0. The foreground draw starts at 8 and the background draw ends
    // at 7, so the two cannot match for fractions from 0 to 1.
    if (background == 1) background = 0;
    const long foreground = std::labs(roundedRandom(7, 8));
    // Fractions from 0 to 1 give rows 3 to 17 and columns 3 to 65. The title has 13 characters, so
    // it ends at column 77 at the latest and stays inside the frame.
    const long row = std::labs(roundedRandom(14, 3));
    const long column = roundedRandom(62, 3);
    platform::setColours(static_cast<int>(foreground), static_cast<int>(background));
    ui::writeAt(static_cast<int>(row), static_cast<int>(column), "<LINGOTRAXER>");
    platform::endLine();
    platform::tone(SILENT_HERTZ, 1);
}

void introPass(int pass) {
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::drawFrame(1, 80, 1, 24);
    platform::setColours(ui::bright + ui::cyan, ui::red);
    platform::locate(20, 2);
    platform::showCursor(false);
    platform::writeText("           The unique highly effective way to learn your vocabulary !         ");
    for (int placement = 1; placement <= 10; ++placement) placeTitle();
    platform::setColours(ui::white, ui::black);
    for (int row = 21; row <= 23; ++row) ui::writeAt(row, 2, std::string(78, ' '));
    // The slogan's colour counts down from 14 with the pass, except that pass 4 takes 9 instead of
    // 11: 14, 13, 12, 9, 10.
    if (pass == 4)
        platform::setColours(9, 0);
    else
        platform::setColours(15 - pass, ui::black);
    platform::locate(21, 2);
    platform::showCursor(false);
    platform::writeText(" Keeping track of your learning and automatically adjusting for best results! ");
    platform::setColours(ui::white, ui::black);
    ui::writeAt(23, 32, "Version 4.5 E");
    platform::tone(SILENT_HERTZ, 10);
}

// The prompt blinks between two colours until a key is waiting; that key is taken.
void blinkUntilKey() {
    // The ten leading blanks of the first text put its words at column 30, exactly where the
    // second text repaints them. Keys are polled once per round, after both colours, so a key
    // pressed early waits for the round to finish.
    for (;;) {
        platform::setColours(ui::bright + ui::blue, ui::black);
        platform::tone(SILENT_HERTZ, 10);
        platform::locate(23, 20);
        platform::showCursor(false);
        platform::writeText("          any key continous ....                ");
        platform::setColours(ui::bright + ui::brown, ui::black);
        platform::tone(SILENT_HERTZ, 10);
        ui::writeAt(23, 30, "any key continous ....");
        if (!platform::pollKey().empty()) return;
    }
}

void writeSavedLine() {
    const int length = static_cast<int>(data::dataFileName.size());
    // Centres the line: the fixed words and both angle brackets take 36 characters. An
    // 11-character name gives 40 - 47 / 2 = 17; names of 44 characters or more would start left of
    // the screen and are held at column 1.
    int column = 40 - (length + 36) / 2;
    if (column < 1) column = 1;
    platform::setColours(ui::bright + ui::cyan, ui::black);
    ui::writeAt(8, column, "The file ");
    platform::setColours(ui::black, ui::white);
    platform::writeText("<" + data::dataFileName + ">");
    platform::setColours(ui::bright + ui::cyan, ui::black);
    platform::writeText(" has been saved to disk !");
    platform::endLine();
}

}  // namespace

void introScreen() {
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    platform::setColours(ui::blue, ui::white);
    for (int row = 2; row <= 18; ++row) ui::writeAt(row, 2, std::string(78, SHADE));
    for (int pass = 1; pass <= 5; ++pass) introPass(pass);
    ui::soundUp();
    blinkUntilKey();
}

void exitScreen() {
    platform::clearScreen();
    ui::soundDown();
    platform::setColours(ui::bright + ui::white, ui::red);
    ui::writeAt(3, 35, "<LINGOTRAXER>");
    platform::endLine();
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::writeAt(5, 1, "              The Professional Learning System for VOCABULARIES");
    platform::endLine();
    // The count covers the whole run and restarts do not clear it, so even an error that was
    // solved by a retry suppresses the line.
    if (errorCount == 0) writeSavedLine();
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::writeAt(10, 1, "          The author wishes you great success ....");
    platform::endLine();
    platform::writeText("              .... and this software is able to boost your learning !");
    platform::endLine();
    platform::setColours(ui::bright + ui::green, ui::black);
    ui::writeAt(13, 33, "Version 4.5 E");
    platform::endLine();
    platform::setColours(ui::bright + ui::white, ui::black);
    ui::soundUp();
    platform::setColours(ui::bright + ui::red, ui::black);
    // The frame has to follow the texts, because some of them start with blanks at column 1, where
    // its left edge belongs.
    ui::drawFrame(1, 80, 1, 24);
    platform::waitKey();
}

}  // namespace shell
