// The utilities menu: eight numbered items, captions that follow the switches, the
// active data file's name, and a redraw after every item but the return.
#include "shell/utilities_menu.h"

#include <string>

#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "listing/list_vocabulary.h"
#include "platform/console.h"
#include "ui/screen_kit.h"
#include "ui/switches.h"
#include "utilities/ascii_code_table.h"
#include "utilities/delete_or_copy_vocables.h"
#include "utilities/sort_vocabulary.h"

namespace shell {

namespace {

using Action = void (*)();

// Items 1 to 7, in menu order.
constexpr Action ACTIONS[7] = {
    utilities::deleteOrCopyVocables,  // 1 delete or copy vocables
    listing::listVocabulary,          // 2 numbered listing
    utilities::sortVocabulary,        // 3 sort
    utilities::asciiCodeTable,        // 4 code table
    ui::toggleColourMode,             // 5 colour switch
    ui::toggleSound,                  // 6 sound switch
    data::chooseDataFile,             // 7 change the data file
};
// One past the last entry of ACTIONS, so it must be tested before the choice is used as an index.
constexpr int RETURN_ITEM = 8;

struct MenuText {
    int row;
    const char* text;
};

// Items 1 to 4, written from column 4.
constexpr MenuText UTILITY_TEXTS[] = {
    {5, " DELETE certain Vocables or COPY Vocables to NEW FILE ......... "},
    {7, " Select vocables  for LISTING with all fields and OUTPUT ...... "},
    {9, " SORT Vocabulary with Option to WRITE NEW SORT ORDER to FILE .. "},
    {11, " PRINT ASCII-CODES to Screen or Printer ....................... "},
};
constexpr const char* TITLE =
    "                                     UTILITIES                                  ";
constexpr const char* FILE_ITEM = "CHANGE Vocabulary DATA FILE               ";
constexpr const char* FILE_LINE = "   Active Data File now is  <";
constexpr const char* RETURN_TEXT = " RETURN to MAIN-MENU of <LINGOTRAXER> Learning System ......... ";
constexpr const char* PROMPT = "                                     Input number ( 1 - 8 )  :  ";
// Entry item - 1 is the row of that item's digit. The rows must agree with UTILITY_TEXTS for items
// 1 to 4 and with the rows written out in drawItems for the others; item 8, for example, stands on
// row 20 in both places.
constexpr int DIGIT_ROWS[8] = {5, 7, 9, 11, 13, 15, 17, 20};
// From column 5 a caption reaches column 67 and so stays clear of the digits in column 72.
constexpr std::size_t CAPTION_WIDTH = 63;

// Brings a caption to exactly the common width: shorter ones gain blanks, and a longer one would
// lose its end.
std::string padded(std::string caption) {
    caption.resize(CAPTION_WIDTH, ' ');
    return caption;
}

// The caption names what the key will do, not the present state: while sound is on it offers to
// turn it off. The colour caption works the same way.
std::string soundCaption() { return padded(ui::soundOn == 1 ? "Turn SOUND OFF" : "Turn SOUND ON"); }

std::string colourCaption() {
    return padded(ui::colourMode == 1 ? "Switch to BLACK and WHITE screen" : "Switch to COLOR screen");
}

void drawBackground() {
    // Only the background is set here; the foreground stays whatever the screen last used.
    platform::setColours(platform::screen().foreground(), ui::blue);
    platform::clearScreen();
    ui::fillRows(platform::screen().foreground(), ui::blue);
    platform::setColours(ui::brightWhite, ui::black);
    ui::writeAt(2, 1, TITLE);
    platform::setColours(ui::bright + ui::green, ui::cyan);
    // Drawn after the title, which is written from column 1 and would otherwise cover the frame's
    // left edge on row 2.
    ui::drawFrame(1, 80, 1, 24);
    ui::drawDivider(3);
}

// A switch item: its row blanked, then the caption, ending the line.
void writeCaption(int row, const std::string& caption) {
    ui::writeAt(row, 5, std::string(CAPTION_WIDTH, ' '));
    // Writing the blanks has moved the cursor, so it goes back to the start of the caption.
    platform::locate(row, 5);
    platform::writeLine(caption);
}

void drawItems(const std::string& colour, const std::string& sound) {
    platform::setColours(ui::blue, ui::white);
    for (const MenuText& item : UTILITY_TEXTS) ui::writeAt(item.row, 4, item.text);
    platform::setColours(ui::white, ui::blue);
    writeCaption(13, colour);
    writeCaption(15, sound);
    ui::writeAt(17, 5, FILE_ITEM);
    ui::writeAt(18, 5, FILE_LINE);
    platform::setColours(ui::blue, ui::white);
    // The name continues at the cursor, directly behind the "<" of FILE_LINE, and the closing ">"
    // follows it the same way. Nothing that moves the cursor may come between these writes. Upper
    // case is for display only; the stored name is not changed.
    platform::writeText(ui::upperCase(data::dataFileName));
    platform::setColours(ui::white, ui::blue);
    platform::writeText(">");
    ui::writeAt(20, 4, RETURN_TEXT);
}

void drawPrompt() {
    platform::setColours(ui::brightWhite, ui::black);
    for (int item = 1; item <= 8; ++item)
        ui::writeAt(DIGIT_ROWS[item - 1], 72, std::string(1, static_cast<char>('0' + item)));
    ui::writeAt(22, 4, PROMPT);
    ui::showAnswerCursor(22, 72);
}

// Captions, colours and file name are read afresh on each call, which is how a switch or a change
// of data file becomes visible after its item has run.
void drawUtilitiesMenu() {
    const std::string sound = soundCaption();
    const std::string colour = colourCaption();
    drawBackground();
    drawItems(colour, sound);
    drawPrompt();
}

// Reads keys until one of "1" to "8" comes; refused keys only sound.
int readChoice() {
    for (;;) {
        const std::string key = platform::waitKey();
        // Two-character keys fail the length test, so the result is always 1 to 8 and choice - 1
        // stays within ACTIONS once item 8 has been handled.
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '8') return key[0] - '0';
        ui::soundDown();
        ui::warningSound();
    }
}

}  // namespace

void utilitiesMenu() {
    for (;;) {
        drawUtilitiesMenu();
        const int choice = readChoice();
        if (choice == RETURN_ITEM) {
            ui::soundDown();
            return;
        }
        // Choice 5 runs ACTIONS[4], the colour switch. An item that is abandoned throws through
        // this loop, so neither the closing sound nor the redraw follows and the shell decides
        // where to go on.
        ACTIONS[choice - 1]();
        ui::soundUp();
    }
}

}  // namespace shell
