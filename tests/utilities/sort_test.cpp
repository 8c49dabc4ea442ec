// Sorting the vocabulary: the keys by mode, the exchange sort against a reference
// written from its description, the menu, the sorted-list browser and its keys, sort
// more, the write-back that renumbers the file, and the limit of 2,028 vocables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "utilities/sort_vocabulary.h"
#include "utilities/utility_script.h"

namespace {

using testing_support::extendedKey;
using testing_support::ProgramRun;
using testing_support::recordBytes;
using utilities_tests::numberedFile;
using utilities_tests::numberedRecord;
using utilities_tests::openUtility;
using utilities_tests::recordOf;
using utilities_tests::showsUtilitiesMenu;
using utilities_tests::sweepsAt;

// The screen texts are compared cell for cell, so their leading and trailing blanks count. This
// one, the legend and the write-back message each fill the 78 cells from column 2 to column 79.
const std::string SORT_MORE = " ******************* Sort more vocables  (Yes/No)  ?    ********************* ";
const std::string LEGEND = " ***** PGUP *** PGDOWN *** HOME *** END *** UP/DOWN ***** [Quit = SPACE] **** ";
const std::string WRITTEN = " ** DATA was successfully SORTED and written to FILE !  ****  Push any key ** ";
// This message is read as 75 cells from column 4, unlike the 78-cell rows that start at column 2.
const std::string TOO_MANY = "  Number of vocables to big for sorting !  *** Hit any key to continue *** ";
const std::string ALT_D = extendedKey(32);

// ---- keys and the exchange sort ----------------------------------------------------

std::string keyText(const utilities::SortEntry& entry) { return std::string(entry.key.begin(), entry.key.end()); }

// Builds a record in memory, without a file, so that a key can be checked alone. The second word
// is fixed at "x" and the status is 1 unless given, which lets a test tell from the key which
// field it was built from.
data::VocableRecord vocableWith(const std::string& vocable1, int status = 1) {
    data::VocableRecord vocable;
    data::storeField(vocable.vocable1, vocable1);
    data::storeField(vocable.vocable2, "x");
    vocable.status = static_cast<std::int16_t>(status);
    return vocable;
}

// Brings a text to 30 characters, the width both of a sort key and of a word column in the sorted
// list, so the same helper serves the key tests and the screen tests. A longer text would be cut.
std::string padded(std::string text) {
    text.resize(30, ' ');
    return text;
}

// Each key is wrapped in a SortEntry with a dummy record number 1, because keyText reads the key
// out of an entry.
TEST(SortKeys, PaddedFieldOrStatusInNumberFormWithOnlyAToZUpperCased) {
    EXPECT_EQ(keyText({1, utilities::sortKey(vocableWith(" apfel"), utilities::BY_VOCABLE1)}), padded(" APFEL"));
    // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
    // and the b and e of "ber" are such digits.
    EXPECT_EQ(keyText({1, utilities::sortKey(vocableWith("\x84pfel-\x81" "ber"), utilities::BY_VOCABLE1)}),
              padded("\x84PFEL-\x81" "BER"))
        << "accented letters keep their codes";
    EXPECT_EQ(keyText({1, utilities::sortKey(vocableWith("a"), utilities::BY_VOCABLE2)}), padded("X"));
    EXPECT_EQ(keyText({1, utilities::sortKey(vocableWith("a", 3), utilities::BY_STATUS)}), padded(" 3"));
    EXPECT_EQ(keyText({1, utilities::sortKey(vocableWith("a", 12), utilities::BY_STATUS)}), padded(" 12"));
    EXPECT_EQ(keyText({1, utilities::sortKey(vocableWith("a", -1), utilities::BY_STATUS)}), padded("-1"));
}

// The sort as its description gives it, on (record number, key) pairs from index 1.
using Item = std::pair<long, std::string>;
// Exchanges entries that lie a gap apart until a whole pass changes nothing, then halves the gap.
// Index 0 is a placeholder, so n is one less than the size. With n = 5 the gaps are 2 and 1; with
// n = 1 the first gap is 0 and no pass runs.
void referenceSort(std::vector<Item>& items) {
    const long n = static_cast<long>(items.size()) - 1;
    for (long gap = n / 2; gap > 0; gap /= 2) {
        long limit = n - gap;
        long lastSwap;
        // Each pass is shorter than or as long as the one before, and the last pass for a gap is
        // the one that exchanges nothing. For the keys C, B, B, A, A at gap 2 the limit starts at
        // 3, the first pass exchanges at rows 1, 2 and 3, the second at row 1 alone, and the third
        // finds nothing.
        do {
            lastSwap = 0;
            for (long row = 1; row <= limit; ++row) {
                // The comparison must be strict. Equal keys stay where they are; if they were
                // exchanged too, two equal neighbours would change places in every pass and the
                // loop would not end.
                if (items[row].second.compare(items[row + gap].second) > 0) {  // unsigned bytes
                    std::swap(items[row], items[row + gap]);
                    lastSwap = row;
                }
            }
            // Pairs past the last exchange were found in order, so the next pass can stop at that
            // row. The final order of equal keys depends on the exact passes, which is why this
            // follows the description and does not use a library sort.
            limit = lastSwap;
        } while (lastSwap != 0);
    }
}

// Runs the program's own key building and exchange sort on a list of words and returns the record
// numbers in sorted order. Comparing numbers instead of words makes the order of equal keys
// visible.
std::vector<long> sortedNumbers(const std::vector<std::string>& vocables, int mode = utilities::BY_VOCABLE1) {
    const long n = static_cast<long>(vocables.size());
    utilities::SortTable table = utilities::makeSortTable(n);
    // The table is filled and read from index 1, while the vector of words starts at 0, hence the
    // r - 1.
    for (long r = 1; r <= n; ++r)
        table[r] = utilities::SortEntry{static_cast<std::int16_t>(r), utilities::sortKey(vocableWith(vocables[r - 1]), mode)};
    utilities::sortEntries(table, n);
    std::vector<long> numbers;
    for (long r = 1; r <= n; ++r) numbers.push_back(table[r].recordNumber);
    return numbers;
}

TEST(ExchangeSort, EqualKeysEndWhereThePassesLeaveThem) {
    // Worked by hand: gap 2 moves the two A's in front in reverse order, gap 1 then
    // finds nothing to exchange.
    EXPECT_EQ(sortedNumbers({"c", "b", "B", "a", "A"}), (std::vector<long>{5, 4, 3, 2, 1}));
    // Two entries give the single gap 1, and one entry gives gap 0, so these three cases cover an
    // exchange, a pass without one and no pass at all.
    EXPECT_EQ(sortedNumbers({"b", "a"}), (std::vector<long>{2, 1}));
    EXPECT_EQ(sortedNumbers({"a", "b"}), (std::vector<long>{1, 2}));
    EXPECT_EQ(sortedNumbers({"z"}), (std::vector<long>{1}));
    // Here the equal keys of records 4 and 5 end in file order, the opposite of the first case.
    // Gap 2 leaves the order 3, 4, 5, 2, 1, and gap 1 then exchanges just the last two, since the
    // accented letter's code is above Z.
    EXPECT_EQ(sortedNumbers({"zebra", "\x84pfel", " zoo", "apple", "APPLE"}), (std::vector<long>{3, 4, 5, 1, 2}))
        << "a leading blank first, accented letters after all plain ones";
}

TEST(ExchangeSort, FollowsTheReferenceOnTablesWithEqualKeysBlanksAndAccents) {
    // With 15 words for up to 121 entries, many keys repeat. Some differ as words but not as keys:
    // "apple" and "APPLE" are equal after upper-casing, and the empty word equals two blanks after
    // padding.
    const std::vector<std::string> words = {"apple", "APPLE", " apple", "b", "B", "\x84pfel", "\x8e" "pfel",
                                            "zebra", "", "  ", "z", "\xe1", "ab", "aB", "a b"};
    // The fixed seed gives the same tables on every run, so the trial number in a failure message
    // is enough to reproduce it.
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial) {
        const long n = 2 + static_cast<long>(random() % 120);
        std::vector<std::string> vocables;
        std::vector<Item> reference(1);
        for (long r = 1; r <= n; ++r) {
            vocables.push_back(words[random() % words.size()]);
            // The reference gets its keys from the program's sortKey, so a difference here points
            // to the exchange sort; the keys themselves are checked in the SortKeys test.
            reference.push_back({r, keyText({1, utilities::sortKey(vocableWith(vocables.back()), utilities::BY_VOCABLE1)})});
        }
        referenceSort(reference);
        std::vector<long> expected;
        for (long r = 1; r <= n; ++r) expected.push_back(reference[r].first);
        ASSERT_EQ(sortedNumbers(vocables), expected) << "trial " << trial << ", n " << n;
    }
}

// ---- the activity ------------------------------------------------------------------

// A file whose language-1 words are the texts, record k with level k % 9 + 1.
std::string fileOfWords(const std::vector<std::string>& words) {
    // The second words are "w1", "w2" and so on, which ties a row on the screen to its record. The
    // levels run 2 to 9 for records 1 to 8, then 1 for record 9 and 2 for record 10.
    std::string bytes;
    for (std::size_t i = 0; i < words.size(); ++i)
        bytes += recordBytes(static_cast<int>((i + 1) % 9) + 1, words[i], "", "w" + std::to_string(i + 1), "");
    return bytes;
}

// The two pairs that differ in case alone give equal keys, so this list also shows whether the
// browser and the write-back keep the order the passes leave.
const std::vector<std::string> FIVE = {"c", "b", "B", "a", "A"};  // sorted: 5, 4, 3, 2, 1

// From the start to the sorted list of the file by the mode.
void openSortedList(ProgramRun& program, const std::string& file, const std::string& mode = "1") {
    // The file has to be in place before the program runs. The keys typed here are a script that
    // is played when the test calls run(), so a test can add further keys after this call.
    program.directory.writeFile("VOCABLE.DAT", file);
    openUtility(program, "3");
    program.host.type(mode);
}

// The script stops at the menu without an answer, so the screen checked is the one the user sees
// while the question waits.
TEST(SortVocabulary, MenuScreenAndItsQuestion) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", numberedFile(3));
    openUtility(program, "3");
    program.run();
    EXPECT_TRUE(program.coloured(1, 1, 80, 12, 0));
    EXPECT_EQ(program.cell(2, 29).ch, 201);
    EXPECT_EQ(program.cell(4, 47).ch, 188);
    EXPECT_EQ(program.cell(19, 1).ch, 204);
    EXPECT_EQ(program.cell(19, 80).ch, 185);
    EXPECT_EQ(program.text(3, 30, 17), " VOCABULARY SORT ");
    EXPECT_TRUE(program.coloured(3, 30, 17, 14, 0));
    EXPECT_EQ(program.text(6, 10, 59), " QUIT without sorting                                  : 0 ");
    EXPECT_EQ(program.text(8, 10, 59), " SORT according to LANGUAGE 1                          : 1 ");
    EXPECT_EQ(program.text(10, 10, 59), " SORT according to LANGUAGE 2                          : 2 ");
    EXPECT_EQ(program.text(12, 10, 59), " SORT according to learning STATUS of the vocable      : 3 ");
    EXPECT_TRUE(program.coloured(12, 10, 59, 14, 0));
    EXPECT_EQ(program.text(16, 30, 25), " Input number  :         ");
    EXPECT_TRUE(program.coloured(16, 30, 18, 15, 0));
}

TEST(SortVocabulary, OnlyTheDigitsZeroToThreeAreAccepted) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", numberedFile(3));
    openUtility(program, "3");
    // Both keys are refused, the digit just past the range and a letter. Each sounds once, and
    // neither may remain on the prompt line.
    program.host.type("4x");
    program.run();
    EXPECT_EQ(sweepsAt(program, 1200), 2) << "a falling sweep for each refused key";
    EXPECT_EQ(program.text(16, 30, 25), " Input number  :         ") << "the question again";

    ProgramRun quit;
    quit.directory.writeFile("VOCABLE.DAT", numberedFile(3));
    openUtility(quit, "3");
    quit.host.type("0");
    quit.run();
    EXPECT_EQ(quit.text(16, 30, 25), " You have chosen    0    ");
    EXPECT_EQ(quit.text(21, 26, 29), " Program cancelled by user ! ");
    EXPECT_TRUE(quit.coloured(21, 26, 29, 10, 0));
    // No key was refused in this run, so all three sweeps belong to the cancellation.
    EXPECT_EQ(sweepsAt(quit, 1200), 3);
    EXPECT_FALSE(quit.cursor().visible);
}

TEST(SortVocabulary, AnEmptyFileHasNothingToSort) {
    // No data file is written in this test. The menu still appears and takes a choice, and the
    // message about the missing vocabulary comes after that choice.
    ProgramRun program;
    openUtility(program, "3");
    program.host.type("2");
    program.run();
    EXPECT_EQ(program.text(21, 26, 30), " No vocabulary in this file ! ");
    EXPECT_TRUE(program.coloured(21, 26, 30, 12, 0));
    EXPECT_EQ(program.text(22, 30, 23), " Continue with any key ");
    EXPECT_EQ(sweepsAt(program, 1060), 1);

    ProgramRun back;
    openUtility(back, "3");
    // The 2 makes the choice and the blank answers the "any key" message, which leads back to the
    // utilities menu.
    back.host.type("2 ");
    back.run();
    EXPECT_TRUE(showsUtilitiesMenu(back));
}

TEST(SortVocabulary, SortedListShowsTheRecordsInTheOrderThePassesLeave) {
    ProgramRun program;
    openSortedList(program, fileOfWords(FIVE));
    program.run();
    EXPECT_EQ(program.text(1, 25, 31), " LIST of the sorted vocabulary ");
    EXPECT_TRUE(program.coloured(1, 25, 31, 14, 4));
    EXPECT_EQ(program.text(2, 2, 78),
              "Vocable Language 1             Vocable Language 2             Vocable (Status)");
    // Five entries starting at row 3 end at row 7, so row 10 lies below the list and shows the
    // background of the screen itself.
    EXPECT_TRUE(program.coloured(10, 2, 78, 14, 4)) << "rows below the list keep the screen's colours";
    const long expected[] = {5, 4, 3, 2, 1};
    for (int row = 3; row <= 7; ++row) {
        const long k = expected[row - 3];
        EXPECT_EQ(program.text(row, 2, 30), padded(FIVE[k - 1])) << row;
        EXPECT_EQ(program.text(row, 33, 30), padded("w" + std::to_string(k)));
        // The status follows from the record number, so record 5 must show ( 6 ) and record 1 must
        // show ( 2 ). A row that mixed the fields of two records would fail here.
        EXPECT_EQ(program.text(row, 64, 16), " Nr. " + std::to_string(k) + "     ( " + std::to_string(k % 9 + 1) + " )");
        EXPECT_TRUE(program.coloured(row, 2, 30, 10, 0));
        EXPECT_TRUE(program.coloured(row, 33, 30, 10, 0));
        EXPECT_TRUE(program.coloured(row, 64, 16, 10, 0));
    }
    EXPECT_EQ(program.text(22, 2, 78), LEGEND);
    EXPECT_TRUE(program.coloured(22, 2, 78, 0, 7));
    EXPECT_FALSE(program.cursor().visible);

    ProgramRun status;
    // Ten records are needed to reach status 1, which record 9 has. It comes first, and record 8
    // with status 9 comes last, in row 12.
    openSortedList(status, fileOfWords({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), "3");
    status.run();
    EXPECT_EQ(status.text(3, 64, 16), " Nr. 9     ( 1 )") << "status 1 first";
    EXPECT_EQ(status.text(12, 64, 16), " Nr. 8     ( 9 )");

    ProgramRun mono;
    // openSortedList cannot be used here, because the colour switch has to be visited before the
    // sort.
    mono.directory.writeFile("VOCABLE.DAT", fileOfWords(FIVE));
    openUtility(mono, "5");
    mono.host.type(" 3");  // the switch's key, then the sort
    mono.host.type("1");
    mono.run();
    EXPECT_TRUE(mono.coloured(10, 2, 78, 7, 0)) << "white on black in the black-and-white scheme";
}

// One script of browser keys with the state it must leave: the record in the first list row, and
// the message row's text and colours. The colours are not compared when the message is empty.
struct BrowserCase {
    std::vector<std::string> keys;
    long firstShown;
    std::string message;  // "" for a blank message row
    int foreground, background;
};

// The list has 18 rows, 3 to 20, so with 40 entries the window can start at 23 at most (40 - 18 +
// 1). PGDN moves by 17 and keeps one row of the old page: from 1 to 18, and then to 35, which is
// held back to 23.
TEST(SortedListBrowser, KeysMoveTheWindowWithTheirOwnMessages) {
    const std::string PGDN = testing_support::PGDN, PGUP = testing_support::PGUP;
    const std::string HOME = testing_support::HOME, END = testing_support::END;
    const std::string UP = testing_support::UP, DOWN = testing_support::DOWN;
    const std::string endOfListing = " ****************************** End of Listing ****************************** ";
    const std::vector<BrowserCase> cases = {
        {{PGDN}, 18, "", 0, 0},
        {{PGDN, PGDN}, 23, endOfListing, 7, 1},
        {{PGDN, PGUP}, 1, " ****************************** Beginning of List *************************** ", 1, 7},
        {{END, HOME}, 1, " ***************************** Beginning of List **************************** ", 5, 2},
        {{END}, 23, " **************************** End of Listing ******************************** ", 14, 4},
        {{UP}, 1, " **************************** Beginning of List ***************************** ", 11, 5},
        {{END, DOWN}, 23, " ***************************** End of Listing ******************************* ", 5, 3},
        {{DOWN}, 2, "", 0, 0},
        {{END, UP}, 22, "", 0, 0},
        {{PGDN, "x"}, 18, "", 0, 0},
        {{PGDN, PGDN, "q"}, 23, endOfListing, 7, 1},  // one-character keys leave the message
    };
    std::vector<std::string> words;
    // The leading zero makes text order equal to file order, so the record number in a row is also
    // its place in the list. Without it "v10" would come before "v2".
    for (int k = 1; k <= 40; ++k) words.push_back("v" + std::string(k < 10 ? "0" : "") + std::to_string(k));
    for (const BrowserCase& c : cases) {
        ProgramRun program;
        openSortedList(program, fileOfWords(words));
        for (const std::string& key : c.keys) program.host.typeKey(key);
        program.run();
        const std::string first = std::to_string(c.firstShown);
        // The blanks after the number are part of the comparison, so record 1 cannot pass for
        // record 18. The last row needs no such case, as its smallest number is 18.
        EXPECT_EQ(program.text(3, 64, 8), " Nr. " + first + (c.firstShown < 10 ? "  " : " ")) << c.keys.size();
        EXPECT_EQ(program.text(20, 64, 8), " Nr. " + std::to_string(c.firstShown + 17) + " ");
        if (c.message.empty()) {
            // A blank row also proves that a move clears an older message: after END and then UP,
            // the end message must be gone.
            EXPECT_EQ(program.text(23, 2, 78), std::string(78, ' ')) << first;
        } else {
            EXPECT_EQ(program.text(23, 2, 78), c.message) << first;
            EXPECT_TRUE(program.coloured(23, 2, 78, c.foreground, c.background)) << first;
        }
    }
}

// With fewer entries than list rows the window has nowhere to go, so after three moving keys entry
// 5 is still in row 3 and entry 1 in row 7.
TEST(SortedListBrowser, ShortListsStayAtTheirEntriesAndEndKeysSound) {
    ProgramRun program;
    openSortedList(program, fileOfWords(FIVE));
    program.host.typeKey(testing_support::END);
    program.host.typeKey(testing_support::PGUP);
    program.host.typeKey(testing_support::PGDN);
    program.run();
    EXPECT_EQ(program.text(3, 64, 6), " Nr. 5");
    EXPECT_EQ(program.text(7, 64, 6), " Nr. 1");
    // These are the colours of the end message that PGDN gives, the last of the three keys, so the
    // messages of END and PGUP have been replaced.
    EXPECT_TRUE(program.coloured(23, 2, 78, 7, 1));
    EXPECT_TRUE(program.coloured(8, 2, 78, 14, 4)) << "nothing shown below the fifth";

    ProgramRun other;
    openSortedList(other, fileOfWords(FIVE));
    other.host.typeKey(testing_support::F1);
    other.run();
    EXPECT_EQ(sweepsAt(other, 1200), 1);
    EXPECT_EQ(other.cell(23, 40).background(), 4) << "the message row is cleared on red";

    // Space and an untrapped Esc end with the warning sweep, Alt+D with three short ones.
    for (const std::string& quit : {std::string(" "), testing_support::UNTRAPPED_ESC, ALT_D}) {
        ProgramRun ended;
        openSortedList(ended, fileOfWords(FIVE));
        ended.host.typeKey(quit);
        ended.run();
        EXPECT_EQ(ended.text(23, 2, 78), SORT_MORE);
        EXPECT_TRUE(ended.coloured(23, 2, 78, 1, 7));
        EXPECT_EQ(ended.text(22, 2, 78),
                  " ************************ Listing completed ! ******************************* ");
        EXPECT_TRUE(ended.coloured(22, 2, 78, 7, 1));
        // The question starts at column 2, so column 56 lies in the blanks after its question
        // mark, where the answer is typed.
        EXPECT_EQ(ended.cursor().row, 23);
        EXPECT_EQ(ended.cursor().column, 56);
        EXPECT_TRUE(ended.cursor().visible);
        EXPECT_EQ(sweepsAt(ended, 1060), quit == ALT_D ? 0 : 1);
        EXPECT_EQ(sweepsAt(ended, 1200), quit == ALT_D ? 1 : 0);
    }
}

TEST(SortVocabulary, SortMoreReturnsToTheMenuAndOnlyTheLastSortIsWrittenBack) {
    ProgramRun more;
    openSortedList(more, fileOfWords(FIVE));
    // The blank ends the browser and the y answers the question about sorting more.
    more.host.type(" y");
    more.run();
    EXPECT_EQ(more.text(3, 30, 17), " VOCABULARY SORT ");

    // Sorted by language 1, then by status: the file takes the status order.
    ProgramRun program;
    const std::string old = fileOfWords(FIVE);
    openSortedList(program, old);
    // The keys in turn: leave the first list, sort more, choose the status order, leave the second
    // list, sort no more.
    program.host.type(" y3 n");
    // The check runs in the middle of the script because the write-back question is gone once it
    // is answered; after the run the same row holds the success message.
    program.host.doAt([&] {
        EXPECT_EQ(program.text(23, 4, 45), " WRITE back SORTED data to file >VOCABLE.DAT<");
        EXPECT_EQ(program.text(23, 70, 8), "(Y/N) ? ");
    });
    program.host.type("y");
    program.run();
    // The message matters for the comparison below: the status order equals the old order, so the
    // bytes alone could not tell a write-back from no write at all. Had the first sort been
    // written, the records would stand as 5, 4, 3, 2, 1.
    EXPECT_EQ(program.text(23, 2, 78), WRITTEN);
    EXPECT_TRUE(program.coloured(23, 2, 78, 10, 0));
    EXPECT_FALSE(program.cursor().visible);
    // Levels 2, 3, 4, 5, 6 for records 1 to 5: status order is file order.
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), old);

    ProgramRun quitLater;
    openSortedList(quitLater, old);
    // The first sort has already changed the order in memory when the 0 is given. The last blank
    // answers the cancellation message, and the file must still hold its old order.
    quitLater.host.type(" y0 ");
    quitLater.run();
    EXPECT_TRUE(showsUtilitiesMenu(quitLater));
    EXPECT_EQ(quitLater.directory.readFile("VOCABLE.DAT"), old) << "quitting with 0 writes nothing";
}

TEST(SortVocabulary, WriteBackRenumbersTheFileInTheSortedOrder) {
    const std::string old = fileOfWords(FIVE) + "tail";
    ProgramRun program;
    openSortedList(program, old);
    program.host.type(" ny");
    program.run();
    const std::string now = program.directory.readFile("VOCABLE.DAT");
    ASSERT_EQ(now.size(), old.size());
    const long expected[] = {5, 4, 3, 2, 1};
    // Whole records are compared, so both words and the status must have moved together. A
    // record's number is its place in the file, which is why the new order renumbers it.
    for (long i = 1; i <= 5; ++i) EXPECT_EQ(recordOf(now, i), recordOf(old, expected[i - 1])) << i;
    // Five records of 122 bytes take up 610 bytes, and the four bytes after them are too few for a
    // record. They are not sorted but must be carried over to the end of the new file.
    EXPECT_EQ(now.substr(5 * 122), "tail") << "a partial last record stays";
    EXPECT_FALSE(program.directory.exists("VOCABLE.TMP"));

    ProgramRun no;
    openSortedList(no, old);
    no.host.type(" nn");
    no.run();
    EXPECT_TRUE(showsUtilitiesMenu(no));
    EXPECT_EQ(no.directory.readFile("VOCABLE.DAT"), old);
}

TEST(SortVocabulary, WriteBackLeavesATmpFileAloneAndReplacesALeftoverAlternative) {
    ProgramRun program;
    // A file already under the first temporary name makes the rewrite use the alternative name.
    // That one may hold a leftover, which is overwritten and is gone at the end, while the first
    // file keeps its bytes.
    program.directory.writeFile("VOCABLE.TMP", "not ours");
    program.directory.writeFile("VOCABLE.TM~", "left over");
    openSortedList(program, fileOfWords(FIVE));
    program.host.type(" ny");
    program.run();
    EXPECT_EQ(recordOf(program.directory.readFile("VOCABLE.DAT"), 1), recordOf(fileOfWords(FIVE), 5));
    EXPECT_EQ(program.directory.readFile("VOCABLE.TMP"), "not ours");
    EXPECT_FALSE(program.directory.exists("VOCABLE.TM~"));
}

TEST(SortVocabulary, AFailedWriteBackLeavesTheDataFileAndTheTemporaryFileBehind) {
    const std::string old = fileOfWords(FIVE);
    ProgramRun program;
    openSortedList(program, old);
    program.host.type(" n");
    // The fault is set between the last answer and the y that starts the rewrite, so it strikes a
    // write of the rewrite and not an earlier step.
    program.host.doAt([] { platform::injectFault(platform::FaultSite::WRITE, platform::ERROR_DISK_FULL); });
    program.host.type("y");
    program.run();
    EXPECT_EQ(program.text(22, 4, 72), "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ");
    // The new records go to the temporary file first, so a failed write there cannot touch the
    // data file.
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), old);
    EXPECT_TRUE(program.directory.exists("VOCABLE.TMP"));
}

// Checks the limit on both sides: 2028 records go through the list and the write-back, and one
// more is refused before the menu appears.
TEST(SortVocabulary, AFileOf2028VocablesSortsAndOneOf2029DoesNot) {
    ProgramRun fits;
    const std::string old = numberedFile(2028);
    openSortedList(fits, old, "2");
    fits.host.type(" ny");
    fits.run();
    EXPECT_EQ(fits.text(23, 2, 78), WRITTEN);
    // By language 2: word1, word10, word100, word1000, word1001 ...
    const std::string now = fits.directory.readFile("VOCABLE.DAT");
    EXPECT_EQ(now.size(), old.size());
    EXPECT_EQ(recordOf(now, 1), numberedRecord(1));
    EXPECT_EQ(recordOf(now, 2), numberedRecord(10));
    EXPECT_EQ(recordOf(now, 3), numberedRecord(100));
    EXPECT_EQ(recordOf(now, 4), numberedRecord(1000));
    // Text order puts the shorter of two words with the same beginning first, since the padding
    // blank is below the digits. So word999 follows word99 and all words from word990 to word998,
    // and ends the list.
    EXPECT_EQ(recordOf(now, 2028), numberedRecord(999));

    ProgramRun tooMany;
    tooMany.directory.writeFile("VOCABLE.DAT", numberedFile(2029));
    openUtility(tooMany, "3");
    // No sort mode is typed in this run, so the message has to come from the check of the file
    // size on entering the sort.
    tooMany.run();
    EXPECT_EQ(tooMany.text(22, 4, 75), TOO_MANY);
    EXPECT_NE(tooMany.text(3, 30, 17), " VOCABULARY SORT ") << "nothing of the sort is shown";

    ProgramRun restarted;
    restarted.directory.writeFile("VOCABLE.DAT", numberedFile(2029));
    openUtility(restarted, "3");
    // The key that answers the message leads back to a menu and not into the sort, and the file
    // must be byte for byte as it was.
    restarted.host.type(" ");
    restarted.run();
    EXPECT_EQ(restarted.text(22, 30, 37), " Your choice ( 1 - 7 ) ............. ");
    EXPECT_EQ(restarted.directory.readFile("VOCABLE.DAT"), numberedFile(2029));
}

}  // namespace
