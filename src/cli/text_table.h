// Vocable lists as text: lines of fields separated by a tab or a comma, quoted the
// way RFC 4180 quotes them, below the "#" header lines that Anki writes and reads
// (#separator, #html, #columns, and the columns that hold no note field).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// One line of data: where it starts in the file, its fields as UTF-8, and what is
// wrong with its quoting or with a header line (empty when nothing).
struct TextLine {
    long number = 0;
    std::vector<std::string> fields;
    std::string fault;
};

// A whole text as read.
struct TextTable {
    char separator = '\t';
    bool html = false;                  // #html:true: fields are HTML
    std::vector<TextLine> lines;        // data lines, empty lines left out
    std::vector<TextLine> warnings;     // header lines that were ignored, with why
};

// Reads a text: a byte order mark is skipped, header lines at the top are honoured
// (their separator wins over the given one), fields are unquoted, and the columns
// the header names for GUIDs, note types, decks and tags are dropped.
TextTable readTextTable(std::string_view text, char separator);

// Appends one line: the fields, each quoted when it holds the separator, a quote
// or a line break or starts with "#", then the line end.
void appendTextLine(std::string& out, const std::vector<std::string>& fields, char separator,
                    std::string_view lineEnd);

}  // namespace cli
