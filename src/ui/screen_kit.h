// The pieces every screen is built from: the colour scheme and its switch flag, the
// sound flag and the four tone sweeps, the double-line frame and its dividers, the
// answer cursor, one-key answers, the wait for any key and the typed number input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace ui {

// The colour scheme: the colours every screen reads when it sets its colours.
extern int white;
extern int black;
extern int blue;
extern int green;
extern int cyan;
extern int red;
extern int magenta;
extern int brown;
extern int bright;
extern int brightWhite;
extern int blink;
// 1 for the colour scheme, 0 for the black-and-white scheme.
extern int colourMode;
// True in the black-and-white scheme, where screens use their replacement pairs
// for colours that would become unreadable.
bool isBlackAndWhite();
// 1 when the sound effects play.
extern int soundOn;

// Sets the eleven entries to the colour (1) or black-and-white (0) values and
// `colourMode` to that mode.
void setColourScheme(int mode);

// The sweeps: rising after an accepted key, falling when leaving, the longer
// falling warning after a refused key, the longer rising call for attention.
void soundUp();
void soundDown();
void warningSound();
void attentionSound();

// A vocable as it is spoken: the vocable and its affix as the screen shows them, the
// blanks around each removed, joined by one blank (the affix may be empty).
std::string spokenText(std::string_view vocable, std::string_view affix);
// Says the vocables (language 1 or 2 each, texts as spokenText gives them) one after
// the other where speech is on; like the sweeps, only while the sound is on.
void speakVocables(const std::vector<platform::SpokenWords>& words);

// Draws a double-line rectangle in the current colours, the values clamped to the screen.
void drawFrame(int left, int right, int top, int bottom);
// A divider row joining a full-screen frame's sides.
void drawDivider(int row);
// Rows 1 to 24 written with 80 blanks in the given colours.
void fillRows(int foreground, int background);
// 78 blanks at columns 2 to 79 of the row, in the current colours.
void clearInside(int row);
// The cursor placed and shown as a full block.
void showAnswerCursor(int row, int column);
// Places the cursor and writes the text without ending the line.
void writeAt(int row, int column, std::string_view text);

// One key without echo, as its text; the same upper-cased (letters a to z).
std::string readKey();
std::string readKeyUpper();
// One key, looked for until it comes: an Esc meanwhile acts at once, where readKey
// lets its read finish first. Sleeps while no key is typed.
std::string pollForKey();
// One key: "Y" for y or Y, "N" for every other key.
std::string readYesNo();
// Waits for a newly typed key and discards it (keys typed ahead do not count).
void waitAnyKey();
// The prompt, then a typed line of which only the digits are kept.
std::string inputDigits(std::string_view prompt);
// A text of digits as a number; above 32767 it raises the overflow condition.
long digitsToNumber(const std::string& digits);
// A text upper-cased in the letters a to z.
std::string upperCase(std::string text);

}  // namespace ui
