// The output dialog on rows 22 and 23: the list printout (with or without the affix
// lines) and the copy of the listed records to the end of another data file.
#include "listing/output_selection.h"

#include <algorithm>
#include <string>

#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/file_lock.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

constexpr int RULE_LENGTH = 79;
constexpr char DOUBLE_RULE = static_cast<char>(205);
constexpr char SINGLE_RULE = static_cast<char>(196);
constexpr const char* DATA_EXTENSION = ".DAT";

const std::string STAR_BAR = " " + std::string(76, '*') + " ";
const char* const PRINT_QUESTION = " OUTPUT LIST to PRINTER (Yes/No)      ";
const char* const AFFIX_QUESTION = " Print also additional vocable fields  (Yes/No)        ";
const char* const PRINTER_PROMPT = " Switch PRINTER ON and PRESS any KEY !   [<Q> to QUIT]       ";
const char* const END_OF_PRINTING = " END of PRINTING ! ";
const char* const COPY_QUESTION = " OUTPUT selected VOCABLES into NEW FILE (Yes/No) ?     ";
const char* const NAME_PROMPT = "ENTER FILE NAME: >";
const char* const NAME_REFUSED = " Chosen FILE NAME NOT ACCEPTED by DOS *** Procedure cancelled without output! ";
const char* const ACTIVE_FILE_REFUSED =
    " Chosen FILE is the ACTIVE DATA FILE **** Procedure cancelled without output! ";
const char* const TARGET_IN_USE =
    " Chosen FILE is OPEN in ANOTHER TRAINER * Procedure cancelled without output! ";
const char* const FILE_EXISTS = " *** File already EXISTS ! *** Vocables will be ADDED *** [<Q> to QUIT] **** ";
const char* const FILE_CREATED = " **** File will be created **** Continue with any key *** [<Q> to QUIT] **** ";
const char* const END_OF_PROCEDURE =
    " *********** End of Procedure ********** Continue with any key ! *********** ";

const char* const HEAD_COLUMNS = "  Vocable Language 1            Vocable Language 2             [Status]  # ";
const char* const HEAD_AFFIXES = "     (Affix 1)                       (Affix 2)";

// ---- texts -----------------------------------------------------------------------

// A number as the platform writes it on its own: a blank before it when not negative
// and one after it.
std::string numberForm(long value) { return platform::integerText(value) + " "; }

std::string digitsOnly(long value) { return data::trimBlanks(platform::integerText(value)); }

// The progress line on row 23 for the record in the buffer.
std::string progressLine(long recordNumber) {
    const data::VocableRecord& r = data::record;
    return " " + data::paddedField(r.vocable1) + "= " + data::paddedField(r.vocable2) + " Nr." +
           digitsOnly(recordNumber) + " ";
}

void showProgress(long recordNumber) {
    ui::clearInside(23);
    ui::writeAt(23, 4, progressLine(recordNumber));
}

// A question written into the star bar on a row, answered Yes or No at a column.
bool askYesNo(int row, int column, const char* question, int answerColumn) {
    ui::writeAt(row, 2, STAR_BAR);
    ui::writeAt(row, column, question);
    ui::showAnswerCursor(row, answerColumn);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    return answer == "Y";
}

void setForeground(int foreground) { platform::setColours(foreground, platform::screen().background()); }

// ---- the list printout -----------------------------------------------------------

void printLine(const std::string& line) {
    // Each piece goes out whole or not at all, and a retried piece is sent alone, so
    // nothing printed before a failure is printed again.
    platform::printText(line);
    platform::printEndLine();
}

void printHead(long n, bool withAffixes) {
    printLine(std::string(RULE_LENGTH, DOUBLE_RULE));
    printLine("                    LIST of the selected" + numberForm(n) + "VOCABLES");
    printLine(std::string(RULE_LENGTH, SINGLE_RULE));
    printLine(HEAD_COLUMNS);
    if (withAffixes) printLine(HEAD_AFFIXES);
    printLine(std::string(RULE_LENGTH, SINGLE_RULE));
}

void printVocable(long recordNumber, bool withAffixes) {
    const data::VocableRecord& r = data::record;
    printLine("  " + data::paddedField(r.vocable1) + " " + data::paddedField(r.vocable2) + " [" +
              numberForm(r.status) + "]" + " Nr." + digitsOnly(recordNumber));
    if (withAffixes) printLine("   " + data::paddedField(r.affix1) + " " + data::paddedField(r.affix2));
}

// The printout; false when the user quit before it started.
bool printList(const SelectionList& list) {
    setForeground(ui::bright + ui::green);
    const bool withAffixes = askYesNo(23, 13, AFFIX_QUESTION, 62);
    ui::writeAt(23, 2, STAR_BAR);
    ui::writeAt(23, 9, PRINTER_PROMPT);
    ui::soundUp();
    ui::showAnswerCursor(23, 67);
    const std::string key = ui::readKeyUpper();
    platform::setColours(ui::bright + ui::red, ui::black);
    if (key == "Q") return false;
    printHead(list.n, withAffixes);
    for (int i = 1; i <= list.n; ++i) {
        data::readRecord(list.at(i));
        printVocable(list.at(i), withAffixes);
        showProgress(list.at(i));
    }
    printLine(std::string(RULE_LENGTH, DOUBLE_RULE));
    ui::writeAt(22, 2, STAR_BAR);
    platform::setColours(ui::bright + ui::green, ui::black);
    ui::writeAt(22, 32, END_OF_PRINTING);
    ui::attentionSound();
    return true;
}

// ---- the copy into another data file ---------------------------------------------

// The typed target name, corrected; empty when it is refused.
std::string readTargetName() {
    ui::clearInside(22);
    ui::writeAt(22, 13, NAME_PROMPT);
    ui::showAnswerCursor(22, 31);
    const std::string typed = platform::readLine();
    const int behind = 31 + static_cast<int>(typed.size());
    if (behind <= 80) ui::writeAt(22, behind, "<");
    std::string name = data::trimBlanks(ui::upperCase(typed));
    data::correctFileName(name, data::DRIVE_LETTERS);
    return data::isRefusedFileName(name) ? "" : name + DATA_EXTENSION;
}

void refuseTarget(const char* message) {
    platform::showCursor(false);
    platform::setColours(ui::brightWhite, ui::black);
    ui::writeAt(23, 2, message);
    ui::warningSound();
    ui::waitAnyKey();
}

void showTargetName(const std::string& name) {
    ui::clearInside(22);
    const int column = std::max(2, 40 - (static_cast<int>(name.size()) + 21) / 2);
    ui::writeAt(22, column, "Output to new file <" + name + ">");
}

bool fileExists(const std::string& name) { return !platform::findFirstFile(name).empty(); }

// Tells whether the target exists; false when the user quits.
bool confirmTarget(const std::string& name) {
    setForeground(ui::bright + ui::green);
    platform::locate(23, 2);
    ui::soundUp();
    if (fileExists(name)) {
        ui::soundDown();
        platform::writeText(FILE_EXISTS);
    } else {
        platform::writeText(FILE_CREATED);
    }
    if (ui::readKeyUpper() != "Q") return true;
    ui::soundDown();
    return false;
}

bool quitKeyWaiting() {
    const std::string key = platform::pollKey();
    return key == "q" || key == "Q";
}

// Opens the target as file 2 and holds its lock for the copy; false, with nothing
// written, when another trainer has it open. A file that the open creates is locked
// once it is there.
bool openTarget(const std::string& name) {
    // The data file stays open as file 1: reopening it would gain nothing.
    platform::closeFile(data::SECOND_FILE);
    platform::openFile(data::SECOND_FILE, name);
    if (platform::lockFile(platform::LockHolder::TARGET, name) != platform::LockOutcome::IN_USE) return true;
    platform::closeFile(data::SECOND_FILE);
    refuseTarget(TARGET_IN_USE);
    return false;
}

// Appends the listed records after the target's last whole record, synced once at
// the end; q or Q typed meanwhile ends the copy.
void copyRecords(const SelectionList& list) {
    long m = data::recordCountOf(data::SECOND_FILE);
    setForeground(ui::bright + ui::red);
    ui::clearInside(23);
    for (int i = 1; i <= list.n; ++i) {
        ++m;
        data::readRecord(list.at(i));
        showProgress(list.at(i));
        data::writeRecordOf(data::SECOND_FILE, m, platform::Durability::BUFFERED);
        if (quitKeyWaiting()) break;
    }
    data::syncCopiedRecords(data::SECOND_FILE);
    platform::closeFile(data::SECOND_FILE);
}

// The copy dialog; false when it ended without the closing message.
bool copyToFile(const SelectionList& list) {
    const std::string name = readTargetName();
    if (name.empty()) {
        refuseTarget(NAME_REFUSED);
        return false;
    }
    showTargetName(name);
    // Appending the data file to itself while reading it is refused outright.
    if (platform::namesOpenFile(name, data::DATA_FILE)) {
        refuseTarget(ACTIVE_FILE_REFUSED);
        return false;
    }
    // Another trainer's file is refused before the question, where it exists.
    if (platform::lockFile(platform::LockHolder::TARGET, name) == platform::LockOutcome::IN_USE) {
        refuseTarget(TARGET_IN_USE);
        return false;
    }
    const bool confirmed = confirmTarget(name) && openTarget(name);
    if (confirmed) copyRecords(list);
    platform::releaseLock(platform::LockHolder::TARGET);
    return confirmed;
}

void showEndOfProcedure() {
    setForeground(ui::bright + ui::brown);
    ui::attentionSound();
    platform::showCursor(false);
    ui::clearInside(23);
    ui::writeAt(23, 2, END_OF_PROCEDURE);
    ui::waitAnyKey();
}

}  // namespace

void outputSelection(const SelectionList& list) {
    ui::attentionSound();
    ui::clearInside(23);
    setForeground(ui::brightWhite);
    if (askYesNo(22, 24, PRINT_QUESTION, 58) && !printList(list)) return;
    ui::soundUp();
    platform::setColours(ui::brightWhite, ui::black);
    if (askYesNo(23, 15, COPY_QUESTION, 67) && !copyToFile(list)) return;
    showEndOfProcedure();
}

}  // namespace listing
