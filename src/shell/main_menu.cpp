// The main menu: seven items, one key to choose, one activity at a time.
#include "shell/main_menu.h"

#include <string>

#include "platform/console.h"
#include "shell/activities.h"
#include "ui/screen_kit.h"

namespace shell {

namespace {

// Shows the main menu and turns one key into one activity, over and over. One table supplies the
// rows and texts, and the position in it supplies the digit shown beside each item. The screen is
// built anew before every choice, so an activity may leave it in any state. Choosing the last item
// returns to the caller, which then runs the quit sequence.
struct MenuItem {
    int row;
    const char* text;
};

constexpr MenuItem MENU_ITEMS[] = {
    {6, " INPUT NEW VOCABLES and ADD to end of active FILE        "},
    {8, " SELECT VOCABLE by NUMBER: Show/MODIFY vocable           "},
    {10, " LEARNING VOCABLES with Automatic Level Control          "},
    {12, " SEARCH for certain vocables and LIST vocables found     "},
    {14, " Select vocables for OUTPUT to SCREEN, PRINTER or FILE   "},
    {17, " UTILITIES (Color, Sound, ASCII-CODES, CHANGE DATA FILE) "},
    {19, " QUIT <LINGOTRAXER> Professional Learning System ....... "},
};
// The drawing loops, the accepted key range and this number all rely on seven table entries with
// quitting as the last.
constexpr int QUIT_ITEM = 7;

constexpr char UPPER_HALF = static_cast<char>(223);
constexpr char LOWER_HALF = static_cast<char>(220);
constexpr char FULL_BLOCK = static_cast<char>(219);

// Keeps the last key read, refused ones included; every redraw sets it back to one blank.
std::string menuChoice;

// The box spans columns 10 to 69 and its border takes the colours drawMainMenu has set. The
// 58-character title fills columns 11 to 68 between the side blocks.
void drawTitleBox() {
    ui::writeAt(4, 10, std::string(60, UPPER_HALF));
    ui::writeAt(2, 10, std::string(60, LOWER_HALF));
    ui::writeAt(3, 10, std::string(1, FULL_BLOCK));
    ui::writeAt(3, 69, std::string(1, FULL_BLOCK));
    // Cyan is 0 only in the black-and-white scheme. There red becomes 7, so the other branch would
    // put bright white on a white ground.
    if (ui::cyan == 0)
        platform::setColours(ui::brightWhite, ui::black);
    else
        platform::setColours(ui::bright + ui::brown, ui::red);
    ui::writeAt(3, 11, "   MAIN MENU <LINGOTRAXER> Professional Learning System   ");
}

void drawItems() {
    platform::setColours(ui::brightWhite, ui::blue);
    for (int item = 0; item < 5; ++item) ui::writeAt(MENU_ITEMS[item].row, 10, MENU_ITEMS[item].text);
    if (ui::isBlackAndWhite())
        platform::setColours(ui::brightWhite, ui::black);
    else
        platform::setColours(ui::brightWhite, ui::magenta);
    for (int item = 5; item < 7; ++item) ui::writeAt(MENU_ITEMS[item].row, 10, MENU_ITEMS[item].text);
}

void drawPrompt() {
    platform::setColours(ui::brightWhite, ui::black);
    ui::writeAt(22, 30, " Your choice ( 1 - 7 ) ............. ");
    for (int item = 0; item < 7; ++item)
        ui::writeAt(MENU_ITEMS[item].row, 69, std::string(1, static_cast<char>('1' + item)));
    ui::writeAt(22, 69, " ");
    ui::showAnswerCursor(22, 69);
}

void drawMainMenu() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::clearScreen();
    ui::drawFrame(1, 80, 1, 24);
    drawTitleBox();
    drawItems();
    drawPrompt();
    menuChoice.assign(1, ' ');
}

// Reads keys until one of "1" to "7" comes; refused keys only sound.
int readChoice() {
    for (;;) {
        menuChoice = platform::waitKey();
        // The length test refuses keys that arrive as two characters. An accepted "3" returns 3.
        if (menuChoice.size() == 1 && menuChoice[0] >= '1' && menuChoice[0] <= '7') {
            ui::soundUp();
            return menuChoice[0] - '0';
        }
        ui::soundDown();
        ui::warningSound();
        ui::soundDown();
    }
}

}  // namespace

void showMainMenu() {
    for (;;) {
        drawMainMenu();
        const int choice = readChoice();
        if (choice == QUIT_ITEM) return;
        // An abandoned activity throws past this loop, and the shell's own loop then enters the
        // menu again.
        runActivity(choice);
    }
}

}  // namespace shell
