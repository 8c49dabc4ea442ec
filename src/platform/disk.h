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
// The host's reason for the last refused open in its own words, or an empty text
// when the refusal was not the host's (a bad name, a planned fault).
std::string openFailureReason();
void closeFile(int number);
void closeAllFiles();
// Closes every file and forgets the search: a fresh run.
void resetDisk();
bool isFileOpen(int number);
// Length of an open file in bytes.
std::int64_t fileLength(int number);
// Reads record k (from 1); bytes beyond the end of the file read as zeros.
void readFileRecord(int number, long k, std::uint8_t* buffer);
// Writes record k (from 1); k = count + 1 appends. SYNCED returns once the record
// is durable; BUFFERED leaves that to the next syncFile, holding the record until
// then and gathering adjacent ones into one write (once about 1 MB is held, a write
// makes what is held durable first). Held records reach the file before it is
// read, measured or closed.
void writeFileRecord(int number, long k, const std::uint8_t* buffer,
                     Durability durability = Durability::SYNCED);
// A buffered write of record k from memory its writer lends: the bytes are put at
// `into` (unless they are there already) once the write has passed, and held from
// there, not copied, until the file's next successful sync or its closing. The
// lender changes that memory meanwhile only by writing into it through here, and
// frees or reuses it only once lendingRound(number) has changed.
void lendFileRecord(int number, long k, const std::uint8_t* buffer, std::uint8_t* into);
// The round of lending of an open file: it changes whenever the memory lent to it is
// no longer needed (a sync made it durable, it was taken back); 0 while none is open.
std::uint64_t lendingRound(int number);
// Copies what is held in lent memory into the disk's own: the memory is free again.
void takeBackLentBytes(int number);
// Makes every buffered write of an open file durable. A write or sync counts as done
// only while the open file is still the file its name points to; after a failed
// sync the retry writes again what the failed sync may have lost.
void syncFile(int number);
// The same for writes whose change the file holds once they are written (a copy):
// a failing sync is reported and tried again, writing again what it may have lost,
// but never undoes them; the change stands also when it cannot be confirmed.
void syncAfterChange(int number);

// Which file is open under a number, how long it is and when it last changed.
struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t length = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileState&) const = default;
};
// The state of an open file as the file system tells it now; no planned failure
// applies, as this is a check and no operation of the program's.
FileState fileState(int number);
// A count that changes whenever a file is opened or closed under the number or
// written through these services; 0 while none is open.
std::uint64_t fileChangeCount(int number);
// The latest of all change counts: unchanged, no file was opened, closed or written.
// Read on every record read, so inline.
namespace detail {
extern std::uint64_t lastFileChange;
}
inline std::uint64_t lastFileChange() { return detail::lastFileChange; }
// Reads up to `size` bytes of an open file from `offset`: the count read, fewer at
// its end, beyond which the buffer is zeros.
std::size_t readFileBytes(int number, std::int64_t offset, std::uint8_t* buffer, std::size_t size);

void deleteFile(const std::string& dosName);
void renameFile(const std::string& fromDosName, const std::string& toDosName);

// A rewrite of a file: the file it replaces, the one its name leads to with every
// symbolic link followed (a link is left as it is), and the new file beside it.
struct Replacement {
    std::string target;     // host paths
    std::string temporary;
};
// Starts the rewrite of the file with the DOS name: the temporary name beside the
// file it replaces by the rules of temporaryPathBeside, created there exclusively and
// never through a link, with the replaced file's mode, owner and group, and open
// under the number.
Replacement startReplacement(const std::string& dosName, const std::string& alternative, int number);
// Renames the finished temporary file over the target in one step and makes that
// durable. Sync and close the finished file first: a file renamed under its open
// name no longer counts as that name's file. Once renamed the change is made: a
// failing directory sync is reported and tried again, but never undoes it.
void replaceFile(const Replacement& replacement);

// True when the DOS name names an existing file that is the open file under the
// number itself (same device and inode), whatever the spelling of the name.
bool namesOpenFile(const std::string& dosName, int number);

// Directory search with * and ? and an optional drive and path: the first matching
// bare name with extension, or an empty text; then the next match of that pattern.
std::string findFirstFile(const std::string& dosPattern);
std::string findNextFile();

// Printer channel: appended to PRINTER.TXT in the current directory as UTF-8; a line
// is ended by itself after 80 characters. Each piece goes out whole or not at all, a
// symbolic link there is followed only when it is the running user's own, and no
// file is made through one (the printer's condition instead).
void printText(const std::string& text);
void printEndLine();

// The host path of a DOS name (for tests and diagnostics); raises on bad names.
std::string hostPath(const std::string& dosName);

// Raw bytes of an open file, for rewrites that keep what lies beyond the records.
// Writes `size` bytes at a byte offset; a write that fails leaves the file's length as it was.
// The bytes go to the file at once and are not held: their writer keeps them, and
// writes them again when a sync of them has failed (see trySyncFile).
void writeFileBytes(int number, std::int64_t offset, const std::uint8_t* buffer, std::size_t size,
                    Durability durability = Durability::SYNCED);
// Makes the buffered writes of an open file durable without raising: 0, or the
// condition number; a caller whose sync failed writes its data again before retrying.
int trySyncFile(int number);

}  // namespace platform
