// The input dialog of new vocables: the screen with the next number, one entry
// after another through the entry form, the correctness question, the optional
// check for doubles, and the append of each confirmed vocable with status level 1.
#include "editing/input_new_vocables.h"

#include <string>

#include "data/vocable_record.h"
#include "platform/console.h"
#include "ui/field_editor.h"
#include "ui/screen_kit.h"

namespace editing {

namespace {

// ON is the one state in which judgeEntry looks for doubles. OFF and QUIT_ASKING both skip the
// check; they differ only in where the user declined, at the opening question or at a double. Once
// the state has left NOT_YET_ASKED, the question does not return during the call.
enum class DuplicateWarning { NOT_YET_ASKED, ON, OFF, QUIT_ASKING };
// judgeEntry decides among these, and actOnOutcome reduces them to three: REFUSED and
// CANCEL_REFUSED both become AGAIN after their message or sound. The loops in inputNewVocables
// therefore only meet AGAIN, SAVE and LEAVE.
enum class EntryOutcome { AGAIN, SAVE, REFUSED, CANCEL_REFUSED, LEAVE };

// The four texts of the form: vocable1, affix1, vocable2, affix2.
struct Texts {
    std::string vocable1, affix1, vocable2, affix2;
};

// What one run of the dialog keeps.
struct InputDialog {
    // Set by drawScreen and valid until the next save, since repeated entries write nothing to the
    // file.
    long newNumber = 1;  // the number the next saved vocable gets
    DuplicateWarning duplicateWarning = DuplicateWarning::NOT_YET_ASKED;
    EntryOutcome outcome = EntryOutcome::SAVE;
    Texts texts;
};

const char* const INPUT_BANNER = " **************************  INPUT new vocables !  ************************** ";
const char* const WARNING_QUESTION = "WARNING MESSAGE if similar vocable already exists in active file ? (Y/N) : ";
const char* const CORRECT_QUESTION =
    "                    Input correct  (Yes/No)  ?                                ";
const char* const EMPTY_VOCABLE = "    No empty string allowed for vocable !  *****  Data NOT saved ! ******     ";
const char* const CANCEL_QUESTION = " CANCEL input  (Yes/No)  ?  ";
const char* const NOT_SAVED = "  *************        Vocable has NOT been saved  !       *****************  ";
const char* const CONTINUE_PROMPT = "  ************    Any key continues   ***********   QUIT  with <Q> *********  ";
const char* const DOUBLE_QUESTION = " has DOUBLE: SAVE vocable anyhow ? [Y/N/Quit asking] : ";
const char* const FILE_FULL = "  Data file is FULL: 32767 vocables !  *****  No more vocables can be added ! ";
const char* const ANY_KEY = " Continue with any key ! ";

// Covers columns 2 to 79, the inside of the frame drawn from column 1 to 80.
const std::string BLANKS_78(78, ' ');

// Takes the next number from the length of the file, so after each append the redraw moves on by
// itself. With 32766 records the number is 32767 and still allowed; with 32767 it is 32768, which
// the caller must refuse before any entry starts.
void drawScreen(InputDialog& dialog) {
    dialog.newNumber = data::recordCount() + 1;
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    ui::fillRows(ui::blue, ui::white);
    // startEntry reads SAVE as the sign to begin with blank texts.
    dialog.outcome = EntryOutcome::SAVE;
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::drawFrame(1, 80, 1, 24);
    ui::drawDivider(5);
    // Red on white would be grey on grey in black and white.
    platform::setColours(ui::colourMode == 0 ? ui::black : ui::red, ui::white);
    ui::writeAt(3, 10, " INPUT NEW VOCABLES     ");
    if (dialog.newNumber > data::MAX_RECORDS) return;  // a full file has no next number
    ui::writeAt(3, 44, "    Vocable Nr. ");
    platform::writeInteger(dialog.newNumber);
}

// A file of 32767 vocables cannot grow: record numbers are 16-bit.
void refuseFullFile() {
    platform::showCursor(false);
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::writeAt(21, 2, FILE_FULL);
    ui::warningSound();
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(22, 29, ANY_KEY);
    ui::waitAnyKey();
}

// Runs inside the first startEntry of a call, after the banner, because the question takes over
// the banner's row 21. Any answer other than "Y" switches the check off.
void askDuplicateWarning(InputDialog& dialog) {
    platform::setColours(ui::bright + ui::green, ui::black);
    ui::soundUp();
    ui::writeAt(21, 2, BLANKS_78);
    ui::showAnswerCursor(21, 3);
    platform::writeText(WARNING_QUESTION);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    dialog.duplicateWarning = answer == "Y" ? DuplicateWarning::ON : DuplicateWarning::OFF;
}

// Prepares the screen and the state for one entry. The outcome left by the entry before decides
// about the texts: after a save they start blank, after AGAIN they stay, so the user can correct
// what was typed instead of typing it again.
void startEntry(InputDialog& dialog) {
    if (dialog.outcome == EntryOutcome::SAVE) dialog.texts = Texts{" ", " ", " ", " "};
    platform::setColours(ui::black, ui::white);
    platform::showCursor(false);
    // Removes the form, a shown double and the messages of the entry before; the heading with the
    // vocable number in row 3 stays.
    for (int row = 8; row <= 23; ++row) ui::clearInside(row);
    // This must follow the test for SAVE above. It is also the default result: judgeEntry simply
    // returns when the input is not confirmed, and the entry is repeated.
    dialog.outcome = EntryOutcome::AGAIN;
    ui::writeAt(21, 2, INPUT_BANNER);
    if (dialog.duplicateWarning == DuplicateWarning::NOT_YET_ASKED) askDuplicateWarning(dialog);
}

// Trimming makes a text of blanks empty, which judgeEntry tests for, and gives isDouble the same
// form that trimmedField returns.
void editTexts(Texts& texts) {
    ui::entryForm(texts.vocable1, texts.affix1, texts.vocable2, texts.affix2);
    for (std::string* text : {&texts.vocable1, &texts.affix1, &texts.vocable2, &texts.affix2})
        *text = data::trimBlanks(*text);
}

// The question below the form, answered by one key; "Y" or "N".
std::string askInputCorrect() {
    platform::setColours(ui::white, ui::black);
    ui::showAnswerCursor(21, 2);
    platform::writeText(CORRECT_QUESTION);
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(21, 49, "   ");
    ui::showAnswerCursor(21, 50);
    const std::string answer = ui::readYesNo();
    platform::writeText(answer);
    return answer;
}

// Expects the double in data::record, as checkDoubles has just read it. The padded texts are 30
// characters each, so they fully cover those of a double shown before.
void showDouble(long k) {
    platform::setColours(ui::brightWhite, ui::cyan);
    ui::writeAt(9, 30, "Vocable #");
    platform::writeInteger(k);
    platform::writeText(" ");
    ui::writeAt(15, 30, "DOUBLE !?");
    ui::writeAt(11, 30, data::paddedField(data::record.vocable1));
    ui::writeAt(13, 30, data::paddedField(data::record.affix1));
    ui::writeAt(17, 30, data::paddedField(data::record.vocable2));
    ui::writeAt(19, 30, data::paddedField(data::record.affix2));
}

// "Y", "Q" or "N" for the double shown.
std::string askAboutDouble(long k) {
    platform::setColours(ui::bright + ui::green, ui::black);
    ui::clearInside(21);
    ui::writeAt(21, 4, "Vocable #");
    platform::writeInteger(k);
    platform::writeText(DOUBLE_QUESTION);
    // The column depends on how many digits the number has, so it is taken from the cursor.
    ui::showAnswerCursor(21, platform::cursorColumn());
    std::string answer = ui::readKeyUpper();
    // Every other key counts as "N", so a slip of the finger refuses the save rather than storing
    // a double.
    if (answer != "Y" && answer != "Q") answer = "N";
    platform::writeText(answer);
    ui::soundUp();
    return answer;
}

// One matching side is enough, and the affixes do not count. The comparison is exact, so a
// difference in upper and lower case makes two vocables distinct. Neither text is empty here,
// because judgeEntry has turned such entries away.
bool isDouble(const Texts& texts) {
    return data::trimmedField(data::record.vocable1) == texts.vocable1 ||
           data::trimmedField(data::record.vocable2) == texts.vocable2;
}

// Every record with the same text in language 1 or language 2 is shown and asked in turn.
void checkDoubles(InputDialog& dialog) {
    const long count = data::recordCount();
    for (long k = 1; k <= count; ++k) {
        // This overwrites the shared record buffer, so the new vocable has to stay in dialog.texts
        // until the search is over.
        data::readRecord(k);
        if (!isDouble(dialog.texts)) continue;
        showDouble(k);
        const std::string answer = askAboutDouble(k);
        if (answer == "Q") {
            // The outcome remains SAVE: the user stops the questions, not the saving. This vocable
            // is stored without a look at the remaining records, and later entries are not
            // checked.
            dialog.duplicateWarning = DuplicateWarning::QUIT_ASKING;
            return;
        }
        if (answer == "N") {
            dialog.outcome = EntryOutcome::REFUSED;
            ui::soundDown();
            return;
        }
    }
}

// An empty vocable is also the way out of the dialog. Only "Y" leaves; any other key brings the
// form back with its texts.
void askToCancel(InputDialog& dialog) {
    platform::setColours(ui::bright + ui::red, ui::black);
    ui::writeAt(21, 2, EMPTY_VOCABLE);
    ui::warningSound();
    // White on red would be grey on grey in black and white.
    platform::setColours(ui::white, ui::colourMode == 0 ? ui::black : ui::red);
    ui::writeAt(22, 25, CANCEL_QUESTION);
    ui::showAnswerCursor(22, platform::cursorColumn());
    dialog.outcome = ui::readKeyUpper() == "Y" ? EntryOutcome::LEAVE : EntryOutcome::CANCEL_REFUSED;
}

void judgeEntry(InputDialog& dialog) {
    // Both vocables are required, while the affixes may stay empty.
    if (dialog.texts.vocable1.empty() || dialog.texts.vocable2.empty()) {
        askToCancel(dialog);
        return;
    }
    if (askInputCorrect() != "Y") return;
    // Set before the search, because checkDoubles only ever takes the permission back by changing
    // it to REFUSED.
    dialog.outcome = EntryOutcome::SAVE;
    if (dialog.duplicateWarning == DuplicateWarning::ON) checkDoubles(dialog);
}

// Fills all four fields and the status, so nothing remains of a record that checkDoubles read into
// the same buffer. The number is the record count plus one, which makes the write an append.
void appendVocable(const InputDialog& dialog) {
    data::storeField(data::record.vocable1, dialog.texts.vocable1);
    data::storeField(data::record.affix1, dialog.texts.affix1);
    data::storeField(data::record.vocable2, dialog.texts.vocable2);
    data::storeField(data::record.affix2, dialog.texts.affix2);
    data::record.status = 1;
    data::writeRecord(dialog.newNumber);
}

// The message comes after the write, so that a failed write never shows as saved.
void saveVocable(const InputDialog& dialog) {
    appendVocable(dialog);
    platform::setColours(ui::blue, ui::white);
    ui::clearInside(21);
    ui::writeAt(21, 30, "Vocable Nr.");
    platform::writeInteger(dialog.newNumber);
    platform::writeText("has been saved !");
}

// SAVE and LEAVE pass through unchanged, since the loops of inputNewVocables still have to act on
// them.
void actOnOutcome(InputDialog& dialog) {
    switch (dialog.outcome) {
        case EntryOutcome::CANCEL_REFUSED:
            dialog.outcome = EntryOutcome::AGAIN;
            ui::soundDown();
            break;
        case EntryOutcome::LEAVE: ui::soundDown(); break;
        case EntryOutcome::SAVE: saveVocable(dialog); break;
        case EntryOutcome::AGAIN:
        case EntryOutcome::REFUSED:
            platform::setColours(ui::bright + ui::brown, ui::black);
            ui::writeAt(21, 2, NOT_SAVED);
            ui::warningSound();
            dialog.outcome = EntryOutcome::AGAIN;
            break;
    }
}

void askToContinue(InputDialog& dialog) {
    platform::setColours(ui::white, ui::blue);
    platform::showCursor(false);
    ui::writeAt(22, 2, CONTINUE_PROMPT);
    // Q after a save loses nothing, as the record is already written; after a refused entry the
    // typed texts are dropped.
    if (ui::readKeyUpper() == "Q") dialog.outcome = EntryOutcome::LEAVE;
    ui::clearInside(22);
}

// One entry: the form, the questions and what they decide.
void runEntry(InputDialog& dialog) {
    startEntry(dialog);
    editTexts(dialog.texts);
    judgeEntry(dialog);
    actOnOutcome(dialog);
    if (dialog.outcome != EntryOutcome::LEAVE) askToContinue(dialog);
}

}  // namespace

// The inner loop repeats one entry under the same number until it is saved or left. A save falls
// through to the outer loop, which redraws the screen with the next number and checks again
// whether the file is full.
void inputNewVocables() {
    InputDialog dialog;
    for (;;) {
        drawScreen(dialog);
        if (dialog.newNumber > data::MAX_RECORDS) {
            refuseFullFile();
            return;
        }
        do runEntry(dialog);
        while (dialog.outcome == EntryOutcome::AGAIN);
        if (dialog.outcome == EntryOutcome::LEAVE) return;
    }
}

}  // namespace editing
