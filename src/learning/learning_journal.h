// The learning journal: one line for every judged question of a test run, appended
// to NAME.LOG beside the data file NAME.DAT as UTF-8 text with tab-separated
// columns. It is history only: a journal that cannot be written never changes the
// run, and the first such failure is kept to be told once the program has ended.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/vocable_record.h"
#include "learning/question_screen.h"
#include "learning/test_run.h"

namespace learning {

// The first line of every journal, naming its columns.
inline constexpr std::string_view JOURNAL_HEADER =
    "time\tlanguage\tvocable 1\tvocable 2\toutcome\tstatus before\tstatus after";
// The outcomes of a question as the journal names them: right at the first try,
// right at the second (after the wrong first try and its hint), wrong.
inline constexpr std::string_view OUTCOME_RIGHT = "right";
inline constexpr std::string_view OUTCOME_HINTED = "hinted";
inline constexpr std::string_view OUTCOME_WRONG = "wrong";

// A vocable's field as the journal writes it: the glyphs the screen shows, without
// the blanks around them, as UTF-8.
std::string journalText(const std::array<char, data::FIELD_WIDTH>& field);

// The DOS name of a data file's journal: the same name with the extension .LOG.
std::string journalName(const std::string& dataFileName);

// Keeps the journal of the active data file open for appending while it lives, and
// makes what it appended durable when the test run ends, however it ends.
class JournalSession {
public:
    JournalSession();
    ~JournalSession();
    JournalSession(const JournalSession&) = delete;
    JournalSession& operator=(const JournalSession&) = delete;
};

// Appends the line of one question of the open journal: the vocable in data::record,
// the language asked, the verdicts of its two tries (the second EMPTY when there was
// none) and the status level before the question. A question whose first answer was
// empty was not judged and leaves no line.
void journalQuestion(TestDirection asked, Verdict firstTry, Verdict secondTry, int statusBefore);

// Why a journal could not be written in this run of the program ("the journal of
// NAME.DAT could not be written: NAME.LOG: reason"), or an empty text.
std::string journalFailure();
// Forgets the failure: a fresh run of the program.
void resetJournal();

}  // namespace learning
