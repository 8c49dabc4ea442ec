// Append-only text files beside a data file (the learning journal): opened without
// following a planted symbolic link, appended one whole line per write, made durable
// once when closed. Nothing here raises a condition: a failure is told to the caller
// in the host's own words, as a journal that cannot be written loses only history,
// and no operation here passes the fault seam of the program's files.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// An append-only file, or the reason it has none (fd -1 and `problem` set).
struct AppendFile {
    int fd = -1;
    std::string path;      // the host path
    bool created = false;  // this open made the file
    bool empty = false;    // the file held no bytes when it was opened
    std::string problem;   // why the file could not be opened, written or synced
};

// Opens the host file of a DOS name for appending, creating it when missing. A
// symbolic link, a directory or anything but a regular file is refused.
AppendFile openAppendFile(const std::string& dosName);
// Appends the bytes in one write; a write that fails is taken back whole. False,
// with `problem` set, when the file is not open or the write failed.
bool appendWhole(AppendFile& file, std::string_view bytes);
// Makes the appended bytes durable (and a new file's name with them) and closes the
// file; false with `problem` set when that failed.
bool closeAppendFile(AppendFile& file);

// The local time now as ISO 8601 with its offset, e.g. "2026-12-25T17:40:03+01:00".
std::string localTimeStamp();

}  // namespace platform
