// The show and modify dialog: the number screen (Enter steps through the file),
// the vocable in its colours, and the change through the entry form, written back
// in place with status level 1.
#include "editing/show_modify_vocable.h"

#include <array>
#include <string>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "ui/field_editor.h"
#include "ui/screen_kit.h"

namespace editing {

namespace {

const char* const NUMBER_PROMPT = "Input NUMBER of VOCABLE ............... ";
const char* const NO_VOCABLES = "      No vocables yet in this data file - first input vocabulary  !           ";
const char* const CHANGE_QUESTION = " Do you want to change these data      (Yes/No)   ?  ";
const char* const ENTER_NEW_DATA = "   ENTER NEW DATA for this vocable  : ";
const char* const EMPTY_VOCABLE = "    No empty string allowed for vocables !   ***  Vocable not saved ! ***     ";
const char* const CORRECT_QUESTION =
    "                    INPUT CORRECT  (Yes/No)  ?                                ";
const char* const SAVED = "  ****************  These changes have been SAVED to file ******************  ";
const char* const NOT_SAVED = "  *************  These changes have NOT been saved to disk ! ***************  ";
const char* const CONTINUE_PROMPT = " ********   Any key continues  !    ********   QUIT with <Q>  ******* ";

// Drawn again for each attempt at a number, with the count just taken from the file.
void drawNumberScreen(long count) {
    ui::fillRows(ui::blue, ui::white);
    platform::setColours(ui::bright + ui::blue, ui::black);
    ui::drawFrame(1, 80, 1, 24);
    ui::drawDivider(20);
    platform::setColours(ui::brightWhite, ui::blue);
    ui::drawFrame(27, 54, 3, 5);
    ui::writeAt(4, 28, " SHOW / MOFIFY VOCABULARY ");
    platform::setColours(ui::blue, ui::white);
    ui::showAnswerCursor(8, 11);
    platform::writeText(NUMBER_PROMPT);
    ui::writeAt(22, 23, " Highest available number is");
    platform::writeInteger(count);
}

void showNoVocables() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    ui::writeAt(8, 2, NO_VOCABLES);
    platform::showCursor(false);
    ui::writeAt(16, 29, " Continue with any key ! ");
    ui::waitAnyKey();
}

// The typed number, or the one after `current` (wrapping to 1) for Enter or 0.
long readNumber(long current, long count) {
    ui::writeAt(8, 55, std::string(23, ' '));
    ui::writeAt(8, 55, " ");
    const long typed = ui::digitsToNumber(ui::inputDigits(""));
    if (typed >= 1) return typed;
    return current + 1 > count ? 1 : current + 1;
}

// The number screen until a number of an existing vocable is chosen; false when
// the file holds none.
bool chooseNumber(long& current) {
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    for (;;) {
        const long count = data::recordCount();
        drawNumberScreen(count);
        // Has to come before the number is read: in an empty file no number could satisfy the test
        // at the end of the loop, and the user would never get out.
        if (count == 0) {
            showNoVocables();
            return false;
        }
        // A number that is too high is kept as the current one. With 10 vocables, 25 is refused,
        // and Enter on the next round gives 1, because 26 lies past the end.
        current = readNumber(current, count);
        platform::locate(8, 55);
        // Prints the number for Enter too, where the user typed none.
        platform::writeInteger(current);
        if (current <= count) return true;
    }
}

// The blank on each side makes 32 columns. A field at column 15 thus ends at 46 and one at 48 ends
// at 79, just inside the frame.
void showField(int row, int column, const std::array<char, data::FIELD_WIDTH>& field) {
    ui::writeAt(row, column, " " + data::paddedField(field) + " ");
}

// Shows the vocable and asks whether to change it; the upper-cased answer.
// The record's two sides, spoken as shown.
void speakRecord() {
    // Works on the shared buffer, so the record must have been read before.
    const data::VocableRecord& r = data::record;
    ui::speakVocables({{1, ui::spokenText(data::paddedField(r.vocable1), data::paddedField(r.affix1))},
                       {2, ui::spokenText(data::paddedField(r.vocable2), data::paddedField(r.affix2))}});
}

// Besides the answer, it leaves the vocable in data::record, where changeVocable picks up the
// texts to edit. No other record may be read between the two calls.
std::string showVocable(long current) {
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    ui::fillRows(ui::blue, ui::white);
    ui::drawFrame(1, 80, 1, 24);
    ui::writeAt(2, 11, "Vocable Nr.");
    platform::writeInteger(current);
    platform::writeText("has the following data: ");
    // Needs a number from 1 to the record count, which chooseNumber guarantees.
    data::readRecord(current);
    platform::setColours(ui::cyan, ui::red);
    ui::writeAt(3, 2, " LANGUAGE 1:");
    showField(3, 15, data::record.vocable1);
    showField(3, 48, data::record.affix1);
    platform::setColours(ui::green, ui::magenta);
    ui::writeAt(4, 2, " LANGUAGE 2:");
    showField(4, 15, data::record.vocable2);
    showField(4, 48, data::record.affix2);
    speakRecord();
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(5, 10, CHANGE_QUESTION);
    // Any key is accepted and printed; the caller treats everything but "Y" as a no.
    const std::string answer = ui::readKeyUpper();
    platform::writeText(answer);
    return answer;
}

// The answer is printed as typed, not turned into "N".
std::string askInputCorrect() {
    platform::setColours(ui::white, ui::black);
    ui::showAnswerCursor(21, 2);
    platform::writeText(CORRECT_QUESTION);
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(21, 49, "   ");
    ui::showAnswerCursor(21, 50);
    const std::string answer = ui::readKeyUpper();
    platform::writeText(answer);
    return answer;
}

// Stores all four texts, changed or not, and sets the level back: a vocable at level 5 returns to
// 1 even if the user confirmed it unaltered. Because the number is that of an existing record, the
// write replaces it and the file does not grow.
void writeBack(long current, const std::string& vocable1, const std::string& affix1,
               const std::string& vocable2, const std::string& affix2) {
    data::storeField(data::record.vocable1, vocable1);
    data::storeField(data::record.affix1, affix1);
    data::storeField(data::record.vocable2, vocable2);
    data::storeField(data::record.affix2, affix2);
    data::record.status = 1;
    data::writeRecord(current);
}

// Edits copies of the four texts, so the buffer and the file keep the old vocable until writeBack.
// Every way out other than a "Y" to the correctness question leaves both unchanged.
void changeVocable(long current) {
    ui::writeAt(6, 20, ENTER_NEW_DATA);
    // The form receives the fields at their full 30 characters. The padding is trimmed off
    // afterwards, and storeField adds it again on saving.
    std::string vocable1 = data::paddedField(data::record.vocable1);
    std::string affix1 = data::paddedField(data::record.affix1);
    std::string vocable2 = data::paddedField(data::record.vocable2);
    std::string affix2 = data::paddedField(data::record.affix2);
    ui::entryForm(vocable1, affix1, vocable2, affix2);
    for (std::string* text : {&vocable1, &affix1, &vocable2, &affix2}) *text = data::trimBlanks(*text);
    // Only the two vocables must have a text; an affix may be cleared. The change is dropped here
    // without the correctness question.
    if (vocable1.empty() || vocable2.empty()) {
        platform::setColours(ui::bright + ui::red, ui::black);
        ui::writeAt(21, 2, EMPTY_VOCABLE);
        ui::warningSound();
        return;
    }
    if (askInputCorrect() == "Y") {
        writeBack(current, vocable1, affix1, vocable2, affix2);
        platform::setColours(ui::bright + ui::brown, ui::blue);
        // Shown after the write has returned, so the message never precedes the saving.
        ui::writeAt(22, 2, SAVED);
    } else {
        platform::setColours(ui::bright + ui::brown, ui::black);
        ui::writeAt(22, 2, NOT_SAVED);
        ui::warningSound();
    }
}

// True when the user quits with Q.
bool askToQuit() {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(23, 5, CONTINUE_PROMPT);
    return ui::readKeyUpper() == "Q";
}

}  // namespace

// The number lives across the passes, which lets Enter step through the file: it starts at 0, so
// the first Enter shows vocable 1, and after a typed 7 in a longer file it shows 8. An empty file
// ends the dialog at once, without the question about quitting.
void showModifyVocable() {
    long current = 0;
    do {
        if (!chooseNumber(current)) return;
        if (showVocable(current) == "Y") changeVocable(current);
    } while (!askToQuit());
}

}  // namespace editing
