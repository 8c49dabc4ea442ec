// Export: every whole record of the data file becomes one line of trimmed fields,
// or one note of Anki's Basic type (front, back and tags).
#include "cli/vocable_export.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/progress_line.h"
#include "cli/text_table.h"
#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "platform/command_io.h"

namespace cli {

namespace {

constexpr const char* TSV_HEADER = "#separator:tab\n#html:false\n#columns:Vocable 1\tAffix 1\tVocable 2\tAffix 2";
// Anki maps columns to note fields by the names of #columns; the third holds tags.
constexpr const char* ANKI_HEADER =
    "#separator:tab\n#html:true\n#notetype:Basic\n#deck:%DECK%\n#columns:Front\tBack\tTags\n#tags column:3\n";
constexpr const char* ANKI_TAG = "lingotraxer";

// A field as UTF-8 without the blanks around it (a stored 0 shows as a blank too).
std::string exportedField(const std::array<char, data::FIELD_WIDTH>& field) {
    std::string_view text(field.data(), field.size());
    const auto blank = [](char ch) { return ch == ' ' || ch == '\0'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return platform::toUtf8(text);
}

void exportedFields(const data::VocableRecord& vocable, bool withStatus, std::vector<std::string>& fields) {
    fields.resize(withStatus ? 5 : 4);
    fields[0] = exportedField(vocable.vocable1);
    fields[1] = exportedField(vocable.affix1);
    fields[2] = exportedField(vocable.vocable2);
    fields[3] = exportedField(vocable.affix2);
    if (withStatus) fields[4] = std::to_string(vocable.status);
}

// Text as HTML shows it: the characters of markup as references.
std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    for (char ch : text) {
        if (ch == '&') escaped += "&amp;";
        else if (ch == '<') escaped += "&lt;";
        else if (ch == '>') escaped += "&gt;";
        else if (ch == '"') escaped += "&quot;";
        else escaped += ch;
    }
    return escaped;
}

// A vocable and its affix on one line, as the question screen shows them.
std::string noteSide(const std::array<char, data::FIELD_WIDTH>& vocable, const std::array<char, data::FIELD_WIDTH>& affix) {
    const std::string text = exportedField(vocable);
    const std::string note = exportedField(affix);
    return htmlEscaped(note.empty() ? text : text + " " + note);
}

void noteFields(const data::VocableRecord& vocable, std::vector<std::string>& fields) {
    fields.resize(3);
    fields[0] = noteSide(vocable.vocable1, vocable.affix1);
    fields[1] = noteSide(vocable.vocable2, vocable.affix2);
    fields[2] = std::string(ANKI_TAG) + " level" + std::to_string(vocable.status);
}

// The data file's name without directories and extension.
std::string bareName(const std::string& dosName) {
    const std::size_t separator = dosName.find_last_of("\\/:");
    const std::string name = dosName.substr(separator == std::string::npos ? 0 : separator + 1);
    return name.substr(0, name.rfind('.'));
}

std::string headerLines(const ExportRequest& request) {
    if (request.format == Format::CSV) return "";
    if (request.format == Format::ANKI) {
        std::string header = ANKI_HEADER;
        header.replace(header.find("%DECK%"), 6, platform::toUtf8(bareName(request.dataFile)));
        return header;
    }
    return std::string(TSV_HEADER) + (request.withStatus ? "\tStatus\n" : "\n");
}

// The fields of a vocable's line, into the fields of the line before.
void lineFields(const ExportRequest& request, const data::VocableRecord& vocable, std::vector<std::string>& fields) {
    if (request.format == Format::ANKI) noteFields(vocable, fields);
    else exportedFields(vocable, request.withStatus, fields);
}

// Records read at once, and the text gathered before it is written.
constexpr std::size_t RECORDS_PER_PIECE = 512;
constexpr std::size_t OUTPUT_PIECE = 1 << 16;

platform::FilePieces openDataFile(const std::string& dataFile, const std::string& dosName) {
    ConditionsEndCommand guard(dataFile);
    return platform::dataFilePieces(dosName);
}

std::size_t readPiece(const platform::FilePieces& file, const std::string& dataFile, std::uint64_t at,
                      std::string& piece) {
    ConditionsEndCommand guard(dataFile);
    return file.readAt(at, piece.data(), piece.size());
}

// Writes the text gathered so far and forgets it.
void writeOut(const Streams& streams, std::string& text) {
    ConditionsEndCommand guard("standard output");
    platform::writeStream(streams.output, text);
    text.clear();
}

}  // namespace

int exportVocables(const ExportRequest& request, const Streams& streams) {
    const std::string dataFile = platform::toUtf8(request.dataFile);
    const platform::FilePieces file = openDataFile(dataFile, request.dataFile);
    const char separator = request.format == Format::CSV ? ',' : '\t';
    const std::string_view lineEnd = request.format == Format::CSV ? "\r\n" : "\n";
    std::string text = headerLines(request);
    text.reserve(OUTPUT_PIECE + 4096);
    ProgressLine progress =
        startProgress(streams.error, "exporting", static_cast<long>(file.size() / data::RECORD_SIZE));
    std::vector<std::string> fields;
    std::string piece(RECORDS_PER_PIECE * data::RECORD_SIZE, '\0');
    long count = 0;
    for (std::uint64_t at = 0;;) {
        const std::size_t got = readPiece(file, dataFile, at, piece);
        at += got;
        for (std::size_t record = 0; record + data::RECORD_SIZE <= got; record += data::RECORD_SIZE) {
            lineFields(request, data::VocableRecord::fromBytes(reinterpret_cast<const std::uint8_t*>(piece.data()) + record),
                       fields);
            appendTextLine(text, fields, separator, lineEnd);
            showProgress(progress, ++count);
        }
        if (text.size() >= OUTPUT_PIECE || got < piece.size()) writeOut(streams, text);
        if (got < piece.size()) break;
    }
    endProgress(progress, count);
    if (count > data::MAX_RECORDS)
        complain(streams.error, dataFile + ": " + std::to_string(count) +
                                    " vocables exported; the trainer reaches only the first " +
                                    std::to_string(data::MAX_RECORDS));
    return EXIT_OK;
}

}  // namespace cli
