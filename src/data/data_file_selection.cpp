// Choosing the active data file: the five-pass correction of typed file names, the
// dialog that switches to another (possibly new) data file, and the sorted listing
// of the file names a directory search finds.
#include "data/data_file_selection.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "ui/screen_kit.h"

namespace data {

namespace {

// Characters that a file name may not hold: ; , blank * ? < > | + ' ` and ".
constexpr std::string_view FORBIDDEN_CHARACTERS = ";, *?<>|+'`\"";
constexpr const char* DATA_EXTENSION = ".DAT";
constexpr std::size_t MAX_NAME_LENGTH = 8;

constexpr int SCREEN_WIDTH = 80;
constexpr int LAST_ROW = 24;
constexpr std::size_t NAME_FIELD = 15;      // one listed file name, padded with blanks
constexpr int NAMES_PER_ROW = 5;
constexpr int ROWS_PER_PAUSE = 20;
constexpr const char* ROW_INDENT = "     ";
constexpr char LIST_RULE = static_cast<char>(196);
constexpr int LIST_RULE_LENGTH = 72;

struct PlacedText {
    int row;
    int column;
    const char* text;
};

// The explanation of the first screen, below the present file's name.
constexpr PlacedText EXPLANATION[] = {
    {8, 9, "You may open any existing data file or create a new data file"},
    {9, 9, "and assign any acceptable DOS name to a new data file [*.DAT]."},
    {10, 12, "Examples: VOCABLE1.DAT, A:FRANZ.DAT, C:\\DATA\\ENGLISH.DAT"},
    {11, 9, "If the file does not exist, the data file will be created and"},
    {12, 9, "opened for learning/modifying and at the end it will be saved."},
};

// ---- file-name correction -------------------------------------------------------

std::string withoutForbiddenCharacters(const std::string& text) {
    std::string kept;
    for (char ch : text)
        if (FORBIDDEN_CHARACTERS.find(ch) == std::string_view::npos) kept += ch;
    return kept;
}

// A colon survives only right after a drive letter that opens the name.
std::string withDriveColonOnly(const std::string& text, const std::string& driveLetters) {
    std::string kept;
    for (char ch : text) {
        const bool afterDrive = kept.size() == 1 && driveLetters.find(kept[0]) != std::string::npos;
        if (ch != ':' || afterDrive) kept += ch;
    }
    return kept;
}

// Everything from the first dot on goes, also a dot inside a directory name.
std::string withoutExtension(const std::string& text) { return text.substr(0, text.find('.')); }

// Backslash and slash both separate directories.
bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Runs of separators shrink to their first one.
std::string withSingleSeparators(const std::string& text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!isSeparator(text[i]) || i == 0 || !isSeparator(text[i - 1])) kept += text[i];
    return kept;
}

// The bare name after the last separator or colon keeps its first 8 characters.
std::string withShortBareName(const std::string& text) {
    const std::size_t separator = text.find_last_of("\\/:");
    const std::size_t bareStart = separator == std::string::npos ? 0 : separator + 1;
    return text.substr(0, bareStart) + text.substr(bareStart, MAX_NAME_LENGTH);
}

// ---- small screen steps ----------------------------------------------------------

// The column that centres a text of this length around column 40, at least column 2.
int centredColumn(std::size_t length, int extra) {
    return std::max(2, 40 - (static_cast<int>(length) + extra) / 2);
}

void blankRow(int row) { ui::writeAt(row, 1, std::string(SCREEN_WIDTH, ' ')); }

void blankRowsFrom(int firstRow) {
    for (int row = firstRow; row <= LAST_ROW; ++row) blankRow(row);
}

void showCursorAt(int column, bool visible) {
    platform::locate(0, column);
    platform::showCursor(visible);
}

// A name between its brackets, the name itself standing out in bright white on black.
void writeHighlightedName(const std::string& before, const std::string& name, const std::string& after,
                          int foreground, int background) {
    platform::setColours(foreground, background);
    platform::writeText(before);
    platform::setColours(ui::brightWhite, ui::black);
    platform::writeText(name);
    platform::setColours(foreground, background);
    platform::writeText(after);
}

// One key, upper-cased and echoed where the cursor stands.
std::string readEchoedAnswer() {
    const std::string key = ui::readKeyUpper();
    platform::writeText(key);
    return key;
}

// ---- the dialog's screens --------------------------------------------------------

void drawFirstScreen() {
    platform::setColours(ui::brightWhite, ui::cyan);
    platform::clearScreen();
    ui::drawFrame(10, 70, 1, 5);
    ui::writeAt(3, 27, "CHOOSE DIFFERENT DATA FILE");
    const std::string name = ui::upperCase(dataFileName);
    platform::locate(6, centredColumn(name.size(), 23));
    platform::showCursor(true);
    writeHighlightedName("Present data file is <", name, ">", ui::brightWhite, ui::cyan);
    for (const PlacedText& line : EXPLANATION) ui::writeAt(line.row, line.column, line.text);
}

bool wantsToSwitch() {
    ui::writeAt(13, 21, "SWITCH to DIFFERENT DATA FILE (Yes/No) ? ");
    const std::string answer = readEchoedAnswer();
    ui::soundUp();
    return answer == "Y";
}

void offerListing() {
    platform::setColours(ui::bright + ui::brown, ui::cyan);
    for (int row = 8; row <= LAST_ROW; ++row) blankRow(row);
    platform::locate(8, 1);
    listDataFileNames();
}

// The explanation of names below the listing, and the typed name.
platform::TypedLine readNewName() {
    platform::setColours(ui::brightWhite, ui::cyan);
    const int row = platform::cursorRow();
    blankRowsFrom(row);
    platform::locate(row, 1);
    platform::endLine();
    showCursorAt(5, true);
    platform::writeText("All characters allowed by DOS may be used including DRIVE, PATH and");
    platform::endLine();
    showCursorAt(5, true);
    platform::writeText("all available DIRECTORIES, e.g. C:\\DATA_12\\FRANZ\\VERBES_3.DAT, etc.");
    platform::endLine();
    showCursorAt(6, true);
    platform::writeText("[ENTER without file name will cancel procedure without changes!] ");
    platform::endLine();
    showCursorAt(8, true);
    platform::writeText("INPUT NAME of new DATA FILE > ");
    return platform::readTypedLine();
}

void refuseName() {
    platform::locate(LAST_ROW, 1);
    platform::showCursor(false);
    platform::setColours(ui::brightWhite, ui::black);
    platform::writeText("  The chosen file name was not accepted by DOS !  **** Data file unchanged **** ");
    ui::warningSound();
    ui::waitAnyKey();
}

// Shows the corrected name below the typed one and asks whether to take it.
bool acceptsCorrectedName(const std::string& name, int inputRows) {
    // The typed line has ended, so its rows are the ones above the cursor (also when
    // that line end scrolled the screen).
    const int belowInput = platform::cursorRow();
    for (int row = belowInput - inputRows; row < belowInput; ++row) blankRow(row);
    platform::locate(belowInput, centredColumn(name.size(), 34));
    writeHighlightedName("File name has been corrected to <", name, ">", ui::brightWhite, ui::cyan);
    platform::endLine();
    showCursorAt(22, true);
    platform::writeText("Is this acceptable to you (Yes/No) ? ");
    return readEchoedAnswer() == "Y";
}

// A message of one or more full rows that ends on the row above the last one; gives
// the first of its rows.
int writeRowsAboveLast(const std::string& text) {
    const std::size_t rows = std::max<std::size_t>(1, (text.size() + SCREEN_WIDTH - 1) / SCREEN_WIDTH);
    const int firstRow = std::max(1, LAST_ROW - static_cast<int>(rows));
    platform::locate(firstRow, 1);
    platform::writeText(text + std::string(rows * SCREEN_WIDTH - text.size(), ' '));
    return firstRow;
}

// A passing notice at the foot of the screen and a key; then the rows it took are
// blank again and the cursor and colours are back where they were.
void showFootNotice(const std::string& aboveText, const char* lastRowText) {
    const platform::Cursor cursor = platform::screen().cursor();
    const int foreground = platform::screen().foreground();
    const int background = platform::screen().background();
    platform::showCursor(false);
    platform::setColours(ui::brightWhite, ui::black);
    const std::size_t indent = aboveText.size() < SCREEN_WIDTH ? (SCREEN_WIDTH - aboveText.size()) / 2 : 0;
    const int firstRow = writeRowsAboveLast(std::string(indent, ' ') + aboveText);
    ui::writeAt(LAST_ROW, 1, lastRowText);
    ui::warningSound();
    ui::waitAnyKey();
    platform::setColours(foreground, background);
    for (int row = firstRow; row <= LAST_ROW; ++row) blankRow(row);
    platform::locate(cursor.row, cursor.column);
    platform::showCursor(cursor.visible);
}

void refuseFileInUse(const std::string& name) {
    showFootNotice("Data file <" + name + "> is open in another trainer !",
                   " Only one trainer at a time may use a data file.  **** Data file unchanged **** ");
}

// Makes the named file the active data file, unless another trainer has it open. A
// file that the open creates is locked once it is there; should another trainer have
// made and locked it in that moment, the file active before comes back.
bool switchToFile(const std::string& name) {
    platform::LockOutcome lock = platform::lockDataFile(name);
    if (lock == platform::LockOutcome::IN_USE) {
        refuseFileInUse(name);
        return false;
    }
    const std::string previous = dataFileName;
    dataFileName = name;
    platform::closeAllFiles();
    openDataFile();
    if (lock == platform::LockOutcome::ABSENT) lock = platform::lockDataFile(name);
    if (lock == platform::LockOutcome::IN_USE) {
        platform::closeAllFiles();
        dataFileName = previous;
        openDataFile();
        refuseFileInUse(name);
        return false;
    }
    tellIfUnlocked(lock);
    return true;
}

void announceNewFile() {
    const int banner = ui::bright + ui::brown;
    platform::endLine();
    platform::setColours(banner, ui::black);
    platform::writeText(std::string(SCREEN_WIDTH, ' '));
    platform::endLine();
    showCursorAt(centredColumn(dataFileName.size(), 24), false);
    writeHighlightedName("Name of new DATA FILE <", dataFileName, "> ", banner, ui::black);
    platform::endLine();
    platform::setColours(ui::brightWhite, ui::cyan);
    platform::writeText(std::string(SCREEN_WIDTH, ' '));
    platform::endLine();
    // Bright white on light grey would be unreadable in the black-and-white scheme.
    platform::setColours(ui::brightWhite, ui::colourMode == 0 ? ui::black : ui::red);
    platform::writeText("           This file is now ready for input and testing of vocables.            ");
    platform::endLine();
    platform::writeText("    If the file is new, then, first vocables have to be written to the file !   ");
    ui::attentionSound();
    ui::waitAnyKey();
}

// ---- the listing -----------------------------------------------------------------

// The pattern line: the typed pattern, or "*.DAT" for none, shown between brackets
// on the row it was typed on.
std::string readPattern() {
    platform::locate(0, 25);
    platform::writeText(" Input   > ");
    const platform::TypedLine typed = platform::readTypedLine();
    std::string pattern = typed.text;
    const int inputRow = platform::cursorRow() - typed.rows;
    if (pattern.empty()) pattern = "*.DAT";
    platform::locate(inputRow, 25);
    platform::writeText(" Input   > " + pattern + " < ");
    platform::endLine();
    return pattern;
}

long countMatches(const std::string& pattern) {
    long count = 0;
    for (std::string name = platform::findFirstFile(pattern); !name.empty(); name = platform::findNextFile())
        ++count;
    return count;
}

// The matching names as padded fields, sorted by their character codes. The second
// search fills at most as many fields as the first one counted.
std::vector<std::string> fetchSortedNames(const std::string& pattern, long count) {
    std::vector<std::string> names = platform::allocateOrRaise([count] {
        std::vector<std::string> fields;
        fields.reserve(static_cast<std::size_t>(count));
        return fields;
    });
    for (std::string name = platform::findFirstFile(pattern);
         !name.empty() && static_cast<long>(names.size()) < count; name = platform::findNextFile()) {
        name.resize(NAME_FIELD, ' ');
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Waits at a full page of name rows, then goes on below the prompt.
void pauseListing() {
    platform::endLine();
    platform::locate(0, 1);
    platform::showCursor(false);
    platform::writeText("                              Continue with any key !                           ");
    ui::readKey();
    platform::writeText(std::string(SCREEN_WIDTH, ' '));
    platform::locate(0, 1);
    platform::writeText(ROW_INDENT);
}

void printNames(const std::vector<std::string>& names) {
    int rowCounter = 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i % NAMES_PER_ROW == 0) {
            platform::writeText(ROW_INDENT);
            ++rowCounter;
            if (rowCounter % ROWS_PER_PAUSE == 0) pauseListing();
        }
        platform::writeText(names[i]);
    }
    platform::endLine();
}

void askForPattern() {
    platform::writeText("Y");
    platform::endLine();
    platform::endLine();
    const int firstRow = platform::cursorRow();
    blankRowsFrom(firstRow);
    platform::locate(firstRow, 1);
    platform::writeText("     Input DRIVE and DIRECTORY and specify which file names you want to see    ");
    platform::endLine();
    platform::writeText("        e.g. <A:>, <B:\\DOC.*>, <C:*.TXT> or <A:\\DIR\\UTIL\\TOOLS\\*.*>, etc.       ");
    platform::endLine();
}

}  // namespace

void correctFileName(std::string& name, const std::string& driveLetters) {
    name = withoutForbiddenCharacters(name);
    name = withDriveColonOnly(name, driveLetters);
    name = withoutExtension(name);
    name = withSingleSeparators(name);
    name = withShortBareName(name);
}

bool isRefusedFileName(const std::string& corrected) {
    return corrected.empty() || corrected.back() == ':' || isSeparator(corrected.back());
}

void chooseDataFile() {
    for (;;) {
        drawFirstScreen();
        if (!wantsToSwitch()) return;
        offerListing();
        const platform::TypedLine typed = readNewName();
        std::string name = trimBlanks(ui::upperCase(typed.text));
        correctFileName(name, DRIVE_LETTERS);
        if (isRefusedFileName(name)) {
            refuseName();
            return;
        }
        name += DATA_EXTENSION;
        if (acceptsCorrectedName(name, typed.rows)) {
            if (switchToFile(name)) announceNewFile();
            return;
        }
    }
}

void tellIfUnlocked(platform::LockOutcome outcome) {
    if (outcome != platform::LockOutcome::UNLOCKABLE || unlockedFileTold) return;
    unlockedFileTold = true;
    showFootNotice("The file system of data file <" + dataFileName + "> keeps no locks !",
                   "  Another trainer could open this file too.     **** Go on with any key ****    ");
}

void listDataFileNames() {
    showCursorAt(6, true);
    platform::writeText("Check DATA FILE NAMES on disk or in directories first (Yes/No) ? ");
    if (ui::readKeyUpper() != "Y") {
        platform::writeText("N");
        return;
    }
    askForPattern();
    const std::string pattern = readPattern();
    const long count = countMatches(pattern);
    if (count == 0) {
        platform::writeLine("     No files found according to the specification in the called directory !    ");
        return;
    }
    platform::writeLine("     In the called directory, the following specified files have been found:    ");
    showCursorAt(6, false);
    platform::writeLine(std::string(LIST_RULE_LENGTH, LIST_RULE));
    printNames(fetchSortedNames(pattern, count));
}

}  // namespace data
