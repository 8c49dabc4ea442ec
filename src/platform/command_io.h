// The host side of the command line: a whole data file by its DOS name, read at
// once and appended to in one write that is made durable once and taken back whole
// when it fails; text files and the standard streams. Every failure raises its
// numbered condition.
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
// Writes the bytes at the offset in one write and makes them durable. When anything
// fails the file is given back its old length and bytes before the condition is
// raised; a write also fails when the name no longer leads to the file written.
void writeBlock(const HeldDataFile& file, std::int64_t offset, std::string_view bytes);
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
