// The sort activity: the menu of sort modes, the table of keys built from the file,
// the exchange sort, the sorted list, and the write-back that renumbers every
// vocable through a temporary file.
#include "utilities/sort_vocabulary.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "data/file_rewrite.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "ui/screen_kit.h"
#include "utilities/sorted_list_browser.h"

namespace utilities {

namespace {

// Orders the active data file by keys held in memory and writes nothing to it until the user
// agrees. sortVocabulary takes the record count once and makes one table, which each round fills
// afresh: sortRound asks for the mode, builds a key per record, sorts the table and shows it.
// Sorting moves only record numbers with their keys, so the finished table is a list of old record
// numbers in their new order. writeBack hands that list to the file rewrite. Entries count from 1,
// like the records.
static_assert(sizeof(SortEntry) == 32, "a sort entry is a 16-bit number and a key of 30 characters");

const char* const MODE_CHOICES[] = {
    " QUIT without sorting                                  : 0 ",
    " SORT according to LANGUAGE 1                          : 1 ",
    " SORT according to LANGUAGE 2                          : 2 ",
    " SORT according to learning STATUS of the vocable      : 3 ",
};
const char* const INPUT_PROMPT = " Input number  :  ";
const char* const CANCELLED = " Program cancelled by user ! ";
const char* const NO_VOCABULARY = " No vocabulary in this file ! ";
const char* const SORTING = " >>>>>> please, wait >>>>>>>>  Computer is sorting ...........";
const char* const STILL_SORTING = " >>>>>> Please, wait >>>>>>>>  Computer still sorting ............... ";
const char* const LISTING_COMPLETED =
    " ************************ Listing completed ! ******************************* ";
const char* const SORT_MORE = " ******************* Sort more vocables  (Yes/No)  ?    ********************* ";
const char* const WORKING = " Please wait, computer is working ! ";
const char* const WRITTEN = " ** DATA was successfully SORTED and written to FILE !  ****  Push any key ** ";

constexpr int PROMPT_ROW = 16;
constexpr int PROMPT_COLUMN = 30;

// Equal keys give false and so are never exchanged; without that the passes in sortEntries would
// not come to an end.
bool keyGreater(const SortEntry& a, const SortEntry& b) {
    return std::memcmp(a.key.data(), b.key.data(), a.key.size()) > 0;  // unsigned bytes
}

// One pass over rows 1 to limit at the gap; the last row exchanged, or 0.
long exchangePass(SortTable& table, long gap, long limit) {
    // Rows start at 1, so 0 can stand for a pass without any exchange.
    long lastSwap = 0;
    for (long row = 1; row <= limit; ++row) {
        SortEntry& here = table[static_cast<std::size_t>(row)];
        SortEntry& there = table[static_cast<std::size_t>(row + gap)];
        if (keyGreater(here, there)) {
            std::swap(here, there);
            lastSwap = row;
        }
    }
    return lastSwap;
}

void drawMenu() {
    platform::setColours(ui::bright + ui::red, ui::black);
    platform::clearScreen();
    ui::drawFrame(1, 80, 1, 24);
    ui::drawFrame(29, 47, 2, 4);
    ui::drawDivider(19);
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::writeAt(3, 30, " VOCABULARY SORT ");
    for (int i = 0; i < 4; ++i) ui::writeAt(6 + 2 * i, 10, MODE_CHOICES[i]);
}

// Asks until a key from "0" to "3" comes; the mode it names.
int askMode() {
    platform::setColours(ui::bright + ui::white, ui::black);
    for (;;) {
        // The blanks wipe the prompt and the key echoed after it, so a refused key is gone before
        // the next one is typed.
        ui::writeAt(PROMPT_ROW, PROMPT_COLUMN, std::string(25, ' '));
        ui::writeAt(PROMPT_ROW, PROMPT_COLUMN, INPUT_PROMPT);
        ui::showAnswerCursor(PROMPT_ROW, PROMPT_COLUMN + static_cast<int>(std::strlen(INPUT_PROMPT)));
        const std::string key = ui::readKey();
        platform::writeText(key);
        // The length is tested first, so an empty string is never indexed and a key that comes as
        // several characters is refused even if it begins with a digit.
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '3') return key[0] - '0';
        ui::soundDown();
    }
}

void showChosenMode(int mode) {
    platform::showCursor(false);
    ui::writeAt(PROMPT_ROW, PROMPT_COLUMN, " You have chosen   ");
    platform::writeInteger(mode);
    platform::writeText("   ");
    // The green stays on for the next message: showCancelled and buildKeys write theirs without
    // choosing a colour first.
    platform::setColours(ui::bright + ui::green, ui::black);
}

void showCancelled() {
    platform::showCursor(false);
    ui::writeAt(21, 26, CANCELLED);
    for (int i = 0; i < 3; ++i) ui::soundDown();
    ui::waitAnyKey();
}

void showNoVocabulary() {
    platform::setColours(ui::bright + ui::red, ui::black);
    platform::showCursor(false);
    ui::writeAt(21, 26, NO_VOCABULARY);
    ui::warningSound();
    ui::writeAt(22, 30, " Continue with any key ");
    ui::waitAnyKey();
}

// Entries 1 to n in file order, each with its record's key by the mode.
void buildKeys(SortTable& table, long n, int mode) {
    ui::writeAt(21, 10, SORTING);
    ui::soundUp();
    for (long r = 1; r <= n; ++r) {
        // Each read replaces the contents of data::record, so the key has to be taken before the
        // next record is read.
        data::readRecord(r);
        // The 16-bit number holds r because makeSortTable refuses files of more than 2,028
        // records. Assigning every entry from 1 to n also wipes the order left by an earlier
        // round.
        table[static_cast<std::size_t>(r)] = SortEntry{static_cast<std::int16_t>(r), sortKey(data::record, mode)};
    }
}

// True when the user wants to sort again.
bool askSortMore() {
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(22, 2, LISTING_COMPLETED);
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(23, 2, SORT_MORE);
    ui::showAnswerCursor(23, 56);
    return ui::readKeyUpper() == "Y";
}

bool askWriteBack() {
    ui::clearInside(23);
    ui::writeAt(23, 4, " WRITE back SORTED data to file >" + data::dataFileName + "<");
    ui::writeAt(23, 70, "(Y/N) ? ");
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    // Only "Y" leads to a write; after any other answer the file keeps its order.
    return answer == "Y";
}

// The data file rewritten in the order of entries 1 to n; what lies beyond them stays.
void writeBack(const SortTable& table, long n) {
    ui::clearInside(23);
    ui::soundUp();
    ui::writeAt(23, 23, WORKING);
    // The list of numbers is complete before the file is touched, so running out of memory here
    // leaves the file as it was. Entries numbered 3, 1, 2 give a file that starts with old record
    // 3, followed by 1 and 2.
    const std::vector<long> order = platform::allocateOrRaise([&] {
        std::vector<long> numbers;
        for (long i = 1; i <= n; ++i) numbers.push_back(table[static_cast<std::size_t>(i)].recordNumber);
        return numbers;
    });
    // The second argument is the length in bytes of the sorted part; n is widened before the
    // multiplication so that the product is formed in 64 bits.
    data::rewriteDataFile(order, static_cast<std::int64_t>(n) * data::RECORD_SIZE, "TM~", data::SECOND_FILE);
    platform::showCursor(false);
    platform::setColours(ui::bright + ui::green, ui::black);
    ui::soundUp();
    ui::writeAt(23, 2, WRITTEN);
    ui::soundUp();
    ui::waitAnyKey();
}

// One round from the menu to the sorted list; false when it ends the activity
// before a list was shown.
bool sortRound(SortTable& table, long n) {
    drawMenu();
    const int mode = askMode();
    showChosenMode(mode);
    // Quitting is looked at before the empty file, so mode 0 ends with the cancel message even
    // when there are no records.
    if (mode == QUIT) {
        showCancelled();
        return false;
    }
    if (n == 0) {
        showNoVocabulary();
        return false;
    }
    buildKeys(table, n, mode);
    platform::setColours(ui::white, ui::black);
    ui::writeAt(21, 5, STILL_SORTING);
    sortEntries(table, n);
    browseSortedList(table, n);
    return true;
}

}  // namespace

SortTable makeSortTable(long n) {
    // With entries of 32 bytes, 2,028 records need 2,048 * 32 = 65,536 bytes and just fit; 2,029
    // need 65,568 and raise the condition. As a loop, the test is made again should the raise ever
    // return, so an oversized table is not built.
    while ((n + SORT_TABLE_SPARE) * static_cast<long>(sizeof(SortEntry)) > static_cast<long>(SORT_TABLE_MAX_BYTES))
        platform::raiseCondition(platform::ERROR_SUBSCRIPT_OUT_OF_RANGE);
    // One entry more than n + 20, because entry 0 is unused.
    return platform::allocateOrRaise([n] { return SortTable(static_cast<std::size_t>(n + SORT_TABLE_SPARE + 1)); });
}

std::array<char, data::FIELD_WIDTH> sortKey(const data::VocableRecord& vocable, int mode) {
    std::string text;
    if (mode == BY_VOCABLE1) text = data::paddedField(vocable.vocable1);
    if (mode == BY_VOCABLE2) text = data::paddedField(vocable.vocable2);
    if (mode == BY_STATUS) text = platform::integerText(vocable.status);
    text = ui::upperCase(text);
    // The text becomes exactly as long as the key: a short one, such as a status, gains blanks,
    // and the copy below cannot run past the array.
    text.resize(data::FIELD_WIDTH, ' ');
    std::array<char, data::FIELD_WIDTH> key{};
    std::copy(text.begin(), text.end(), key.begin());
    return key;
}

// The gap halves down to 1, and at each gap passes repeat until one exchanges nothing; the passes
// at gap 1 leave the whole table in order. For n = 10 the gaps are 5, 2 and 1. With n of 0 or 1
// the first gap is 0 and nothing is done. Exchanges over a long gap can jump across equal keys, so
// records with the same key need not stay in file order.
void sortEntries(SortTable& table, long n) {
    for (long gap = n / 2; gap > 0; gap /= 2) {
        // Keeps the partner row + gap within entry n: for n = 10 and gap 5, rows 1 to 5 meet rows
        // 6 to 10.
        long limit = n - gap;
        long lastSwap = 0;
        do {
            lastSwap = exchangePass(table, gap, limit);
            // Pairs beyond the last exchange were already in order, and each pass carries larger
            // keys towards the end, so the next pass can stop at that row.
            limit = lastSwap;
        } while (lastSwap != 0);
    }
}

void sortVocabulary() {
    const long n = data::recordCount();
    SortTable table = makeSortTable(n);
    for (;;) {
        // A round that was cancelled or found no records skips both questions, so the table is
        // never written back unsorted.
        if (!sortRound(table, n)) break;
        // Sorting again drops the order just shown; the file can only receive the order of the
        // last round.
        if (askSortMore()) continue;
        if (askWriteBack()) writeBack(table, n);
        break;
    }
    ui::soundUp();
}

}  // namespace utilities
