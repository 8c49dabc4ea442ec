// The delete-or-copy dialog: the target's name with its correction and refusals,
// then the vocable loop in which Enter steps through the file, "Y" appends the shown
// vocable to the target and "D" deletes it from the active data file.
#include "utilities/delete_or_copy_vocables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_file_selection.h"
#include "data/file_rewrite.h"
#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/file_lock.h"
#include "ui/screen_kit.h"

namespace utilities {

namespace {

struct PlacedText {
    int row;
    int column;
    const char* text;
};

// The explanation below the active file's name on the target screen.
constexpr PlacedText EXPLANATION[] = {
    {9, 11, "CHOOSE VOCABLES either for DELETION or to COPY to NEW FILE."},
    {12, 11, "If the new file already exists, then,"},
    {13, 28, "vocables will be added to the end of the file"},
    {14, 13, "[works only, if data file is a <LINGOTRAXER> file]."},
};

const char* const TITLE = "DELETE certain vocables or COPY certain vocables to NEW FILE";
const char* const NAME_PROMPT = "ENTER FILE NAME of new DATA FILE  [<ENTER> to QUIT] :";
const char* const NOT_ACCEPTED = " Chosen file name has NOT BEEN ACCEPTED by DOS *** Procedure is cancelled *** ";
const char* const SAME_FILE = "The NEW FILE must have a different file name than the ORIGINAL FILE !";
const char* const TARGET_IN_USE = "The NEW FILE is open in another trainer: choose a different file !";
const char* const TARGET_EXISTS = "File already exists: Copied vocables will be ADDED to END of FILE !";
const char* const TARGET_NEW = "The new file will be created and chosen vocables COPIED to NEW FILE";
const char* const CONTINUE_OR_QUIT = "Continue with any key ! ******  >Q< to QUIT ****** ";
const char* const LOOP_TITLE = "     COPY or DELETE certain VOCABLES     ";
const char* const NO_VOCABLES =
    "    NO VOCABLES in ORIGINAL DATA FILE **** First, enter new vocables !        ";
const char* const NUMBER_PROMPT = "Enter NUMBER of vocable to COPY or to DELETE : ";
const char* const ENTER_HINT = "<ENTER> to choose the next vocable number ! ";
const char* const COPIED = "  ***  The chosen vocable has been COPIED to NEW FILE  ***  ";
const char* const WORKING = "  ******  Please, wait **** Computer ist working ! ******   ";
const char* const NEXT_OR_QUIT = " ********   Continue with any key ! ********** >Q< to QUIT  ********* ";

constexpr int NAME_ROW = 18;
constexpr int NAME_COLUMN = 30;

int centredColumn(std::size_t textLength) { return std::max(2, 40 - static_cast<int>(textLength) / 2); }

// ---- choosing the target ---------------------------------------------------------

void drawTargetScreen() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::clearScreen();
    ui::drawFrame(5, 75, 3, 5);
    ui::writeAt(4, 10, TITLE);
    platform::setColours(ui::bright + ui::green, platform::screen().background());
    ui::writeAt(7, 15, "DATA FILE >" + data::dataFileName + "< is now active.");
    for (const PlacedText& line : EXPLANATION) ui::writeAt(line.row, line.column, line.text);
    platform::setColours(ui::brightWhite, platform::screen().background());
    ui::writeAt(16, 11, NAME_PROMPT);
    ui::drawFrame(1, 80, 1, 24);
}

// The typed name between ">" and "<", corrected; empty when it is refused.
std::string readTargetName() {
    ui::writeAt(NAME_ROW, NAME_COLUMN, ">");
    ui::showAnswerCursor(NAME_ROW, NAME_COLUMN + 1);
    const std::string typed = platform::readLine();
    const int after = NAME_COLUMN + 1 + static_cast<int>(typed.size());
    if (after <= 80) ui::writeAt(NAME_ROW, after, "<");
    ui::clearInside(NAME_ROW);
    platform::locate(NAME_ROW, 2);
    std::string name = data::trimBlanks(ui::upperCase(typed));
    data::correctFileName(name, data::DRIVE_LETTERS);
    return data::isRefusedFileName(name) ? "" : name + ".DAT";
}

void refuseName() {
    platform::showCursor(false);
    platform::setColours(ui::brightWhite, ui::black);
    ui::writeAt(NAME_ROW, 2, NOT_ACCEPTED);
    ui::warningSound();
    ui::waitAnyKey();
}

void showCorrectedName(const std::string& name) {
    ui::writeAt(NAME_ROW, centredColumn(name.size() + 25), "Corrected file name is <");
    platform::setColours(ui::bright + ui::green, platform::screen().background());
    platform::writeText(name);
    platform::setColours(ui::brightWhite, platform::screen().background());
    platform::writeText(">");
    platform::locate(20, 8);
    platform::setColours(ui::bright + ui::brown, platform::screen().background());
}

// The target must be another file than the active one, also under another spelling
// of its name (a drive letter or directory added or left out, another case).
bool isActiveDataFile(const std::string& name) {
    return name == data::dataFileName || platform::namesOpenFile(name, data::DATA_FILE);
}

// A target that cannot be used, said at the cursor.
void refuseTarget(const char* message) {
    ui::soundDown();
    ui::soundDown();
    platform::setColours(ui::bright + ui::red, ui::black);
    platform::writeText(message);
    platform::locate(platform::cursorRow() + 1, 33);
    platform::writeText("Press any key ! ");
    ui::waitAnyKey();
}

// Tells whether the target exists and asks to go on; true when the user goes on.
bool confirmTarget(const std::string& name) {
    platform::writeText(platform::findFirstFile(name).empty() ? TARGET_NEW : TARGET_EXISTS);
    platform::setColours(ui::white, platform::screen().background());
    ui::writeAt(22, 15, CONTINUE_OR_QUIT);
    return ui::readKeyUpper() != "Q";
}

// The target dialog; true with the target open as file 2.
bool chooseTarget() {
    drawTargetScreen();
    const std::string name = readTargetName();
    if (name.empty()) {
        refuseName();
        return false;
    }
    showCorrectedName(name);
    if (isActiveDataFile(name)) {
        refuseTarget(SAME_FILE);
        return false;
    }
    // Another trainer's file is refused before the question, where it exists; the
    // target's lock is then held as long as the dialog has it open.
    if (platform::lockFile(platform::LockHolder::TARGET, name) == platform::LockOutcome::IN_USE) {
        refuseTarget(TARGET_IN_USE);
        return false;
    }
    if (!confirmTarget(name)) {
        platform::releaseLock(platform::LockHolder::TARGET);
        return false;
    }
    // A target left open when Esc abandoned the dialog before is closed first.
    platform::closeFile(data::SECOND_FILE);
    platform::openFile(data::SECOND_FILE, name);
    // A file that the open created is locked once it is there.
    if (platform::lockFile(platform::LockHolder::TARGET, name) != platform::LockOutcome::IN_USE) return true;
    platform::closeFile(data::SECOND_FILE);
    ui::clearInside(20);
    ui::clearInside(22);
    platform::locate(20, 8);
    refuseTarget(TARGET_IN_USE);
    return false;
}

// ---- the vocable loop ------------------------------------------------------------

void drawLoopScreen() {
    ui::fillRows(platform::screen().foreground(), ui::white);
    platform::setColours(ui::bright + ui::blue, ui::black);
    ui::drawFrame(1, 80, 1, 24);
    ui::drawDivider(20);
    platform::setColours(ui::brightWhite, ui::blue);
    ui::writeAt(4, 20, LOOP_TITLE);
    ui::drawFrame(19, 61, 3, 5);
}

void showNoVocables() {
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::writeAt(8, 2, NO_VOCABLES);
    platform::showCursor(false);
    ui::writeAt(16, 29, " Continue with any key ! ");
    ui::waitAnyKey();
}

void drawNumberPrompt(long count) {
    platform::setColours(ui::blue, ui::white);
    ui::showAnswerCursor(8, 11);
    platform::writeText(NUMBER_PROMPT);
    ui::clearInside(10);
    ui::writeAt(10, 19, ENTER_HINT);
    ui::clearInside(22);
    ui::writeAt(22, 23, " Highest vocable number is #");
    platform::writeInteger(count);
}

// The typed number, or the one after `current` (wrapping to 1) for Enter or 0.
long readNumber(long current, long count) {
    ui::writeAt(8, 59, std::string(19, ' '));
    ui::writeAt(8, 59, " ");
    const long typed = ui::digitsToNumber(ui::inputDigits(""));
    const long chosen = typed >= 1 ? typed : (current + 1 > count ? 1 : current + 1);
    platform::locate(8, 59);
    platform::writeInteger(chosen);
    platform::writeText(" ");
    ui::clearInside(9);
    return chosen;
}

void showField(int row, int column, const std::array<char, data::FIELD_WIDTH>& field) {
    ui::writeAt(row, column, " " + data::paddedField(field) + " ");
}

void showVocable(long current) {
    ui::clearInside(10);
    ui::writeAt(10, 11, "Vocable #");
    platform::writeInteger(current);
    platform::writeText(" contains the following: ");
    data::readRecord(current);
    platform::setColours(ui::cyan, ui::red);
    ui::writeAt(12, 2, " SPRACHE 1 :");
    showField(12, 15, data::record.vocable1);
    showField(12, 48, data::record.affix1);
    platform::setColours(ui::green, ui::magenta);
    ui::writeAt(13, 2, " SPRACHE 2 :");
    showField(13, 15, data::record.vocable2);
    showField(13, 48, data::record.affix2);
}

// "Y" to copy, "D" to delete, "N" for every other key; shown after the question.
std::string askAction() {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(16, 8, "COPY vocable to the NEW FILE   ");
    platform::setColours(ui::bright + ui::red, ui::black);
    platform::writeText(" [>D< to DELETE] ");
    platform::setColours(ui::blue, ui::white);
    platform::writeText("  (Yes/No) ? ");
    std::string answer = ui::readKeyUpper();
    if (answer != "Y" && answer != "D") answer = "N";
    platform::writeText(answer);
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::locate(18, 10);
    ui::soundUp();
    return answer;
}

void copyVocable() {
    data::writeRecordOf(data::SECOND_FILE, data::recordCountOf(data::SECOND_FILE) + 1, platform::Durability::BUFFERED);
    data::syncCopiedRecords(data::SECOND_FILE);
    platform::writeText(COPIED);
}

void deleteVocable(long current) {
    platform::writeText(WORKING);
    platform::flushScreen();  // on the terminal while the file is rewritten
    {
        // The rewrite is finished whatever comes; an Esc meanwhile acts right after it.
        const platform::EscapeHold hold;
        deleteRecord(current);
    }
    platform::locate(18, 10);
    ui::soundUp();
    platform::writeText("  ***********  Vocable #");
    platform::writeInteger(current);
    platform::writeText(" has been DELETED  ***********  ");
}

// True when the user quits with "Q".
bool askQuit() {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(22, 5, NEXT_OR_QUIT);
    if (ui::readKeyUpper() != "Q") return false;
    platform::showCursor(false);
    ui::clearInside(22);
    ui::writeAt(22, 32, "A moment, please !");
    return true;
}

// One pass: the number screen until a vocable is chosen, then the vocable and the
// action on it. False when the dialog ends.
bool vocablePass(long& current) {
    platform::setColours(ui::black, ui::black);
    platform::clearScreen();
    for (;;) {
        drawLoopScreen();
        const long count = data::recordCount();
        if (count == 0) {
            showNoVocables();
            return false;
        }
        drawNumberPrompt(count);
        current = readNumber(current, count);
        if (current <= count) break;
    }
    showVocable(current);
    const std::string action = askAction();
    if (action == "Y") copyVocable();
    if (action == "D") deleteVocable(current);
    return !askQuit();
}

// Record k's new place in the order of the records that stay: the last one's number.
std::vector<long> orderWithout(long k, long count) {
    std::vector<long> order;
    order.reserve(static_cast<std::size_t>(std::max(0L, count - 1)));
    for (long i = 1; i < count; ++i) order.push_back(i == k ? count : i);
    return order;
}

}  // namespace

void deleteRecord(long k) {
    // The real last whole record moves, also in a file longer than the numbers reach.
    const long count = static_cast<long>(platform::fileLength(data::DATA_FILE) / data::RECORD_SIZE);
    const std::vector<long> order =
        platform::allocateOrRaise([&] { return orderWithout(k, count); });
    data::rewriteDataFile(order, static_cast<std::int64_t>(count) * data::RECORD_SIZE, "T~P", data::TEMP_FILE);
}

void deleteOrCopyVocables() {
    if (!chooseTarget()) return;
    long current = 0;
    while (vocablePass(current)) {
    }
    platform::closeFile(data::SECOND_FILE);
    platform::releaseLock(platform::LockHolder::TARGET);
}

}  // namespace utilities
