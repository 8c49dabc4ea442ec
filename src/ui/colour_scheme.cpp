// The colour scheme in its two versions, and the flags of colour and sound.
#include "ui/screen_kit.h"

namespace ui {

int white = 7;
int black = 0;
int blue = 1;
int green = 2;
int cyan = 3;
int red = 4;
int magenta = 5;
int brown = 6;
int bright = 8;
int brightWhite = 15;
int blink = 16;
int colourMode = 1;
int soundOn = 1;

void setColourScheme(int mode) {
    const bool colour = mode == 1;
    white = 7;
    black = 0;
    blue = colour ? 1 : 0;
    green = colour ? 2 : 0;
    cyan = colour ? 3 : 0;
    blink = 16;
    red = colour ? 4 : 7;
    magenta = colour ? 5 : 7;
    brown = colour ? 6 : 7;
    bright = 8;
    brightWhite = bright + white;
    colourMode = colour ? 1 : 0;
}

bool isBlackAndWhite() { return colourMode == 0; }

}  // namespace ui
