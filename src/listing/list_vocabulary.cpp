// The numbered listing: the limits dialog and its corrections, the pages of seven
// vocables with their affixes, number and status, the page prompt, the end of the
// listing and the offer to print or copy the range.
#include "listing/list_vocabulary.h"

#include <string>
#include <utility>

#include "data/vocable_record.h"
#include "listing/output_selection.h"
#include "listing/selection_list.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace listing {

namespace {

constexpr char LINE = static_cast<char>(205);
constexpr int FIRST_ROW = 3;
constexpr int PAGE_END_ROW = 24;  // the row after the seventh vocable's three rows

const char* const TITLE = "  LIST of VOCABULARY  ";
const char* const NO_VOCABULARY = " No vocabulary in this file  -  Input vocables first ! ";
const char* const AVAILABLE = "The following vocable numbers are available  ";
const char* const LISTABLE = "and can be listed on the screen ........... :  1 to";
const char* const CHOOSE_LIMITS = "       Choose LIMITS : ";
const char* const START_PROMPT = "                        - start with number    ";
const char* const END_PROMPT = "                        - ending with number   ";
const char* const LISTING_TITLE = " LISTING of VOCABLES ";
const char* const COLUMN_HEADS = "Vocable Language 1             Vocable Language 2             Vocable (Status)";
const char* const END_OF_LISTING =
    "                                  End of Listing                              ";
const char* const OUTPUT_QUESTION = " OUTPUT selected vocables to PRINTER or FILE  (Yes/No) ?    ";

// A bar of frame lines around texts: lines, text, lines, text, lines.
std::string bar(int lead, const char* first, int middle, const char* second, int tail) {
    return std::string(lead, LINE) + first + std::string(middle, LINE) + second + std::string(tail, LINE);
}

const std::string PAGE_PROMPT = bar(16, "  Go on with <SPACE> ", 6, "  Quit with  <Q>  ", 16);
const std::string CANCELLED = bar(14, " CANCELLED by user ! ", 3, " Continue with any key ! ", 14);
const std::string COMPLETED = bar(14, " Listing completed ", 5, " Any key will continue ! ", 15);

struct Range {
    long start;
    long end;
};

void drawDialogScreen() {
    platform::setColours(platform::screen().foreground(), ui::black);
    platform::clearScreen();
    ui::fillRows(platform::screen().foreground(), ui::white);
    platform::setColours(ui::bright + ui::white, ui::black);
    ui::writeAt(3, 1, std::string(80, ' '));
    ui::writeAt(5, 1, std::string(80, ' '));
    ui::writeAt(4, 29, TITLE);
    ui::drawFrame(1, 80, 1, 24);
}

void showNoVocabulary() {
    platform::setColours(ui::bright + ui::red, ui::black);
    platform::showCursor(false);
    ui::writeAt(16, 13, NO_VOCABULARY);
    ui::waitAnyKey();
}

long askLimit(int row, const char* prompt) {
    ui::showAnswerCursor(row, 10);
    return ui::digitsToNumber(ui::inputDigits(prompt));
}

Range askLimits(long count) {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(8, 10, AVAILABLE);
    ui::writeAt(9, 10, LISTABLE);
    platform::writeInteger(count);
    ui::writeAt(13, 10, CHOOSE_LIMITS);
    Range range{};
    range.start = askLimit(14, START_PROMPT);
    range.end = askLimit(16, END_PROMPT);
    return range;
}

// The corrections in their order: exchange, start into the file, end into the file.
Range correctedRange(Range range, long count) {
    if (range.end < range.start) std::swap(range.start, range.end);
    if (range.start >= count) range.start = count;
    if (range.start <= 0) range.start = 1;
    if (range.end > count || range.end <= 0) range.end = count;
    return range;
}

void announceRange(const Range& range) {
    platform::showCursor(false);
    ui::writeAt(20, 10, "Vocable Nr.");
    platform::writeInteger(range.start);
    platform::writeText("-");
    platform::writeInteger(range.end);
    platform::writeText("will be listed     [PUSH ANY KEY] ");
    ui::waitAnyKey();
}

void drawListingScreen() {
    platform::setColours(platform::screen().foreground(), ui::black);
    platform::clearScreen();
    ui::fillRows(ui::blue, ui::white);
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(1, 30, LISTING_TITLE);
    ui::writeAt(2, 2, COLUMN_HEADS);
}

// The page prompt; the key that is waiting, or the next one typed, answers it.
std::string askAtPageEnd() {
    platform::setColours(ui::blue, ui::white);
    platform::showCursor(false);
    ui::writeAt(PAGE_END_ROW, 2, PAGE_PROMPT);
    return ui::pollForKey();
}

void showCancelled() {
    platform::showCursor(false);
    ui::writeAt(PAGE_END_ROW, 2, CANCELLED);
    ui::soundUp();
    ui::soundDown();
    ui::waitAnyKey();
}

// The vocable in `record` as vocable k on its two rows.
void showVocable(int row, long k) {
    const data::VocableRecord& vocable = data::record;
    platform::setColours(ui::brightWhite, ui::cyan);
    ui::writeAt(row, 2, data::paddedField(vocable.vocable1));
    ui::writeAt(row, 33, data::paddedField(vocable.vocable2));
    ui::writeAt(row, 64, " Nr.");
    platform::writeInteger(k);
    platform::writeText("     ");
    ui::writeAt(row, 75, "(");
    platform::writeInteger(vocable.status);
    platform::writeText(")");
    platform::setColours(ui::brightWhite, ui::green);
    ui::writeAt(row + 1, 2, data::paddedField(vocable.affix1));
    ui::writeAt(row + 1, 33, data::paddedField(vocable.affix2));
    ui::writeAt(row + 1, 64, " Vocable Affix  ");
}

// The closing line under the last vocable; what is left of the page below it goes.
void showEndOfListing(int row) {
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(row, 2, END_OF_LISTING);
    platform::setColours(ui::white, ui::white);
    for (int below = row + 1; below <= 23; ++below) ui::clearInside(below);
    platform::setColours(ui::blue, ui::white);
    platform::showCursor(false);
    ui::writeAt(PAGE_END_ROW, 2, COMPLETED);
    ui::waitAnyKey();
}

// Lists the range page by page; false when the user cancelled at a page end.
bool listRange(const Range& range) {
    drawListingScreen();
    int row = FIRST_ROW;
    std::string lastKey;
    for (long k = range.start; k <= range.end; ++k) {
        data::readRecord(k);
        if (row == PAGE_END_ROW) {
            lastKey = askAtPageEnd();
            row = FIRST_ROW;
        }
        if (ui::upperCase(lastKey) == "Q") {
            showCancelled();
            return false;
        }
        showVocable(row, k);
        row += 3;
    }
    showEndOfListing(row - 1);
    return true;
}

// Asks whether the range goes to the output dialog, on the frame's bottom edge.
bool askForOutput() {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(PAGE_END_ROW, 2, std::string(78, LINE));
    ui::writeAt(PAGE_END_ROW, 10, OUTPUT_QUESTION);
    ui::showAnswerCursor(PAGE_END_ROW, 67);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    return answer == "Y";
}

void outputRange(const Range& range) {
    SelectionList list = makeSelectionList(range.end - range.start + 20);
    for (long k = range.start; k <= range.end; ++k) appendEntry(list, k);
    outputSelection(list);
}

}  // namespace

void listVocabulary() {
    drawDialogScreen();
    const long count = data::recordCount();
    if (count == 0) {
        showNoVocabulary();
        return;
    }
    const Range range = correctedRange(askLimits(count), count);
    announceRange(range);
    if (!listRange(range)) return;
    if (askForOutput()) outputRange(range);
}

}  // namespace listing
