// Disk and printer services: files 1 to 3 with fixed-length records, directory
// search, delete, rename and atomic replace, and the printer channel. DOS names are
// mapped to host paths here and nowhere else. Every failure raises its numbered
// condition; an operation returns only when it has succeeded.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr int FILE_NUMBERS = 3;           // files 1 to 3
constexpr std::size_t RECORD_LENGTH = 122;

// How hard a record write is pushed to the disk.
enum class Durability { SYNCED, BUFFERED };

// Opens a file by DOS name under a number for records of RECORD_LENGTH bytes;
// a missing file is created empty.
void openFile(int number, const std::string& dosName);
// The same without raising: 0 when the file is open, else the condition number.
int tryOpenFile(int number, const std::string& dosName);
void closeFile(int number);
void closeAllFiles();
// Closes every file and forgets the search: a fresh run.
void resetDisk();
bool isFileOpen(int number);
// Length of an open file in bytes.
std::int64_t fileLength(int number);
// Reads record k (from 1); bytes beyond the end of the file read as zeros.
void readFileRecord(int number, long k, std::uint8_t* buffer);
// Writes record k (from 1); k = count + 1 appends.
void writeFileRecord(int number, long k, const std::uint8_t* buffer,
                     Durability durability = Durability::SYNCED);
// Makes every buffered write of an open file durable.
void syncFile(int number);

void deleteFile(const std::string& dosName);
void renameFile(const std::string& fromDosName, const std::string& toDosName);
// Renames a finished file over the target in one step and makes that durable.
void replaceFile(const std::string& fromDosName, const std::string& targetDosName);

// True when the DOS name names an existing file that is the open file under the
// number itself (same device and inode), whatever the spelling of the name.
bool namesOpenFile(const std::string& dosName, int number);

// Directory search with * and ? and an optional drive and path: the first matching
// bare name with extension, or an empty text; then the next match of that pattern.
std::string findFirstFile(const std::string& dosPattern);
std::string findNextFile();

// Printer channel: appended to PRINTER.TXT in the current directory as UTF-8; a line
// is ended by itself after 80 characters.
void printText(const std::string& text);
void printEndLine();

// The host path of a DOS name (for tests and diagnostics); raises on bad names.
std::string hostPath(const std::string& dosName);

}  // namespace platform

namespace platform {

// Raw bytes of an open file, for rewrites that keep what lies beyond the records:
// reads `size` bytes at a byte offset, those beyond the end of the file as zeros.
void readFileBytes(int number, std::int64_t offset, std::uint8_t* buffer, std::size_t size);
// Writes `size` bytes at a byte offset; a write that fails leaves the file's length as it was.
void writeFileBytes(int number, std::int64_t offset, const std::uint8_t* buffer, std::size_t size,
                    Durability durability = Durability::SYNCED);
// Makes the buffered writes of an open file durable without raising: 0, or the
// condition number; a caller whose sync failed writes its data again before retrying.
int trySyncFile(int number);

}  // namespace platform
