// The host side of the command line: a whole data file by its DOS name, read at
// once and replaced whole in one step; text files and the standard streams. Every
// failure raises its numbered condition.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A data file held open by one command.
struct HeldDataFile {
    int fd = -1;
    std::string path;      // the host path the DOS name maps to
    bool created = false;  // the command made the file; it goes again if it stays empty
};

// Every byte of an existing data file named by its DOS name.
std::string readDataFile(const std::string& dosName);
// Opens a data file by DOS name for reading and writing; a missing one is created.
HeldDataFile holdDataFile(const std::string& dosName);
// Every byte of the held file.
std::string readHeldFile(const HeldDataFile& file);
// Replaces the held file by one holding the bytes, in one step: a new file beside
// the file the name leads to (a symbolic link is followed and left as it is), named
// by the rules of a rewrite's temporary file with "T~P" as the alternative, with the
// held file's mode, owner and group, written, made durable and renamed over it. At
// every moment the file holds either its old bytes or the new ones; a failure
// before the rename leaves it as it was and raises its condition, as does a name
// that no longer leads to the held file. Once renamed the change is made: a failing
// directory sync never undoes it and is given back (0 when none failed).
int replaceHeldFile(const HeldDataFile& file, std::string_view bytes);
// Closes the file; one the command created that stayed empty is removed.
void releaseDataFile(HeldDataFile& file);

// Every byte of a host file given by its host path.
std::string readTextFile(const std::string& hostPath);
// Every byte of a host file, or nothing when there is no file of that name.
std::optional<std::string> readTextFileIfAny(const std::string& hostPath);
// Every byte of a stream up to its end.
std::string readStream(int fd);
// Writes every byte to a stream.
void writeStream(int fd, std::string_view bytes);
// True when the stream is a terminal.
bool isTerminal(int fd);
// The columns of the terminal on the stream; else the number in COLUMNS; else 80.
int terminalColumns(int fd);

}  // namespace platform
