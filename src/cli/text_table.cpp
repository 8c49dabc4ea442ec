// Reading and writing delimited vocable lists with their header lines.
#include "cli/text_table.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <utility>

#include "cli/command.h"
#include "platform/command_io.h"
#include "platform/visible_text.h"

namespace cli {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Bytes of a text read in pieces at once, and what may stay before the line read.
constexpr std::size_t TEXT_PIECE = 1 << 16;

// Header keys that name a column holding no note field.
constexpr std::string_view FOREIGN_COLUMNS[] = {"guid column", "notetype column", "deck column", "tags column"};
// Header keys that say nothing about the fields of a vocable.
constexpr std::string_view NOTE_HEADERS[] = {"columns", "notetype", "deck", "tags"};

struct NamedSeparator {
    std::string_view name;
    char separator;
};
constexpr NamedSeparator SEPARATORS[] = {
    {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"space", ' '}, {"pipe", '|'}, {"colon", ':'},
};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The separator a header value names: a name or the character itself; 0 for none.
char separatorNamed(std::string_view value) {
    if (value.size() == 1 && std::string_view("\t,; |:").find(value[0]) != std::string_view::npos) return value[0];
    const std::string name = lowerCase(trimmed(value));
    for (const NamedSeparator& entry : SEPARATORS)
        if (name == entry.name) return entry.separator;
    return 0;
}

}  // namespace

// The state of reading one text: the bytes at hand are the whole text, or those of
// a file read in pieces from the start of the line being read on.
struct TextReaderState {
    std::string_view text;
    std::size_t at = 0;
    long line = 1;
    TextTable table;
    std::vector<long> droppedColumns;  // from 1
    const platform::FilePieces* source = nullptr;
    std::string subject;     // the file as a failing read names it
    std::string buffer;      // the bytes at hand of a file read in pieces
    std::uint64_t fetched = 0;  // bytes of the file read so far
    bool exhausted = false;

    // Reads the next piece of the file after the bytes at hand; false at its end.
    bool refill() {
        if (source == nullptr || exhausted) return false;
        const std::size_t had = buffer.size();
        buffer.resize(had + TEXT_PIECE);
        std::size_t got = 0;
        {
            ConditionsEndCommand guard(subject);
            got = source->readAt(fetched, buffer.data() + had, TEXT_PIECE);
        }
        buffer.resize(had + got);
        fetched += got;
        exhausted = got == 0;
        text = buffer;
        return got > 0;
    }
    // Forgets the bytes before the line about to be read.
    void dropReadLines() {
        if (source == nullptr || at < TEXT_PIECE) return;
        buffer.erase(0, at);
        text = buffer;
        at = 0;
    }
    // True when the text holds a byte at the index, reading on as needed.
    bool hasByte(std::size_t index) {
        while (index >= text.size())
            if (!refill()) return false;
        return true;
    }
    bool atEnd() { return !hasByte(at); }
    // The first line feed from the index on, or npos.
    std::size_t lineFeedFrom(std::size_t from) {
        for (std::size_t searched = from;;) {
            const std::size_t found = text.find('\n', searched);
            if (found != std::string_view::npos) return found;
            searched = std::max(searched, text.size());
            if (!refill()) return found;
        }
    }
    // True at a line end (LF, CR LF, or a CR that ends the text), which is consumed.
    bool takeLineEnd() {
        if (!atLineEnd()) return false;
        at += text[at] == '\r' ? 2 : 1;
        at = std::min(at, text.size());
        ++line;
        return true;
    }
    bool atLineEnd() { return text[at] == '\n' || (text[at] == '\r' && (!hasByte(at + 1) || text[at + 1] == '\n')); }
};

namespace {

void fault(TextReaderState& reader, long number, std::string reason) {
    reader.table.lines.push_back(TextLine{number, {}, std::move(reason)});
}

void applyHeader(TextReaderState& reader, std::string_view header, long number) {
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos) return;  // a comment
    const std::string key = lowerCase(trimmed(header.substr(1, colon - 1)));
    const std::string_view value = header.substr(colon + 1);
    if (key == "separator") {
        reader.table.separator = separatorNamed(value);
        if (reader.table.separator == 0)
            fault(reader, number, "unknown separator \"" + platform::visibleText(value) + "\"");
    } else if (key == "html") {
        const std::string flag = lowerCase(trimmed(value));
        if (flag != "true" && flag != "false") fault(reader, number, "#html must be true or false");
        reader.table.html = flag == "true";
    } else if (std::find(std::begin(FOREIGN_COLUMNS), std::end(FOREIGN_COLUMNS), key) != std::end(FOREIGN_COLUMNS)) {
        const std::string digits(trimmed(value));
        const bool isNumber = !digits.empty() && digits.size() < 6 &&
                             std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!isNumber || std::stol(digits) < 1) fault(reader, number, "#" + key + " must be a column number");
        else reader.droppedColumns.push_back(std::stol(digits));
    } else if (std::find(std::begin(NOTE_HEADERS), std::end(NOTE_HEADERS), key) == std::end(NOTE_HEADERS)) {
        reader.table.warnings.push_back(
            TextLine{number, {}, "warning: unknown header line \"" + platform::visibleText(header) + "\" ignored"});
    }
}

void readHeaderLines(TextReaderState& reader) {
    while (!reader.atEnd() && reader.text[reader.at] == '#') {
        std::size_t end = reader.lineFeedFrom(reader.at);
        if (end == std::string_view::npos) end = reader.text.size();
        std::string_view header = reader.text.substr(reader.at, end - reader.at);
        if (!header.empty() && header.back() == '\r') header.remove_suffix(1);
        applyHeader(reader, header, reader.line);
        reader.at = std::min(end + 1, reader.text.size());
        ++reader.line;
    }
}

// A quoted field from its opening quote on; false when the text ends inside it.
bool readQuotedField(TextReaderState& reader, std::string& field) {
    ++reader.at;
    while (!reader.atEnd()) {
        const char ch = reader.text[reader.at++];
        if (ch == '\r' && !reader.atEnd() && reader.text[reader.at] == '\n') continue;  // CR LF is one line break
        if (ch != '"') {
            if (ch == '\n') ++reader.line;
            field += ch;
        } else if (!reader.atEnd() && reader.text[reader.at] == '"') {
            field += '"';
            ++reader.at;
        } else {
            return true;
        }
    }
    return false;
}

void readPlainField(TextReaderState& reader, std::string& field, char separator) {
    for (;;) {
        const std::string_view text = reader.text;
        std::size_t stop = reader.at;
        while (stop < text.size() && text[stop] != separator && text[stop] != '\n' && text[stop] != '\r') ++stop;
        field.append(text.substr(reader.at, stop - reader.at));
        reader.at = stop;
        if (reader.atEnd() || reader.text[reader.at] == separator || reader.atLineEnd()) return;
        field += reader.text[reader.at++];  // a carriage return inside the field
    }
}

// Skips the rest of a faulty line.
void skipLine(TextReaderState& reader) {
    while (!reader.atEnd() && !reader.takeLineEnd()) ++reader.at;
}

// The dropped columns from the last to the first, each once.
void orderDroppedColumns(TextReaderState& reader) {
    std::vector<long>& columns = reader.droppedColumns;
    std::sort(columns.begin(), columns.end(), std::greater<>());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
}

void dropForeignColumns(const TextReaderState& reader, std::vector<std::string>& fields, std::size_t& count) {
    for (long column : reader.droppedColumns) {
        if (column > static_cast<long>(count)) continue;
        std::rotate(fields.begin() + (column - 1), fields.begin() + column, fields.begin() + static_cast<long>(count));
        --count;
    }
}

// One data line, which may run over several lines of the file inside quotes. The
// line's fields keep their storage from the line before.
void readDataLine(TextReaderState& reader, TextLine& line) {
    const char separator = reader.table.separator;
    line.number = reader.line;
    line.fault.clear();
    std::size_t count = 0;
    for (;; ++count) {
        if (count == line.fields.size()) line.fields.emplace_back();
        std::string& field = line.fields[count];
        field.clear();
        if (!reader.atEnd() && reader.text[reader.at] == '"') {
            if (!readQuotedField(reader, field)) {
                line.fault = "a quoted field is not closed";
                line.fields.clear();
                return;
            }
            if (!reader.atEnd() && reader.text[reader.at] != separator && !reader.atLineEnd()) {
                line.fault = "text after the closing quote of a field";
                line.fields.clear();
                skipLine(reader);
                return;
            }
        } else {
            readPlainField(reader, field, separator);
        }
        if (reader.atEnd() || reader.takeLineEnd()) break;
        ++reader.at;  // the separator
    }
    ++count;
    dropForeignColumns(reader, line.fields, count);
    line.fields.resize(count);
}

bool needsQuotes(std::string_view field, char separator) {
    if (!field.empty() && field.front() == '#') return true;
    return std::any_of(field.begin(), field.end(),
                       [separator](char ch) { return ch == separator || ch == '"' || ch == '\n' || ch == '\r'; });
}

}  // namespace

namespace {

// Reads the byte order mark and the header lines.
void readTop(TextReaderState& reader, char separator) {
    if (reader.hasByte(BYTE_ORDER_MARK.size() - 1) && reader.text.starts_with(BYTE_ORDER_MARK))
        reader.at = BYTE_ORDER_MARK.size();
    reader.table.separator = separator;
    readHeaderLines(reader);
    orderDroppedColumns(reader);
}

// The lines of a text that has `lineFeeds` line feeds, the last byte `last`.
long linesOf(long lineFeeds, bool empty, char last) { return lineFeeds + (!empty && last == '\n' ? 0 : 1); }

// The lines of the file from the offset on, read in pieces of their own.
long linesFrom(const platform::FilePieces& source, std::uint64_t offset, const std::string& subject) {
    ConditionsEndCommand guard(subject);
    std::string piece(TEXT_PIECE, '\0');
    long lineFeeds = 0;
    char last = 0;
    bool empty = true;
    for (std::size_t got; (got = source.readAt(offset, piece.data(), piece.size())) > 0; offset += got) {
        lineFeeds += static_cast<long>(std::count(piece.data(), piece.data() + got, '\n'));
        last = piece[got - 1];
        empty = false;
    }
    return linesOf(lineFeeds, empty, last);
}

// Nothing of a text whose separator is unknown is read.
void stopAtUnknownSeparator(TextReaderState& reader) {
    if (reader.table.separator != 0) return;
    reader.at = reader.text.size();
    reader.exhausted = true;
}

}  // namespace

TextReader::TextReader(std::string_view text, char separator) : reader_(std::make_unique<TextReaderState>()) {
    TextReaderState& reader = *reader_;
    reader.text = text;
    readTop(reader, separator);
    firstDataLine_ = reader.line;
    const std::string_view data = reader.text.substr(reader.at);
    dataLines_ = linesOf(static_cast<long>(std::count(data.begin(), data.end(), '\n')), data.empty(),
                         data.empty() ? 0 : data.back());
    stopAtUnknownSeparator(reader);
}

TextReader::TextReader(const platform::FilePieces& source, char separator, std::string subject)
    : reader_(std::make_unique<TextReaderState>()) {
    TextReaderState& reader = *reader_;
    reader.source = &source;
    reader.subject = std::move(subject);
    readTop(reader, separator);
    firstDataLine_ = reader.line;
    dataLines_ = linesFrom(source, reader.fetched - reader.text.size() + reader.at, reader.subject);
    stopAtUnknownSeparator(reader);
}

TextReader::~TextReader() = default;

const TextTable& TextReader::header() const { return reader_->table; }

bool TextReader::next(TextLine& line) {
    TextReaderState& reader = *reader_;
    if (headerFaultsGiven_ < reader.table.lines.size()) {
        line = reader.table.lines[headerFaultsGiven_++];
        return true;
    }
    while (!reader.atEnd()) {
        reader.dropReadLines();
        const bool emptyLine = reader.atLineEnd();
        readDataLine(reader, line);
        if (!emptyLine || !line.fault.empty()) return true;
    }
    return false;
}

void appendTextLine(std::string& out, const std::vector<std::string>& fields, char separator,
                    std::string_view lineEnd) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += separator;
        if (!needsQuotes(fields[i], separator)) {
            out += fields[i];
            continue;
        }
        out += '"';
        for (char ch : fields[i]) {
            if (ch == '"') out += '"';
            out += ch;
        }
        out += '"';
    }
    out += lineEnd;
}

}  // namespace cli
