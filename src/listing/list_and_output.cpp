// The range screen: the limits with their own correction order, then the browser
// (and through it the output dialog) or the direct printout.
#include "listing/list_and_output.h"

#include <algorithm>
#include <string>

#include "data/vocable_record.h"
#include "listing/browse_selection.h"
#include "listing/selection_list.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

// The list for a range is requested with end - start plus this surplus, which also covers the
// inclusive last number: 5 to 9 holds five vocables and asks for 4 + 20 = 24.
constexpr long SPARE_ENTRIES = 20;
constexpr int RULE_LENGTH = 79;
constexpr char DOUBLE_RULE = static_cast<char>(205);
constexpr char SINGLE_RULE = static_cast<char>(196);

const char* const TITLE = "    LIST and OUTPUT the VOCABULARY     ";
const char* const NO_VOCABLES = " No vocables in this file - Input vocabulary first ! ";
const char* const CONTINUE = " Continue with any key ! ";
const char* const LIMITS = "   INPUT limits for output    :   ";
const char* const START_LIMIT = "    - start with VOCABLE NUMBER   ";
const char* const END_LIMIT = "    - up to vocable number ....   ";
const char* const LIST_FIRST = "First, LIST selected vocables ........ (Yes/No) ?  ";
const char* const SWITCH_ON = " Switch on printer with paper supplied ! ";
const char* const PRINT_OR_QUIT =
    "    <P> to PRINT        <Q> to QUIT    >>>>>>     INPUT <P>  or  <Q> :        ";
const char* const CANCELLED = "                 Program cancelled by user ***** Hit any key !                ";
const char* const PRINTED = "             Printing successfully completed ! **** Hit any key !             ";

const char* const HEAD_VOCABLES = "  Vocable Language 1              Vocable Language 2              Voc. Nr.";
const char* const HEAD_AFFIXES = "  (Affix Language 1)              (Affix Language 2)              (Status Nr.)";

// Both ends are inclusive. As typed they may lie in either order or outside the file; once
// correctRange has run, 1 <= start <= end <= count holds, and the loops below rely on it.
struct Range {
    long start = 0;
    long end = 0;
};

// The text already begins with a blank for a non-negative number and gets one behind it here, so
// the literals around it carry none: "to", 7 and "have" join as "to 7 have".
std::string numberForm(long value) { return platform::integerText(value) + " "; }

void drawScreen() {
    platform::clearScreen();
    ui::fillRows(ui::black, ui::white);
    // With a green of 0 the sum would shrink to ui::bright alone, so bright white takes its place.
    platform::setColours(ui::green == 0 ? ui::bright + ui::white : ui::bright + ui::green, ui::black);
    ui::drawFrame(1, 80, 1, 24);
    ui::drawFrame(20, 60, 3, 5);
    ui::writeAt(4, 21, TITLE);
    platform::setColours(ui::black, ui::white);
}

// Returns without reading a key; the wait at the end of listAndOutput answers the prompt. The same
// holds for printRange and cancelPrintout.
void showNoVocables() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::writeAt(12, 14, NO_VOCABLES);
    platform::showCursor(false);
    platform::setColours(ui::black, ui::white);
    ui::writeAt(22, 28, CONTINUE);
}

// Hands back the number as typed, with no check against the file; correctRange does that once both
// limits are known.
long readLimit(int row, const char* label) {
    platform::setColours(ui::brightWhite, ui::blue);
    ui::writeAt(row, 15, label);
    ui::showAnswerCursor(row, 50);
    platform::setColours(ui::black, ui::white);
    platform::writeText(" ");
    return ui::digitsToNumber(ui::inputDigits(""));
}

Range readRange(long count) {
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::writeAt(9, 6, " Vocable Nr. 1 to" + numberForm(count) + "are available and ready for OUTPUT ... ");
    platform::setColours(ui::brightWhite, ui::blue);
    ui::writeAt(12, 15, LIMITS);
    Range range;
    range.start = readLimit(14, START_LIMIT);
    range.end = readLimit(15, END_LIMIT);
    return range;
}

// The order differs from the numbered listing's: a start beyond the file selects
// the last vocable, empty limits select the first.
void correctRange(Range& range, long count) {
    // Clamping both ends to 1..count keeps the order the exchange set up. With 100 vocables, 150
    // and 120 become 120 and 150, then 100 and 100; 30 and 0 become 0 and 30, then 1 and 30.
    if (range.end < range.start) std::swap(range.start, range.end);
    if (range.start < 1) range.start = 1;
    if (range.start > count) range.start = count;
    if (range.end > count) range.end = count;
    if (range.end < 1) range.end = 1;
}

std::string rangeText(const char* before, const Range& range, const char* after) {
    return before + numberForm(range.start) + "to" + numberForm(range.end) + after;
}

// Only "Y" leads to the browser; any other answer goes on to the print prompt.
bool wantsListFirst(const Range& range) {
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::clearInside(18);
    ui::writeAt(18, 12, rangeText(" Vocables #", range, "have been selected for output ! "));
    ui::clearInside(21);
    ui::writeAt(21, 14, LIST_FIRST);
    ui::showAnswerCursor(21, 65);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    return answer == "Y";
}

// The list gets the vocable numbers in ascending order, and the browser passes that same list on
// to the output dialog.
void browseRange(const Range& range) {
    SelectionList list = makeSelectionList(range.end - range.start + SPARE_ENTRIES);
    for (long k = range.start; k <= range.end; ++k) appendEntry(list, k);
    browseSelection(list);
}

// ---- the direct printout ---------------------------------------------------------

void printLine(const std::string& line) {
    // Each piece goes out whole or not at all and a retry sends only the failed one.
    platform::printText(line);
    platform::printEndLine();
}

// Goes out once per printout, ahead of the first vocable; it is not repeated for later pages.
void printHead(const Range& range) {
    printLine(std::string(RULE_LENGTH, DOUBLE_RULE));
    printLine("                     VOCABLE LIST  (Nr." + numberForm(range.start) + "-" + numberForm(range.end) +
              ")");
    printLine(HEAD_VOCABLES);
    printLine(HEAD_AFFIXES);
    printLine(std::string(RULE_LENGTH, '_'));
    printLine("");
}

// Prints whatever record is in the shared buffer, so the caller must have read record k first; k
// itself only supplies the printed number.
void printVocable(long k) {
    const data::VocableRecord& r = data::record;
    printLine(" " + data::paddedField(r.vocable1) + " = " + data::paddedField(r.vocable2) + " Nr." + numberForm(k));
    printLine(" " + data::paddedField(r.affix1) + "   " + data::paddedField(r.affix2) + " (Status" +
              numberForm(r.status) + ")");
    printLine(std::string(RULE_LENGTH, SINGLE_RULE));
}

void printRange(const Range& range) {
    ui::clearInside(18);
    ui::writeAt(18, 6, rangeText(" The Vocable Nr.", range, "will be printed ..."));
    printHead(range);
    for (long k = range.start; k <= range.end; ++k) {
        data::readRecord(k);
        printVocable(k);
        // The numbers only rise, so each text is at least as long as the one it overwrites and no
        // old digit stays behind.
        ui::writeAt(18, 60, "Printing #" + numberForm(k));
    }
    platform::setColours(ui::black, ui::white);
    // Removes the count line, the progress text and the print prompts before the closing messages
    // reuse rows 18 and 21.
    for (int row : {9, 23, 18, 21, 22}) ui::clearInside(row);
    ui::writeAt(18, 16, rangeText(" The Vocable Nr.", range, "have been printed."));
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::showCursor(false);
    ui::writeAt(21, 2, PRINTED);
    for (int i = 0; i < 3; ++i) ui::soundUp();
}

// Runs before printHead could be reached, so nothing has gone to the printer.
void cancelPrintout() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::showCursor(false);
    ui::writeAt(21, 2, CANCELLED);
    for (int i = 0; i < 3; ++i) ui::soundDown();
}

// P prints, Q cancels; every other key is refused with a falling sweep.
void offerPrintout(const Range& range) {
    platform::setColours(ui::black, ui::white);
    ui::clearInside(21);
    ui::writeAt(21, 20, SWITCH_ON);
    for (;;) {
        platform::setColours(ui::bright + ui::white, ui::black);
        // Written again on every pass: its trailing blanks reach past column 74 and wipe out the
        // echo of a refused key.
        ui::writeAt(22, 2, PRINT_OR_QUIT);
        ui::showAnswerCursor(22, 74);
        const std::string key = ui::readKeyUpper();
        platform::writeText(key);
        ui::soundUp();
        if (key == "P") return printRange(range);
        if (key == "Q") return cancelPrintout();
        ui::soundDown();
    }
}

}  // namespace

void listAndOutput() {
    drawScreen();
    const long count = data::recordCount();
    // A file holding only part of a record has no vocable to list either.
    if (count < 1) {
        showNoVocables();
    } else {
        Range range = readRange(count);
        // Must come before either branch, because the limits are used directly as record numbers
        // from here on.
        correctRange(range, count);
        // Leaves at once, skipping the wait and the colour change below; browseSelection does its
        // own waiting for a key.
        if (wantsListFirst(range)) return browseRange(range);
        offerPrintout(range);
    }
    // Shared by the empty file, the finished printout and the cancelled one, so that each message
    // stays up until a key is pressed.
    ui::waitAnyKey();
    platform::setColours(ui::blue, ui::white);
}

}  // namespace listing
