// Import: read the text line by line, check every line against the data file and
// write the new records into the file's replacement as they come, then put it in
// the file's place in one step, or report every faulty line and write nothing
// (with --skip-invalid: write the good lines and list the faulty ones).
#include "cli/vocable_import.h"

#include <array>
#include <utility>
#include <vector>

#include "cli/compact_text_map.h"
#include "cli/progress_line.h"
#include "cli/text_table.h"
#include "cli/unicode_text.h"
#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "platform/command_io.h"
#include "platform/file_lock.h"
#include "platform/visible_text.h"

namespace cli {

namespace {

constexpr const char* FIELD_NAMES[] = {"vocable 1", "affix 1", "vocable 2", "affix 2"};

// The vocables of the data file and of the lines taken, each once: the trimmed
// vocable 1 and vocable 2 of a record as one text, the first one's length first.
using KnownVocables = CompactTextMap<bool>;

// A line checked: the record it makes, or every reason it cannot make one.
struct CheckedLine {
    data::VocableRecord vocable;
    std::vector<std::string> faults;
    bool transliterated = false;
};

// How the fields of the text are read.
struct FieldRules {
    bool html = false;
    bool transliterate = false;
};

// The data file's lock, held for the whole import so that no trainer has the file
// open meanwhile; given up on every way out.
struct TrainerLockGuard {
    ~TrainerLockGuard() { platform::releaseDataFileLock(); }
};

// The data file held for the whole import, released on every way out.
struct HeldFileGuard {
    platform::HeldDataFile file;
    ~HeldFileGuard() { platform::releaseDataFile(file); }
};

// The input as messages name it.
std::string inputName(const ImportRequest& request) {
    return request.input == "-" ? "standard input" : platform::visibleText(request.input);
}

platform::FilePieces openInput(const ImportRequest& request, const Streams& streams) {
    ConditionsEndCommand guard(inputName(request));
    return request.input == "-" ? platform::streamPieces(streams.input) : platform::textFilePieces(request.input);
}

// The four texts of a line in record order, from two or four columns.
std::array<const std::string*, 4> recordTexts(const std::vector<std::string>& fields) {
    static const std::string none;
    if (fields.size() == 2) return {&fields[0], &none, &fields[1], &none};
    return {&fields[0], &fields[1], &fields[2], &fields[3]};
}

// A field in code page 437 without its blanks; faults are added with the field's name.
std::string checkedText(const std::string& utf8, const FieldRules& rules, int index, CheckedLine& checked) {
    const std::string_view name = FIELD_NAMES[index];
    std::vector<std::string>& faults = checked.faults;
    const CodePageText converted = toCodePage(rules.html ? htmlToText(utf8) : utf8, rules.transliterate);
    if (!converted.fault.empty()) {
        faults.push_back(std::string(name) + ": " + converted.fault);
        return "";
    }
    checked.transliterated = checked.transliterated || converted.transliterated;
    std::string text = data::trimBlanks(converted.text);
    if (text.size() > static_cast<std::size_t>(data::FIELD_WIDTH))
        faults.push_back(std::string(name) + " is longer than " + std::to_string(data::FIELD_WIDTH) + " characters");
    if (text.empty() && (index == 0 || index == 2)) faults.push_back(std::string(name) + " is empty");
    return text;
}

std::int16_t checkedStatus(const std::string& utf8, bool html, std::vector<std::string>& faults) {
    const std::string level = data::trimBlanks(html ? htmlToText(utf8) : utf8);
    if (level.size() == 1 && level[0] >= '1' && level[0] <= '9') return static_cast<std::int16_t>(level[0] - '0');
    faults.push_back("status \"" + platform::visibleText(level) + "\" is not a level from 1 to 9");
    return 1;
}

CheckedLine checkLine(const TextLine& line, const FieldRules& rules) {
    CheckedLine checked;
    if (!line.fault.empty()) {
        checked.faults.push_back(line.fault);
        return checked;
    }
    const std::size_t columns = line.fields.size();
    if (columns != 2 && columns != 4 && columns != 5) {
        checked.faults.push_back(std::to_string(columns) + (columns == 1 ? " field" : " fields") +
                                 ", but 2, 4 or 5 are read");
        return checked;
    }
    const std::array<const std::string*, 4> texts = recordTexts(line.fields);
    const std::array fields = {&checked.vocable.vocable1, &checked.vocable.affix1, &checked.vocable.vocable2,
                               &checked.vocable.affix2};
    for (std::size_t index = 0; index < fields.size(); ++index)
        data::storeField(*fields[index], checkedText(*texts[index], rules, static_cast<int>(index), checked));
    checked.vocable.status = columns == 5 ? checkedStatus(line.fields[4], rules.html, checked.faults) : 1;
    return checked;
}

std::string vocablesOf(const data::VocableRecord& vocable) {
    const std::string first = data::trimmedField(vocable.vocable1);
    return static_cast<char>(first.size()) + first + data::trimmedField(vocable.vocable2);
}

// Records of the data file read at once.
constexpr std::size_t RECORDS_PER_PIECE = 512;

// The vocables of the data file, with room for those of the lines.
KnownVocables storedVocables(const platform::HeldDataFile& file, long before, long lines) {
    const platform::FilePieces records = platform::heldFilePieces(file);
    KnownVocables stored;
    const auto count = static_cast<std::size_t>(before + lines);
    stored.reserve(count, count * (2 * data::FIELD_WIDTH + 1));
    std::string piece(RECORDS_PER_PIECE * data::RECORD_SIZE, '\0');
    for (std::uint64_t at = 0;;) {
        const std::size_t got = records.readAt(at, piece.data(), piece.size());
        at += got;
        for (std::size_t record = 0; record + data::RECORD_SIZE <= got; record += data::RECORD_SIZE)
            stored.insert(vocablesOf(data::VocableRecord::fromBytes(
                reinterpret_cast<const std::uint8_t*>(piece.data()) + record)));
        if (got < piece.size()) return stored;
    }
}

// The report of faulty lines, kept in pieces that are never copied as it grows.
constexpr std::size_t REPORT_PIECE = 1 << 16;
using FaultReport = std::vector<std::string>;

// What checking all lines gave: the vocables added to the replacement, the report
// of faulty lines.
struct ImportPlan {
    long added = 0;
    FaultReport report;
    long faultyLines = 0;
    long skipped = 0;
    long transliterated = 0;  // lines with a transliterated character
};

void reportLine(FaultReport& report, const std::string& input, long line, const std::string& fault) {
    if (report.empty() || report.back().size() >= REPORT_PIECE) report.emplace_back().reserve(REPORT_PIECE + 256);
    report.back() += input + ":" + std::to_string(line) + ": " + fault + "\n";
}

ImportPlan planImport(const ImportRequest& request, TextReader& reader, const platform::HeldDataFile& file,
                      long before, platform::HeldFileReplacement& replacement, const Streams& streams) {
    const TextTable& table = reader.header();
    ImportPlan plan;
    KnownVocables known;
    if (request.skipDuplicates) known = storedVocables(file, before, reader.dataLines());
    long room = data::MAX_RECORDS - before;
    const FieldRules rules{table.html, request.transliterate};
    const std::string input = inputName(request);
    for (const TextLine& warning : table.warnings) reportLine(plan.report, input, warning.number, warning.fault);
    ProgressLine progress = startProgress(streams.error, "importing", reader.dataLines());
    TextLine line;
    while (reader.next(line)) {
        CheckedLine checked = checkLine(line, rules);
        showProgress(progress, line.number - reader.firstDataLine() + 1);
        if (checked.faults.empty() && request.skipDuplicates && !known.insert(vocablesOf(checked.vocable))) {
            ++plan.skipped;
            continue;
        }
        if (checked.faults.empty() && room-- <= 0)
            checked.faults.push_back("the data file would hold more than " + std::to_string(data::MAX_RECORDS) +
                                     " vocables");
        if (!checked.faults.empty()) {
            for (const std::string& fault : checked.faults) reportLine(plan.report, input, line.number, fault);
            ++plan.faultyLines;
            continue;
        }
        plan.transliterated += checked.transliterated ? 1 : 0;
        const auto bytes = checked.vocable.toBytes();
        replacement.append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ++plan.added;
    }
    endProgress(progress, reader.dataLines());
    return plan;
}

// Refuses a data file that a trainer has open, under whatever name. Taken once the
// file is held, so that a file the import creates is locked too; a failed look at it
// ends the import with its condition. Where the file system keeps no locks, the
// import goes on as the trainer does.
void refuseFileInUse(const ImportRequest& request, const std::string& dataFile, platform::HeldDataFile& held) {
    if (platform::lockDataFile(request.dataFile) != platform::LockOutcome::IN_USE) return;
    held.created = false;  // a trainer that has it now keeps it, even if it was made just now
    throw CommandFailure{EXIT_FAILED, dataFile + ": the data file is open in a trainer; nothing imported"};
}

// The parsed records reach the file: its replacement, the data file's whole records
// and the new ones after them, takes the file's place in one step, so that the file
// holds either all of the import or none of it, whenever the import ends.
void writeImport(platform::HeldFileReplacement& replacement, const std::string& dataFile, const Streams& streams) {
    if (replacement.empty()) return;
    const int unconfirmed = replacement.commit();
    if (unconfirmed != 0)
        complain(streams.error, dataFile + ": " + conditionText(unconfirmed) +
                                    " while making the import durable; the vocables are imported");
}

std::string counted(long count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// Lists the faulty lines and header warnings; ends the import when a faulty line
// refuses the whole text or left nothing to import.
void reportFaults(const ImportRequest& request, const ImportPlan& plan, const Streams& streams) {
    if (!plan.report.empty()) {
        ConditionsEndCommand reportGuard("standard error");
        for (const std::string& piece : plan.report) platform::writeStream(streams.error, piece);
    }
    if (plan.faultyLines == 0) return;
    const std::string input = inputName(request);
    const std::string faulty = counted(plan.faultyLines, "faulty line");
    if (!request.skipInvalid || plan.added == 0)
        throw CommandFailure{EXIT_FAILED, input + ": " + faulty + ", nothing imported"};
    complain(streams.error, input + ": " + faulty + " skipped, " +
                                counted(plan.added, "vocable") +
                                " imported");
}

// What the import did besides: lines left out or changed, and the new count.
void reportDone(const ImportRequest& request, const ImportPlan& plan, const std::string& dataFile,
                long before, const Streams& streams) {
    const std::string input = inputName(request);
    if (plan.skipped > 0) complain(streams.error, input + ": " + counted(plan.skipped, "duplicate line") + " left out");
    if (plan.transliterated > 0)
        complain(streams.error, input + ": " + counted(plan.transliterated, "line") + " changed by transliteration");
    if (!request.quiet)
        tell(streams.error, "imported " + std::to_string(plan.added) + " vocables into " + dataFile + " (now " +
                                std::to_string(before + plan.added) + ")");
}

}  // namespace

int importVocables(const ImportRequest& request, const Streams& streams) {
    const platform::FilePieces text = openInput(request, streams);
    TextReader reader(text, request.format == Format::CSV ? ',' : '\t', inputName(request));
    const std::string dataFile = platform::toUtf8(request.dataFile);
    ConditionsEndCommand guard(dataFile);
    TrainerLockGuard lock;
    HeldFileGuard held{platform::holdDataFile(request.dataFile)};
    refuseFileInUse(request, dataFile, held.file);
    const long before = static_cast<long>(platform::heldFileSize(held.file) / data::RECORD_SIZE);
    // A partial last record gives way to the first new one, as when the trainer appends.
    platform::HeldFileReplacement replacement(held.file, static_cast<std::uint64_t>(before) * data::RECORD_SIZE);
    const ImportPlan plan = planImport(request, reader, held.file, before, replacement, streams);
    reportFaults(request, plan, streams);
    writeImport(replacement, dataFile, streams);
    reportDone(request, plan, dataFile, before, streams);
    return EXIT_OK;
}

}  // namespace cli
