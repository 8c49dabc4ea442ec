// The test run: the set-up screen (data file, direction, affix, hints, range, once
// round, the log notice, the offer to change status levels), the questions until
// the user stops, and the statistics screen.
#include "learning/test_run.h"

#include <algorithm>
#include <string>

#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "learning/learning_journal.h"
#include "learning/question_screen.h"
#include "learning/status_level_dialog.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace learning {

namespace {

// Takes a test from its settings to its results, with runTest as the driver. setUp settles the
// data file first, because the vocable count and therefore the allowed range depend on it, then
// collects the remaining answers in Settings and may change status levels in the file before the
// first question. The run created from these settings is passed to askNextVocable until the user
// stops, gathering counters and flags on the way, and showTestStatistics reads them at the end.
// The screen helpers mostly write in the colours left by the step before, so their order matters.
const char* const FILE_QUESTION = " Do you want to select a DIFFERENT DATA FILE for testing (Yes/No) ? ";
const char* const NO_VOCABULARY =
    " No vocabulary in this data file !! ***** Input your vocables first ! ******* ";
const char* const DIRECTION_NOTE =
    " *********************** Input number  ( 1 - 3 ) **************************** ";
const char* const DIRECTION_QUESTION =
    " LANGUAGE 1 or LANGUAGE 2 or BOTH languages (3) at random for testing ... ? ";
const char* const DIRECTION_CHOSEN[3] = {
    " You have chosen LANGUAGE 1 for testing !",
    " You have chosen LANGUAGE 2 for testing !",
    " You have chosen BOTH languages at random !",
};
const char* const AFFIX_QUESTION =
    " Should the VOCABLE AFFIX be shown during testing on first try  (Yes/No) ? ";
const char* const HINT_QUESTION =
    " Maximal number of letters to be shown as HINT after wrong answer  (0-9) ? ";
const char* const ONCE_QUESTION =
    " Test ALL vocables just ONCE during first round ............... (Yes/No) ? ";
const char* const LOG_NOTICE_1 = " The program will keep a LOG on wrong answers !";
const char* const LOG_NOTICE_2 = "  It will tend to test these more frequentely for better learning results!";

// The settings of the set-up screen.
struct Settings {
    // The defaults only fill the structure; setUp replaces all of these values before it returns
    // true.
    TestDirection direction = TestDirection::LANGUAGE_1;
    bool showAffix = false;
    // From 0 to 9, where 0 switches the hints off.
    int hintLetters = 0;
    long first = 1;
    long last = 1;
    OnceState once = OnceState::ONCE_OFF;
};

// Text too wide to be centred starts at column 1: a width of 90 would give 40 - 45 = -5.
int centredColumn(long width) { return static_cast<int>(std::max(1L, 40 - width / 2)); }

void drawSetUpScreen() {
    platform::showCursor(false);
    platform::clearScreen();
    ui::fillRows(platform::screen().foreground(), ui::blue);
    platform::setColours(ui::white, ui::blue);
    ui::drawFrame(1, 80, 1, 24);
    const long width = static_cast<long>(data::dataFileName.size()) + 4;
    ui::writeAt(24, centredColumn(width), " <" + data::dataFileName + "> ");
    platform::setColours(ui::bright + ui::white, ui::black);
    ui::drawFrame(29, 50, 2, 4);
    ui::writeAt(3, 30, " TESTING VOCABULARY ");
    // Left set on purpose for what follows, since askYesNo and the other questions choose no
    // colours themselves.
    platform::setColours(ui::white, ui::blue);
}

// A question at a row and column with the cursor after it, answered Yes or No.
std::string askYesNo(int row, int column, const char* question) {
    ui::showAnswerCursor(row, column);
    platform::writeText(question);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    return answer;
}

// The set-up screen until the user keeps the active data file.
void chooseFileForTesting() {
    for (;;) {
        drawSetUpScreen();
        const std::string answer = askYesNo(21, 5, FILE_QUESTION);
        ui::soundUp();
        ui::soundDown();
        if (answer != "Y") return;
        // The loop then redraws the screen with the name of the now active file and asks again, so
        // the user leaves by declining another change.
        data::chooseDataFile();
    }
}

void showNoVocabulary() {
    platform::showCursor(false);
    ui::writeAt(21, 2, NO_VOCABULARY);
    ui::waitAnyKey();
}

TestDirection askDirection() {
    ui::writeAt(21, 2, DIRECTION_NOTE);
    ui::showAnswerCursor(6, 2);
    platform::writeText(DIRECTION_QUESTION);
    // Starts empty, which matches none of the three digits, so at least one key is read. Other
    // keys are ignored silently.
    std::string key;
    while (key != "1" && key != "2" && key != "3") key = ui::readKey();
    ui::clearInside(21);
    ui::clearInside(6);
    ui::soundUp();
    const int choice = key[0] - '0';
    // The digit counts from 1 and the array from 0: key "2" gives choice 2 and the text at index
    // 1.
    ui::writeAt(6, 20, DIRECTION_CHOSEN[choice - 1]);
    // The cast relies on TestDirection numbering its values 1, 2 and 3 in the order of
    // DIRECTION_CHOSEN; renumbering the enumeration would break the choice.
    return static_cast<TestDirection>(choice);
}

int askHintLetters() {
    ui::showAnswerCursor(10, 2);
    platform::writeText(HINT_QUESTION);
    for (;;) {
        const std::string key = ui::readKey();
        // The length check keeps out keys that are reported as more than one character; they get
        // the refusal sound like other wrong keys.
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            platform::writeText(key);
            return key[0] - '0';
        }
        ui::soundDown();
    }
}

long askRangeNumber(int row, const char* label) {
    ui::writeAt(row, 20, label);
    ui::showAnswerCursor(row, 44);
    // The number is returned unchecked; normaliseRange corrects it once both ends are known.
    return ui::digitsToNumber(ui::inputDigits(""));
}

// The two range numbers, swapped when reversed and brought into 1 to count.
void normaliseRange(long& first, long& last, long count) {
    // Swapping first means the limits below cannot reverse the order again. With 30 vocables, 50
    // and 20 become 20 and 50, then 20 and 30.
    if (last < first) std::swap(first, last);
    if (first < 1) first = 1;
    if (last < 1) last = 1;
    // Needs a count of at least 1, which setUp ensures; a count of 0 would undo the lower limit.
    // When both numbers lie above the count, the range shrinks to the last vocable alone.
    if (first > count) first = count;
    if (last > count) last = count;
}

void askRange(Settings& settings, long count) {
    ui::writeAt(12, 20, " Please enter RANGE for TESTING: ");
    ui::writeAt(13, 20, " (Vocable Nr. 1 -");
    platform::writeInteger(count);
    platform::writeText("available)");
    settings.first = askRangeNumber(14, "      between number  ");
    settings.last = askRangeNumber(15, "      and number ...  ");
    normaliseRange(settings.first, settings.last, count);
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::clearInside(17);
    ui::writeAt(17, 20, " Vocable number");
    platform::writeInteger(settings.first);
    platform::writeText("to");
    platform::writeInteger(settings.last);
    platform::writeText("will be tested !");
}

void showLogNotice() {
    platform::setColours(ui::bright + ui::red, ui::black);
    // Paints a black band over columns 3 to 78 of both rows, leaving the frame intact, before the
    // notice is written on it.
    ui::writeAt(21, 3, std::string(76, ' '));
    ui::writeAt(22, 3, std::string(76, ' '));
    ui::writeAt(21, 20, LOG_NOTICE_1);
    platform::showCursor(false);
    ui::writeAt(22, 3, LOG_NOTICE_2);
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(23, 28, "[Hit any key to continue]");
    ui::waitAnyKey();
}

void offerStatusChange(long first, long last) {
    // Removes the log notice and its key prompt, which occupy these three rows.
    for (int row : {21, 22, 23}) ui::clearInside(row);
    ui::showAnswerCursor(22, 10);
    platform::writeText(" MODIFY the STATUS of vocable #");
    platform::writeInteger(first);
    platform::writeText("-");
    platform::writeInteger(last);
    platform::writeText(" ... (Yes/No) ? ");
    const std::string key = ui::readKeyUpper();
    platform::writeText(key);
    // The range has passed normaliseRange, so it meets the dialog's condition 1 <= first <= last
    // <= record count. Keys other than Y leave the levels as they are.
    if (key == "Y") changeStatusLevels(first, last);
}

// The whole set-up screen; false when the data file holds no vocables.
bool setUp(Settings& settings) {
    chooseFileForTesting();
    // Read only after the file choice, because choosing another file changes the count.
    const long count = data::recordCount();
    if (count == 0) {
        showNoVocabulary();
        return false;
    }
    settings.direction = askDirection();
    settings.showAffix = askYesNo(8, 2, AFFIX_QUESTION) == "Y";
    settings.hintLetters = askHintLetters();
    askRange(settings, count);
    // askRange leaves bright brown on black behind, which would otherwise colour the next
    // question.
    platform::setColours(ui::white, ui::blue);
    settings.once = askYesNo(19, 2, ONCE_QUESTION) == "Y" ? OnceState::ONCE_REQUESTED : OnceState::ONCE_OFF;
    showLogNotice();
    offerStatusChange(settings.first, settings.last);
    return true;
}

void writeStatisticsLine(int row, const char* label, long value) {
    ui::writeAt(row, 20, label);
    platform::writeInteger(value);
}

}  // namespace

void runTest() {
    Settings settings;
    if (!setUp(settings)) return;
    // Created only after a successful set-up, so an empty data file starts no session. It has to
    // be a named variable: a temporary would end with this statement instead of lasting through
    // the questions and statistics.
    const JournalSession journal;
    TestRun run = createTestRun(settings.first, settings.last, settings.direction, settings.showAffix,
                                settings.hintLetters, settings.once);
    // The body is empty because the call itself asks the question and returns whether to go on. At
    // least one question is asked.
    while (askNextVocable(run)) {
    }
    showTestStatistics(run);
}

void showTestStatistics(const TestRun& run) {
    platform::setColours(ui::bright + ui::brown, ui::blue);
    platform::showCursor(false);
    platform::clearScreen();
    ui::drawFrame(1, 80, 1, 24);
    // The 12 counts "Data File <" with 11 characters and the closing ">". A name of 12 characters
    // gives a width of 24 and column 28.
    const long nameWidth = static_cast<long>(data::dataFileName.size()) + 12;
    ui::writeAt(6, centredColumn(nameWidth), "Data File <" + data::dataFileName + ">");
    const std::string first = platform::integerText(run.rangeFirst);
    const std::string last = platform::integerText(run.rangeLast);
    const long rangeWidth = static_cast<long>(first.size() + last.size()) + 12;
    ui::writeAt(8, centredColumn(rangeWidth), " Vocable #" + first + " -" + last + " ");
    ui::writeAt(3, 27, "STATISTICS of TEST RESULTS");
    ui::drawFrame(20, 60, 2, 4);
    // Counts questions, so a vocable asked three times adds 3.
    writeStatisticsLine(11, "TOTAL Number of Vocables Tested     : ", run.testNumber);
    writeStatisticsLine(13, "Total Number of RIGHT Answers       : ", run.points);
    // Counts wrong tries, not questions: two wrong tries at one vocable add 2, while an empty
    // answer adds nothing. Right and wrong answers therefore need not add up to the total above.
    writeStatisticsLine(15, "Total Number of WRONG Answers       : ", run.wrongCount);
    writeStatisticsLine(17, "Number of Vocables NOT YET TESTED   : ", run.testedFlag.countBelowOne());
    // Includes vocables that have not been asked at all, because their count of right answers is
    // still 0.
    writeStatisticsLine(19, "Number of Vocables NO RIGHT ANSWER  : ", run.rightCount.countBelowOne());
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(22, 30, "Continue with any key !");
    ui::soundUp();
    ui::attentionSound();
    ui::attentionSound();
    ui::soundUp();
    ui::readKey();
}

}  // namespace learning
