// The code table: a start screen that offers screen, printer or quit, the screen
// table of ten entries a row in cycling colours, and the printed table of ten-character
// entries that the printer breaks into lines itself.
#include "utilities/ascii_code_table.h"

#include <string>

#include "platform/console.h"
#include "platform/disk.h"
#include "ui/screen_kit.h"

namespace utilities {

namespace {

constexpr int FIRST_CODE = 32;
constexpr int LAST_CODE = 255;
constexpr int ENTRIES_A_ROW = 10;

struct ScreenText {
    int row;
    int column;
    const char* text;
};

constexpr ScreenText START_TEXTS[] = {
    {12, 10, "This utility gives all the ASCII-Codes"},
    {13, 50, "-       to the screen"},
    {14, 50, "-  or to your printer"},
    {17, 10, "INPUT      <S> for Screen  -- <P> for Printer -- <Q> for Quit"},
};
constexpr const char* TITLE = " ASCII - CODES ";
constexpr const char* ALT_NOTE = "INPUT with <ALT> + ASCII Characters Code";
constexpr const char* CONTINUE = "Continue with any key !";
constexpr const char* PAPER = "     Put Paper in Printer ----- then Switch Printer ON !     ";
constexpr const char* READY = "Hit any key when ready";
constexpr const char* PRINTED = "                     Printing done *** Any key to continue!                   ";
constexpr const char* CANCELLED = " Program cancelled by user !   *****   Continue with any key ! ";

// The colour scheme proper, as against its black-and-white version.
bool inColour() { return ui::brown != 7; }

void writeLineAt(int row, int column, const char* text) {
    platform::locate(row, column);
    platform::writeLine(text);
}

void drawStartScreen() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::clearScreen();
    platform::showCursor(false);
    writeLineAt(3, 33, TITLE);
    ui::drawFrame(20, 60, 2, 4);
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(7, 20, ALT_NOTE);
    platform::setColours(ui::bright + ui::white, ui::black);
    for (const ScreenText& text : START_TEXTS) ui::writeAt(text.row, text.column, text.text);
}

// "S", "P" or "Q"; the falling sweep sounds before every key read.
std::string readChoice() {
    for (;;) {
        ui::soundDown();
        const std::string key = ui::readKeyUpper();
        if (key == "S" || key == "P" || key == "Q") return key;
    }
}

std::string character(int code) { return std::string(1, static_cast<char>(code)); }

// One screen entry of 8 columns: the code, blanks to line the characters up, the character.
void writeScreenEntry(int code) {
    if (inColour())
        platform::setColours(code % 7 + 1, ui::black);
    else
        platform::setColours(ui::bright + ui::white, ui::black);
    platform::writeInteger(code);
    platform::writeText(code < 100 ? "  " : " ");
    platform::writeText(character(code) + " ");
}

void showScreenTable() {
    platform::clearScreen();
    int column = 1;
    for (int code = FIRST_CODE; code <= LAST_CODE; ++code) {
        writeScreenEntry(code);
        if (++column == ENTRIES_A_ROW + 1) {
            platform::endLine();
            column = 1;
        }
    }
    platform::setColours(ui::black, ui::black);
    platform::writeText(std::string(17, ' '));
    platform::setColours(inColour() ? ui::red : ui::black, ui::white);
    platform::writeText(CONTINUE);
    platform::waitKey();
}

// One printed entry of 10 characters.
std::string printedEntry(int code) {
    return platform::integerText(code) + " " + (code < 100 ? " = " : "= ") + character(code) + "  ";
}

void printTable() {
    writeLineAt(17, 10, PAPER);
    writeLineAt(21, 30, READY);
    platform::waitKey();
    for (int code = FIRST_CODE; code <= LAST_CODE; ++code) platform::printText(printedEntry(code));
    platform::showCursor(false);
    ui::writeAt(17, 2, PRINTED);
    ui::writeAt(21, 2, std::string(78, ' '));
    ui::attentionSound();
    platform::waitKey();
}

void quitTable() {
    ui::soundUp();
    writeLineAt(21, 9, CANCELLED);
    ui::warningSound();
    platform::waitKey();
}

}  // namespace

void asciiCodeTable() {
    drawStartScreen();
    const std::string choice = readChoice();
    if (choice == "S")
        showScreenTable();
    else if (choice == "P")
        printTable();
    else
        quitTable();
}

}  // namespace utilities
