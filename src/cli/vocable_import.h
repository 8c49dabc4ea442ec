// Import: the lines of a UTF-8 text appended to a data file as new vocables, all
// of them or none: every line is checked first, and one faulty line stops all
// (or, when asked, is left out and listed).
#pragma once

#include <string>

#include "cli/command.h"

namespace cli {

// What the import command was asked for.
struct ImportRequest {
    Format format = Format::TSV;
    bool skipDuplicates = false;  // leave out lines whose two vocables a record has
    bool skipInvalid = false;     // leave out faulty lines instead of refusing the text
    bool transliterate = false;   // replace characters the code page lacks where iconv can
    bool quiet = false;           // no line that tells what was imported
    std::string input;            // host path of the text, "-" for standard input
    std::string dataFile;         // corrected DOS name
};

// Checks and appends; the exit status, or a CommandFailure.
int importVocables(const ImportRequest& request, const Streams& streams);

}  // namespace cli
