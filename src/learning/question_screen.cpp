// The question screen: frame with the file name and the range, the counters, the
// vocable in the asked language, two tries judged exactly, the hint after a wrong
// first try, the level change, the record written back and the continue question.
#include "learning/question_screen.h"

#include <algorithm>

#include "data/vocable_record.h"
#include "learning/learning_journal.h"
#include "learning/level_control.h"
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace learning {

namespace {

// Runs one question from a blank screen to the continue prompt, with askNextVocable as the driver.
// Choosing the vocable loads its record into data::record, and questionSidesFor copies the texts
// out of it as padded fields for showing, speaking and judging. The tries then change the counters
// and flags in TestRun and the status level in data::record, which reaches the data file only when
// askNextVocable writes the record after the last try. Until that write data::record has to keep
// holding the asked vocable, so no step in between may load another one.
const char* const WAIT_MESSAGE = " Please, wait one moment ...  Computer is looking for next vocable ! ";
const char* const EMPTY_ANSWER = "                   Empty string not allowed !                    ";
const char* const RIGHT_TRY = ". TRY RIGHT  !";
const char* const WRONG_TRY = ". TRY WRONG  !";
const char* const SOLUTION_TITLE = "Question(s) and the correct answer(s) :";
const char* const ANSWERS_TITLE = "Your answer(s) :          ";
const char* const ONCE_COMPLETED =
    "  *************  All vocables so far have been tested ONCE !  **************  ";
const char* const CONTINUE_QUESTION =
    "            Continue with testing     (Yes/No)  ?                ";
// Blanks on both sides make the message cover whatever stood on its row. RIGHT_TRY and WRONG_TRY
// are both 14 characters long, so the same lead and tail fit either.
constexpr int TRY_MESSAGE_LEAD = 23;
constexpr int TRY_MESSAGE_TAIL = 25;
// Serves two purposes: it wipes an affix from the screen, and it is what a padded field equals
// when the record has no affix.
const std::string BLANK_FIELD(data::FIELD_WIDTH, ' ');

// The column that centres a text of `width` characters around column 40.
int centredColumn(long width) { return static_cast<int>(std::max(1L, 40 - width / 2)); }

// A label at a place, then the integer after it.
void writeLabelled(int row, int column, const char* label, long value) {
    ui::writeAt(row, column, label);
    platform::writeInteger(value);
}

void drawFrameWork(const TestRun& run) {
    platform::setColours(ui::bright + ui::magenta, ui::blue);
    ui::drawFrame(1, 80, 1, 24);
    // The 4 counts the characters around the name, " <" and "> ". A name of 12 characters gives a
    // width of 16 and column 40 - 8 = 32.
    const long nameWidth = static_cast<long>(data::dataFileName.size()) + 4;
    ui::writeAt(1, centredColumn(nameWidth), " <" + data::dataFileName + "> ");
    const std::string first = platform::integerText(run.rangeFirst);
    const std::string last = platform::integerText(run.rangeLast);
    // The 13 counts the fixed characters of the label: 10 in " Vocable #", 2 in " -" and 1 closing
    // blank. It must change together with that text.
    const long rangeWidth = static_cast<long>(first.size() + last.size()) + 13;
    ui::writeAt(24, centredColumn(rangeWidth), " Vocable #" + first + " -" + last + " ");
    for (int row : {5, 11, 20}) ui::drawDivider(row);
}

// The vocable chosen while the waiting message stands on row 21.
long chooseVocable(TestRun& run) {
    platform::setColours(ui::bright + ui::brown, ui::blue);
    ui::writeAt(21, 7, WAIT_MESSAGE);
    const long number = selectNextVocable(run);
    // Row 21 has to be free again, because the message of a wrong first try is written there.
    ui::clearInside(21);
    return number;
}

// Repaints the level at the place drawHeader used, after a try has changed it in data::record.
void showStatus() {
    platform::setColours(ui::black, ui::white);
    writeLabelled(6, 60, " Status =", data::record.status);
}

// The background of the points counter and the right message: red, or black in
// the black-and-white scheme, where red is light grey.
int rightBackground() { return ui::isBlackAndWhite() ? ui::black : ui::red; }

void drawHeader(const TestRun& run, long number) {
    platform::setColours(ui::bright + ui::red, ui::blue);
    ui::writeAt(3, 33, "VOCABLE TESTING");
    writeLabelled(6, 33, "Vocable #", number);
    platform::setColours(ui::isBlackAndWhite() ? ui::black : ui::red, ui::white);
    writeLabelled(6, 60, " Status =", data::record.status);
    platform::setColours(ui::blue, ui::white);
    writeLabelled(4, 10, " Test #", run.testNumber);
    platform::setColours(ui::white, rightBackground());
    writeLabelled(2, 10, " Points =", run.points);
    platform::setColours(ui::white, ui::black);
    writeLabelled(2, 60, " Wrong  =", run.wrongCount);
}

TestDirection directionOf(const TestRun& run) {
    if (run.testDirection != TestDirection::BOTH_AT_RANDOM) return run.testDirection;
    // A fraction of 0.3 rounds to 0 and asks LANGUAGE_1, while 0.7 rounds to 1 and asks
    // LANGUAGE_2. Another call may decide differently, so askNextVocable calls this once and
    // passes the result on.
    return platform::roundToNearest(platform::randomFraction()) == 0 ? TestDirection::LANGUAGE_1
                                                                     : TestDirection::LANGUAGE_2;
}

void writeQuestion(int column, const std::string& text, const QuestionSides& sides) {
    platform::setColours(ui::bright + sides.questionForeground, sides.questionBackground);
    ui::writeAt(9, column, text);
}

void writeAnswer(int column, const std::string& text, const QuestionSides& sides) {
    platform::setColours(ui::bright + sides.answerForeground, sides.answerBackground);
    ui::writeAt(10, column, text);
}

void showQuestion(const TestRun& run, const QuestionSides& sides) {
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(14, 10, std::string(70, ' '));
    ui::writeAt(15, 10, std::string(70, ' '));
    ui::writeAt(7, 10, "TRANSLATE :");
    writeQuestion(10, sides.questionText, sides);
    writeQuestion(45, sides.questionAffix, sides);
    platform::setColours(ui::white, ui::blue);
    // One blank field does two jobs. With the affix allowed it clears row 10, where the answer's
    // affix will appear; otherwise it covers the question's affix just written on row 9. It
    // therefore has to follow the writing of that affix.
    ui::writeAt(run.showAffixOnFirstTry ? 10 : 9, 45, BLANK_FIELD);
}

// Writes the question's affix too, because showQuestion may have covered it.
void showSolutionTexts(const QuestionSides& sides) {
    writeQuestion(45, sides.questionAffix, sides);
    writeAnswer(10, sides.answerText, sides);
    writeAnswer(45, sides.answerAffix, sides);
}

// The message of a judged try: the try number between blanks, framed by blanks.
void writeTryMessage(int row, int attempt, const char* words) {
    platform::showCursor(false);
    ui::writeAt(row, 10, std::string(TRY_MESSAGE_LEAD, ' '));
    platform::writeInteger(attempt);
    platform::writeText(std::string(words) + std::string(TRY_MESSAGE_TAIL, ' '));
}

// The typed answer of one try, read at its answer line.
std::string readAnswer(int attempt) {
    platform::setColours(ui::black, ui::white);
    ui::writeAt(4, 60, attempt == 2 ? " Second try " : " First try ");
    platform::setColours(ui::bright + ui::white, ui::blue);
    ui::writeAt(13, 10, "ENTER YOUR ANSWER:");
    // The second try gets its own line, so the first answer stays readable above it.
    const int line = attempt == 1 ? 15 : 17;
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(line, 3, platform::integerText(attempt));
    ui::writeAt(line, 5, ".");
    platform::setColours(ui::black, ui::white);
    ui::showAnswerCursor(line, 10);
    return platform::readLine();
}

// An empty answer changes neither the counters nor the level, and as a first try it ends the
// question without a second one.
void judgeEmpty() {
    platform::setColours(ui::bright + ui::brown, ui::black);
    platform::showCursor(false);
    ui::writeAt(22, 10, EMPTY_ANSWER);
    ui::soundDown();
}

void judgeRight(TestRun& run, long number, int attempt, const QuestionSides& sides) {
    ++run.points;
    ++run.rightCount[number];
    platform::setColours(ui::blink + ui::brightWhite, rightBackground());
    writeLabelled(2, 10, " Points =", run.points);
    platform::setColours(ui::brightWhite, rightBackground());
    writeTryMessage(22, attempt, RIGHT_TRY);
    ui::attentionSound();
    showSolutionTexts(sides);
    // Only data::record changes here. After a wrong first try the level has already been lowered,
    // so a right second try brings 5 down to 4 and back to 5.
    raiseStatusLevel();
    showStatus();
}

void showHint(const TestRun& run, const QuestionSides& sides) {
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(19, 4, "Hint");
    platform::setColours(ui::bright + ui::red, ui::green);
    ui::writeAt(19, 10, hintText(sides.answerText, run.maxHintLetters));
    // The comparison works because answerAffix is padded to the same width as BLANK_FIELD; a
    // vocable without an affix gets no second hint.
    if (sides.answerAffix != BLANK_FIELD) ui::writeAt(19, 45, hintText(sides.answerAffix, run.maxHintLetters));
}

void judgeWrong(TestRun& run, int attempt, const QuestionSides& sides) {
    ++run.wrongCount;
    lowerStatusLevel();
    showStatus();
    platform::setColours(attempt == 2 ? ui::blink + ui::white : ui::white, ui::black);
    writeLabelled(2, 60, " Wrong  =", run.wrongCount);
    platform::setColours(ui::brightWhite, ui::black);
    // The first try reports on row 21 and the second on row 22, so both messages can be read
    // together.
    writeTryMessage(20 + attempt, attempt, WRONG_TRY);
    // The check for at least 1 is needed because hintText gives texts of 2 to 5 characters one
    // letter whatever the maximum; without it a setting of 0 would still show hints. After the
    // second try the solution follows, so no hint is given.
    if (attempt == 1 && run.maxHintLetters >= 1) showHint(run, sides);
    ui::warningSound();
    // Uncovers the affix when the settings kept it hidden, so the second try is made with it in
    // view.
    writeQuestion(45, sides.questionAffix, sides);
}

// One try: the answer read and judged, the counters and the level changed.
Verdict tryAnswer(TestRun& run, long number, int attempt, const QuestionSides& sides) {
    const Verdict verdict = judgeAnswer(readAnswer(attempt), sides);
    // Set before the verdict is looked at, so a vocable answered with an empty string also counts
    // as tested in the statistics.
    run.testedFlag[number] = 1;
    switch (verdict) {
        case Verdict::EMPTY: judgeEmpty(); break;
        case Verdict::RIGHT: judgeRight(run, number, attempt, sides); break;
        case Verdict::WRONG: judgeWrong(run, attempt, sides); break;
    }
    return verdict;
}

// The asked vocable with its affix where the screen shows it, in its language.
void speakQuestion(const TestRun& run, const QuestionSides& sides, TestDirection direction) {
    const int language = direction == TestDirection::LANGUAGE_2 ? 2 : 1;
    // The affix is spoken only when it is also visible; otherwise the voice would give away what
    // the screen hides.
    ui::speakVocables({{language, ui::spokenText(sides.questionText, run.showAffixOnFirstTry ? sides.questionAffix : "")}});
}

// The right answer as the solution shows it, in the other language.
void speakAnswer(const QuestionSides& sides, TestDirection direction) {
    const int language = direction == TestDirection::LANGUAGE_2 ? 1 : 2;
    ui::speakVocables({{language, ui::spokenText(sides.answerText, sides.answerAffix)}});
}

void showSolution(const QuestionSides& sides) {
    platform::setColours(ui::bright + ui::white, ui::blue);
    // Longer than "TRANSLATE :" and written at the same place, so it replaces that label
    // completely.
    ui::writeAt(7, 10, SOLUTION_TITLE);
    showSolutionTexts(sides);
}

void announceOnceCompleted() {
    platform::setColours(ui::bright + ui::white, ui::green);
    ui::writeAt(19, 2, ONCE_COMPLETED);
    ui::soundUp();
    ui::soundDown();
    ui::soundUp();
}

bool askToContinue() {
    platform::setColours(ui::blue, ui::white);
    ui::writeAt(23, 10, CONTINUE_QUESTION);
    ui::showAnswerCursor(23, 61);
    // Every key except N goes on with the test.
    return ui::readKeyUpper() != "N";
}

}  // namespace

QuestionSides questionSidesFor(TestDirection direction) {
    const data::VocableRecord& r = data::record;
    QuestionSides sides;
    // Anything but LANGUAGE_2 is treated as LANGUAGE_1, so BOTH_AT_RANDOM must be resolved by
    // directionOf beforehand.
    const bool first = direction != TestDirection::LANGUAGE_2;
    // The fields are padded to full width here because judgeAnswer compares whole fields, trailing
    // blanks included.
    sides.questionText = data::paddedField(first ? r.vocable1 : r.vocable2);
    sides.questionAffix = data::paddedField(first ? r.affix1 : r.affix2);
    sides.answerText = data::paddedField(first ? r.vocable2 : r.vocable1);
    sides.answerAffix = data::paddedField(first ? r.affix2 : r.affix1);
    // Each language keeps its colours on whichever side it stands; the black-and-white
    // scheme shows both as light grey on black.
    const bool mono = ui::isBlackAndWhite();
    const int language1Foreground = mono ? 7 : ui::white;
    const int language1Background = mono ? 0 : ui::cyan;
    const int language2Foreground = mono ? 7 : ui::brown;
    const int language2Background = mono ? 0 : ui::magenta;
    sides.questionForeground = first ? language1Foreground : language2Foreground;
    sides.questionBackground = first ? language1Background : language2Background;
    sides.answerForeground = first ? language2Foreground : language1Foreground;
    sides.answerBackground = first ? language2Background : language1Background;
    return sides;
}

Verdict judgeAnswer(std::string_view typed, const QuestionSides& sides) {
    std::string form = data::trimBlanks(typed);
    // Has to come before the padding: an empty answer filled with blanks would equal a blank affix
    // and be judged right.
    if (form.empty()) return Verdict::EMPTY;
    // Pads or cuts to the field width. With 30 characters, "Haus" gets 26 blanks, and a longer
    // answer loses everything after its 30th character.
    form.resize(data::FIELD_WIDTH, ' ');
    // The affix alone is accepted as well as the translation. Upper and lower case must match.
    if (form == sides.answerText || form == sides.answerAffix) return Verdict::RIGHT;
    return Verdict::WRONG;
}

std::string hintText(std::string_view text, int maxHintLetters) {
    const std::string t = data::trimBlanks(text);
    const long n = static_cast<long>(t.size());
    long shown = 0;
    // At least four characters stay hidden: with a maximum of 5, a text of 6 shows min(5, 2) = 2
    // letters and 4 dots, and a text of 10 shows 5 and 5.
    if (n >= 6) shown = std::min<long>(maxHintLetters, n - 4);
    else if (n >= 2) shown = 1;
    // Keeps a negative maximum from turning into a huge length in the conversions below.
    shown = std::max(0L, shown);
    // Letters and dots together are as long as the trimmed text, so the hint also tells the length
    // of the answer. A single character becomes one dot, and an empty text gives an empty hint.
    return t.substr(0, static_cast<std::size_t>(shown)) + std::string(static_cast<std::size_t>(n - shown), '.');
}

bool askNextVocable(TestRun& run) {
    ++run.testNumber;
    platform::setColours(ui::black, ui::blue);
    platform::showCursor(false);
    platform::clearScreen();
    drawLevelBypass(run);
    drawFrameWork(run);
    const long number = chooseVocable(run);
    drawHeader(run, number);
    // Kept for the journal, since the tries below overwrite the level in data::record.
    const int statusBefore = data::record.status;
    const TestDirection asked = directionOf(run);
    const QuestionSides sides = questionSidesFor(asked);
    showQuestion(run, sides);
    speakQuestion(run, sides, asked);
    const Verdict firstTry = tryAnswer(run, number, 1, sides);
    // Only a wrong first try earns a second one. EMPTY also stands for a second try that did not
    // take place, so the journal receives the same value in both cases.
    const Verdict secondTry = firstTry == Verdict::WRONG ? tryAnswer(run, number, 2, sides) : Verdict::EMPTY;
    showSolution(sides);
    speakAnswer(sides, asked);
    // Written once, after both tries, so the file receives the net level change of the whole
    // question.
    data::writeRecord(number);
    journalQuestion(asked, firstTry, secondTry, statusBefore);
    platform::setColours(ui::white, ui::blue);
    ui::writeAt(13, 10, ANSWERS_TITLE);
    if (checkOnceCompleted(run)) announceOnceCompleted();
    return askToContinue();
}

}  // namespace learning
