// Rewriting the active data file as a whole (a deletion, a new sort order): the new
// file is built complete under a temporary name and then takes the data file's
// place in one step, so that the name always holds either the old file or the new.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace data {

// Rewrites the active data file: record i of the new file is the record numbered
// order[i - 1] of the old one, followed by the old file's bytes from byte `keptFrom`
// to its end unchanged (records beyond those ordered, a partial last record). The
// new file is written as file `temporaryNumber` beside the file that dataFileName
// leads to (a symbolic link is followed and left as it is), under that file's name
// with its last three characters replaced by "TMP", or by `alternative` when
// something of the "TMP" name exists (it is never touched; something left of the
// alternative name is removed first). It takes the old file's mode, owner and
// group, is made durable, closed and renamed over the old file; file 1 is then open
// on it.
void rewriteDataFile(const std::vector<long>& order, std::int64_t keptFrom, const std::string& alternative,
                     int temporaryNumber);

}  // namespace data
