// Export: the vocables of a data file as UTF-8 text on standard output, one line
// per vocable in file order, as TSV with Anki's header lines, as CSV, or as notes
// for Anki's Basic note type.
#pragma once

#include <string>

#include "cli/command.h"

namespace cli {

// What the export command was asked for.
struct ExportRequest {
    Format format = Format::TSV;
    bool withStatus = false;   // a fifth column with the status level
    std::string dataFile;      // corrected DOS name
};

// Writes the text; the exit status, or a CommandFailure.
int exportVocables(const ExportRequest& request, const Streams& streams);

}  // namespace cli
