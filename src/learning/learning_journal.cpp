// The learning journal: a header for a new file, one whole line per judged question,
// one sync at the end of the run, and the first failure kept for the end.
#include "learning/learning_journal.h"

#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "platform/journal_file.h"

namespace learning {

namespace {

constexpr std::string_view DATA_EXTENSION = ".DAT";
constexpr std::string_view JOURNAL_EXTENSION = ".LOG";

// The journal of the running test, and which data file it belongs to.
platform::AppendFile openJournal;
std::string journalOf;
// The first failure of this run of the program, as it is told.
std::string firstFailure;

void noteFailure() {
    if (!firstFailure.empty()) return;
    firstFailure = "the journal of " + platform::toUtf8(journalOf) + " could not be written: " +
                   platform::toUtf8(journalName(journalOf)) + ": " + openJournal.problem;
}

std::string_view outcomeOf(Verdict firstTry, Verdict secondTry) {
    if (firstTry == Verdict::RIGHT) return OUTCOME_RIGHT;
    return secondTry == Verdict::RIGHT ? OUTCOME_HINTED : OUTCOME_WRONG;
}

void append(std::string_view line) {
    if (openJournal.fd < 0) return;  // failed before: told once, at the end
    if (!platform::appendWhole(openJournal, line)) {
        noteFailure();
        platform::closeAppendFile(openJournal);
    }
}

}  // namespace

std::string journalText(const std::array<char, data::FIELD_WIDTH>& field) {
    return data::trimBlanks(platform::toUtf8(data::trimmedField(field)));
}

std::string journalName(const std::string& dataFileName) {
    std::string name = dataFileName;
    if (name.ends_with(DATA_EXTENSION)) name.resize(name.size() - DATA_EXTENSION.size());
    return name + std::string(JOURNAL_EXTENSION);
}

JournalSession::JournalSession() {
    journalOf = data::dataFileName;
    openJournal = platform::openAppendFile(journalName(journalOf));
    if (openJournal.fd < 0) {
        noteFailure();
        return;
    }
    if (openJournal.empty) append(std::string(JOURNAL_HEADER) + "\n");
}

JournalSession::~JournalSession() {
    if (openJournal.fd >= 0 && !platform::closeAppendFile(openJournal)) noteFailure();
    openJournal = platform::AppendFile{};
}

void journalQuestion(TestDirection asked, Verdict firstTry, Verdict secondTry, int statusBefore) {
    if (firstTry == Verdict::EMPTY) return;
    const data::VocableRecord& r = data::record;
    std::string line = platform::localTimeStamp();
    line += asked == TestDirection::LANGUAGE_2 ? "\t2\t" : "\t1\t";
    line += journalText(r.vocable1) + "\t" + journalText(r.vocable2) + "\t";
    line += std::string(outcomeOf(firstTry, secondTry)) + "\t";
    line += std::to_string(statusBefore) + "\t" + std::to_string(r.status) + "\n";
    append(line);
}

std::string journalFailure() { return firstFailure; }

void resetJournal() {
    if (openJournal.fd >= 0) platform::closeAppendFile(openJournal);
    openJournal = platform::AppendFile{};
    firstFailure.clear();
}

}  // namespace learning
