// Rewriting the active data file as a whole (a deletion, a new sort order): the new
// file is built complete under a temporary name and then takes the data file's
// place in one step, so that the name always holds either the old file or the new.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data {

// The temporary name of a rewrite: dataFileName with its last three characters
// replaced by "TMP", or by `alternative` when a file of the "TMP" name exists; a file
// of the alternative name is deleted first, one of the "TMP" name is never touched.
std::string temporaryFileName(const std::string& alternative);

// Rewrites the active data file: record i of the new file is the record numbered
// order[i - 1] of the old one, followed by the old file's bytes from byte `keptFrom`
// to its end unchanged (records beyond those ordered, a partial last record). The
// new file is written as file `temporaryNumber` under the temporary name, made
// durable, closed and renamed over the data file; file 1 is then open on it.
void rewriteDataFile(const std::vector<long>& order, std::int64_t keptFrom, const std::string& temporaryName,
                     int temporaryNumber);

}  // namespace data
