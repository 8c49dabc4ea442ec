// The sound and colour switches: each says what it did, waits for a key and leaves
// the redraw to the utilities menu.
#include "ui/switches.h"

#include "platform/console.h"
#include "ui/screen_kit.h"

namespace ui {

namespace {

constexpr const char* HIT_ANY_KEY = "                               Hit any key !                    ";
constexpr const char* SOUND_OFF = "SOUND has been turned OFF";
constexpr const char* SOUND_ON = "SOUND has been turned ON";
constexpr const char* TO_BLACK_AND_WHITE = "Switched to BLACK and WHITE !                                  ";
constexpr const char* TO_COLOUR = "Switched to COLOR !                                            ";

// The key prompt over the menu's input prompt, in the current colours.
void promptAnyKey() {
    writeAt(22, 4, HIT_ANY_KEY);
    showAnswerCursor(22, 72);
}

}  // namespace

void toggleSound() {
    if (colourMode == 0)
        platform::setColours(black, white);
    else
        platform::setColours(bright + cyan, red);
    platform::locate(16, 5);
    if (soundOn == 1) {
        platform::writeLine(SOUND_OFF);
        soundOn = 0;
    } else {
        platform::writeLine(SOUND_ON);
        soundOn = 1;
        soundUp();
        attentionSound();
        soundDown();
    }
    promptAnyKey();
    waitAnyKey();
}

void toggleColourMode() {
    if (colourMode == 1) {
        setColourScheme(0);
        platform::setColours(7, 0);
        writeAt(14, 5, TO_BLACK_AND_WHITE);
    } else {
        setColourScheme(1);
        platform::setColours(bright + brown, black);
        writeAt(14, 5, TO_COLOUR);
    }
    promptAnyKey();
    soundUp();
    waitAnyKey();
    platform::clearScreen();
}

}  // namespace ui
