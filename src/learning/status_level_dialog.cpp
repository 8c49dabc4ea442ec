// The status level change dialog: every level of the range to 1 at once, or one
// chosen level replaced by another after N / R / Y, then the offer to modify more.
#include "learning/status_level_dialog.h"

#include <string>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "ui/screen_kit.h"

namespace learning {

namespace {

const char* const ALL_QUESTION_1 = "Do you want to change ALL vocable STATUS LEVELS";
const char* const ALL_QUESTION_2 = "of the selected range to  > 1 <   (Yes/No) ? ";
const char* const ALL_TO_ONE = "The STATUS of the SELECTED vocables will be CHANGED to >";
const char* const QUIT_HINT = "[Enter <0> to QUIT]";
const char* const OLD_LEVEL_QUESTION = "Which vocable STATUS LEVEL would you like to CHANGE  (1-9) ? ";
const char* const DECISION_PROMPT = "<N> for NO changes *** <R> for REDO *** <Y> to ACCEPT : ";
const char* const WORKING = "Working on STATUS LEVEL of vocable #";
const char* const MODIFY_MORE = "Changes DONE !  ***  Modify more STATUS LEVELS (Yes/No) ? ";

// The change to apply: every level to 1, or the old level to the new one.
struct LevelChange {
    bool allToOne = false;
    int oldLevel = 0;
    int newLevel = 1;
};

void textColours() { platform::setColours(ui::bright + ui::white, ui::green); }

void drawScreen(long first, long last) {
    platform::showCursor(false);
    platform::setColours(platform::screen().foreground(), ui::black);
    platform::clearScreen();
    ui::fillRows(platform::screen().foreground(), ui::green);
    textColours();
    ui::drawFrame(1, 80, 1, 24);
    ui::drawFrame(3, 77, 3, 5);
    ui::writeAt(4, 26, " CHANGING the Vocable STATUS");
    ui::writeAt(7, 21, "Range of Selected Vocable Numbers ");
    platform::writeInteger(first);
    platform::writeText("-");
    platform::writeInteger(last);
    ui::writeAt(9, 10, "Vocable status       >");
    platform::setColours(ui::black, ui::white);
    platform::writeText(" 1 ");
    textColours();
    platform::writeText("<   will be tested most frequently");
    ui::writeAt(10, 14, "and vocable status   >");
    platform::setColours(ui::black, ui::white);
    platform::writeText(" 9 ");
    textColours();
    platform::writeText("<   least likely !");
}

// The question whether every level of the range becomes 1; its answer, shown after it.
std::string askAllToOne() {
    ui::writeAt(12, 10, ALL_QUESTION_1);
    platform::endLine();
    ui::showAnswerCursor(13, 25);
    platform::writeText(ALL_QUESTION_2);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    return answer;
}

// Reads keys until one of the digits comes; the others sound when asked to.
char readDigit(const std::string& accepted, bool soundOnRefusal) {
    for (;;) {
        const std::string key = ui::readKey();
        if (key.size() == 1 && accepted.find(key[0]) != std::string::npos) return key[0];
        if (soundOnRefusal) ui::soundDown();
    }
}

// Asks for the old and the new level; false when the user quits with 0.
bool askLevels(LevelChange& change) {
    ui::writeAt(16, 31, QUIT_HINT);
    platform::endLine();
    ui::showAnswerCursor(15, 10);
    platform::writeText(OLD_LEVEL_QUESTION);
    const char oldDigit = readDigit("1234567890", true);
    platform::writeText(std::string(1, oldDigit));
    if (oldDigit == '0') return false;
    change.oldLevel = oldDigit - '0';
    ui::writeAt(16, 10, "CHANGE status level <");
    platform::writeInteger(change.oldLevel);
    platform::writeText("> to what NEW STATUS LEVEL   (1-9) ? ");
    const char newDigit = readDigit("123456789", false);
    platform::writeText(std::string(1, newDigit));
    change.newLevel = newDigit - '0';
    ui::writeAt(18, 10, "ALLRIGHT to CHANGE status of selected vocables from <");
    platform::writeInteger(change.oldLevel);
    platform::writeText("> to <");
    platform::writeInteger(change.newLevel);
    platform::writeText(">");
    return true;
}

// The N / R / Y decision: "N", "R", or "Y" for every other key.
std::string askDecision() {
    ui::clearInside(19);
    platform::setColours(ui::blue, ui::white);
    ui::showAnswerCursor(19, 12);
    platform::writeText(DECISION_PROMPT);
    const std::string key = ui::readKeyUpper();
    if (key == "N") return key;
    const std::string decision = key == "R" ? "R" : "Y";
    platform::writeText(decision);
    return decision;
}

// Every record of the range read, changed where the rule says, and written back;
// the records are made durable together at the end.
void applyChange(long first, long last, const LevelChange& change) {
    textColours();
    platform::showCursor(false);
    ui::writeAt(20, 12, WORKING);
    for (long number = first; number <= last; ++number) {
        platform::locate(20, 47);
        platform::writeInteger(number);
        data::readRecord(number);
        if (change.allToOne) data::record.status = 1;
        else if (data::record.status == change.oldLevel) data::record.status = static_cast<std::int16_t>(change.newLevel);
        data::writeRecordOf(data::DATA_FILE, number, platform::Durability::BUFFERED);
    }
    data::syncRecords(data::DATA_FILE);
}

bool askModifyMore() {
    ui::showAnswerCursor(20, 12);
    ui::soundUp();
    platform::writeText(MODIFY_MORE);
    const std::string key = ui::readKeyUpper();
    platform::writeText(key);
    return key == "Y";
}

}  // namespace

void changeStatusLevels(long first, long last) {
    std::string allAnswer;
    bool allAsked = false;
    for (;;) {
        drawScreen(first, last);
        if (!allAsked) {
            allAnswer = askAllToOne();
            allAsked = true;
        }
        LevelChange change;
        if (allAnswer == "Y") {
            change.allToOne = true;
            allAnswer = "N";
            ui::writeAt(18, 10, ALL_TO_ONE);
            platform::writeInteger(1);
            platform::writeText("<");
        } else {
            if (!askLevels(change)) return;
            const std::string decision = askDecision();
            if (decision == "N") {
                ui::soundDown();
                ui::soundUp();
                return;
            }
            if (decision == "R") continue;
        }
        applyChange(first, last, change);
        if (!askModifyMore()) {
            ui::soundUp();
            return;
        }
    }
}

}  // namespace learning
