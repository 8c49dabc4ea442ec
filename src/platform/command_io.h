// The host side of the command line: a data file by its DOS name, read in pieces
// and replaced whole in one step; text files and the standard streams. Every
// failure raises its numbered condition.
#pragma once

#include <sys/types.h>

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

// Opens a data file by DOS name for reading and writing; a missing one is created.
HeldDataFile holdDataFile(const std::string& dosName);
// Closes the file; one the command created that stayed empty is removed.
void releaseDataFile(HeldDataFile& file);
// The held file's size in bytes.
std::uint64_t heldFileSize(const HeldDataFile& file);

// A replacement of a held file, written in pieces as its bytes come and put in the
// held file's place in one step: a new file beside the file the name leads to (a
// symbolic link is followed and left as it is), named by the rules of a rewrite's
// temporary file with "T~P" as the alternative, with the held file's mode, owner
// and group, made once the first bytes are given, then made durable and renamed
// over it by commit alone. At every moment the file holds either its old bytes or
// the new ones. The first failure (a name that no longer leads to the held file
// too) stops the writing and is kept until commit raises it, so that the command
// can say first what else it found; a replacement that is not committed is removed.
class HeldFileReplacement {
public:
    // A replacement that begins with the held file's first `kept` bytes.
    HeldFileReplacement(const HeldDataFile& file, std::uint64_t kept);
    ~HeldFileReplacement();
    HeldFileReplacement(const HeldFileReplacement&) = delete;
    HeldFileReplacement& operator=(const HeldFileReplacement&) = delete;
    // Adds the bytes after those given before.
    void append(std::string_view bytes);
    // True while no byte was appended.
    bool empty() const { return !started_; }
    // Writes what is left, makes it durable and renames it over the held file, or
    // raises the first failure (the receiver ends the command: nothing is left to
    // run again). Once renamed the change is made: a failing directory sync never
    // undoes it and is given back (0 when none failed).
    int commit();

private:
    void start();
    void writePending();
    void copyKept();

    const HeldDataFile& file_;
    std::uint64_t kept_;
    std::string target_;
    std::string temporary_;
    std::string pending_;
    std::uint64_t written_ = 0;
    int fd_ = -1;
    int failure_ = 0;
    bool started_ = false;
};

// A file read in pieces from any offset, so that no command needs all of it at
// once: a data file by its DOS name or held, a text file, or a stream (kept whole,
// as it can be read only once, unless it is a regular file).
class FilePieces {
public:
    FilePieces(FilePieces&& other) noexcept;
    FilePieces& operator=(FilePieces&&) = delete;
    ~FilePieces();
    // Up to `size` bytes from `offset` into the buffer; fewer only at the end.
    std::size_t readAt(std::uint64_t offset, char* buffer, std::size_t size) const;
    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }

private:
    friend FilePieces dataFilePieces(const std::string& dosName);
    friend FilePieces heldFilePieces(const HeldDataFile& file);
    friend FilePieces textFilePieces(const std::string& hostPath);
    friend FilePieces streamPieces(int fd);
    FilePieces(int fd, bool owned, bool dataFile);

    int fd_ = -1;
    bool owned_ = false;     // closed at the end
    bool dataFile_ = false;  // every read passes the fault seam
    off_t base_ = 0;         // where a stream's regular file stood when it was given
    std::uint64_t size_ = 0;
    std::optional<std::string> kept_;  // a stream that is no regular file, read whole
};

// An existing data file named by its DOS name, opened for reading in pieces.
FilePieces dataFilePieces(const std::string& dosName);
// The held file read in pieces (it stays held by its owner).
FilePieces heldFilePieces(const HeldDataFile& file);
// A host file given by its host path, opened for reading in pieces.
FilePieces textFilePieces(const std::string& hostPath);
// A host file read in pieces, or nothing when there is no file of that name.
std::optional<FilePieces> textFilePiecesIfAny(const std::string& hostPath);
// A stream from where it stands up to its end.
FilePieces streamPieces(int fd);

// Every byte of a stream up to its end.
std::string readStream(int fd);
// Writes every byte to a stream.
void writeStream(int fd, std::string_view bytes);
// True when the stream is a terminal.
bool isTerminal(int fd);
// The columns of the terminal on the stream; else the number in COLUMNS; else 80.
int terminalColumns(int fd);

}  // namespace platform
