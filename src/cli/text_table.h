// Vocable lists as text: lines of fields separated by a tab or a comma, quoted the
// way RFC 4180 quotes them, below the "#" header lines that Anki writes and reads
// (#separator, #html, #columns, and the columns that hold no note field).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FilePieces;
}

namespace cli {

// One line of data: where it starts in the file, its fields as UTF-8, and what is
// wrong with its quoting or with a header line (empty when nothing).
struct TextLine {
    long number = 0;
    std::vector<std::string> fields;
    std::string fault;
};

// What the header lines of a text say.
struct TextTable {
    char separator = '\t';
    bool html = false;                  // #html:true: fields are HTML
    std::vector<TextLine> lines;        // faulty header lines
    std::vector<TextLine> warnings;     // header lines that were ignored, with why
};

struct TextReaderState;

// Reads a text line by line: a byte order mark is skipped, header lines at the top
// are honoured (their separator wins over the given one), fields are unquoted, and
// the columns the header names for GUIDs, note types, decks and tags are dropped.
class TextReader {
public:
    // Reads the header lines of the text, which must outlive the reader.
    TextReader(std::string_view text, char separator);
    // Reads the header lines of a file read in pieces as the lines are asked for; a
    // failing read ends the command with the subject's name. The file must outlive
    // the reader.
    TextReader(const platform::FilePieces& source, char separator, std::string subject);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    // What the header lines said.
    const TextTable& header() const;
    // The next line into `line` (faulty header lines first, then the data lines,
    // empty ones left out), reusing its storage; false at the end of the text.
    bool next(TextLine& line);
    // The number of the file's first line after the header lines.
    long firstDataLine() const { return firstDataLine_; }
    // How many lines of the file follow the header lines.
    long dataLines() const { return dataLines_; }

private:
    std::unique_ptr<TextReaderState> reader_;
    std::size_t headerFaultsGiven_ = 0;
    long firstDataLine_ = 1;
    long dataLines_ = 0;
};

// Appends one line: the fields, each quoted when it holds the separator, a quote
// or a line break or starts with "#", then the line end.
void appendTextLine(std::string& out, const std::vector<std::string>& fields, char separator,
                    std::string_view lineEnd);

}  // namespace cli
