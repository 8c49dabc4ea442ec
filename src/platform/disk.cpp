// Files 1 to 3 with fixed-length records, directory search, delete, rename, atomic
// replace and the printer channel. Each operation runs in a loop: a failure raises
// its condition, and the condition's receiver returns only to have it run again.
#include "platform/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/code_page.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/fault_injection.h"
#include "platform/file_io.h"
#include "platform/host_errors.h"

namespace platform {

namespace {

constexpr const char* PRINTER_FILE = "PRINTER.TXT";
constexpr int PRINTER_WIDTH = 80;
// Bytes held unsynced at most: more are made durable first, so that a bulk loop over
// a whole file holds about this much, syncing once for each such part.
constexpr std::size_t HELD_LIMIT = 1 << 20;

// Bytes written since the file's last successful sync, as runs of adjacent bytes in
// the order written. They are held until a sync has made them durable, so that a
// retry after a failed sync writes them again (the kernel may have dropped their
// pages); the last run gathers the writes that follow on from it and goes to the
// file in one write before anything else is asked of the file. A run holds its own
// copy of the bytes, or points into memory its writer lent it (see lendFileRecord).
struct HeldRun {
    off_t offset = 0;
    std::vector<std::uint8_t> bytes;  // the run's own copy
    const std::uint8_t* lent = nullptr;  // or the lender's memory, of lentSize bytes
    std::size_t lentSize = 0;
    std::size_t written = 0;  // leading bytes in the file since they were held or a sync failed
    // Where each write held in the run began, and whether a failed sync has come after
    // it: writing those again is a write of each of them, as the first time was. A
    // lent run is written a record at a time in the order of the file, so its pieces
    // are its records and need no list; its stale marks are made by the first
    // failed sync.
    std::vector<off_t> pieces;
    std::vector<char> stale;
    std::size_t stalePieces = 0;  // how many of them are stale

    bool isLent() const { return lent != nullptr; }
    std::size_t size() const { return isLent() ? lentSize : bytes.size(); }
    const std::uint8_t* data() const { return isLent() ? lent : bytes.data(); }
    std::size_t pieceCount() const { return isLent() ? lentSize / RECORD_LENGTH : pieces.size(); }
    off_t pieceAt(std::size_t i) const {
        return isLent() ? offset + static_cast<off_t>(i * RECORD_LENGTH) : pieces[i];
    }
};

struct OpenFile {
    int fd = -1;
    std::string path;
    std::uint64_t change = 0;  // see fileChangeCount
    std::vector<HeldRun> held;
    std::size_t heldBytes = 0;  // in the runs' own copies
    std::uint64_t lendingRound = 0;  // see lendingRound()
};

struct DiskState {
    std::array<OpenFile, FILE_NUMBERS + 1> files{};  // index 0 unused
    std::vector<std::string> searchMatches;
    std::size_t searchNext = 0;
    int openError = 0;  // errno behind the last refused open, 0 for none
};

}  // namespace

// The source of change counts: it only ever grows, across runs too, so that no two
// openings, closings or writes share a count.
std::uint64_t detail::lastFileChange = 0;

namespace {

// The source of lending rounds: it only ever grows, so that no two rounds of any
// files share a number, and starts above 0, which stands for no round.
std::uint64_t lastLendingRound = 0;

// The file's lent memory is given back: a new round begins.
void endLendingRound(OpenFile& file) { file.lendingRound = ++lastLendingRound; }

DiskState& disk() {
    static DiskState state;
    return state;
}

// A file-size limit must fail the write, not kill the program.
void ignoreFileSizeSignal() {
    static const bool ignored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
    (void)ignored;
}

bool validNumber(int number) { return number >= 1 && number <= FILE_NUMBERS; }

// The open file under a number; raises "Bad file name or number" for any other.
OpenFile& openedFile(int number) {
    while (!validNumber(number) || disk().files[number].fd < 0)
        raiseCondition(ERROR_BAD_FILE_NAME_OR_NUMBER);
    return disk().files[number];
}

// The condition of errno after a failed host call, which is kept as the reason.
int hostRefusal(HostOperation operation) {
    disk().openError = errno;
    return conditionForErrno(errno, operation);
}

// Makes the directory entry of a path durable: 0, or the condition of the failing
// open or sync of its directory, whose errno is kept as the reason.
int syncDirectory(const std::string& path) {
    int error = 0;
    const int refusal = syncDirectoryOf(path, &error);
    if (error != 0) disk().openError = error;
    return refusal;
}

// Opens for reading and writing, creating the file when it is missing: the
// descriptor, or -1 with the condition in `refusal`. A symbolic link whose target
// is missing is created through: the target becomes the new file (where its
// directory is missing, that is reported).
int openOrCreate(const std::string& path, int& refusal) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno == ENOENT) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        refusal = hostRefusal(HostOperation::OPEN);
        return -1;
    }
    const std::string created = realPathOf(path);  // a symbolic link's target where there is one
    refusal = syncDirectory(created);
    if (refusal == 0) return fd;
    // A new name that may not last is taken back, so that a retry creates it again.
    ::unlink(created.c_str());
    ::close(fd);
    return -1;
}

// The host path of a DOS name, the mapping's refusal raised until it passes.
std::string mappedPath(const std::string& dosName) {
    for (;;) {
        MappedPath mapped = mapDosName(dosName);
        if (mapped.refusal == 0) return mapped.path;
        raiseCondition(mapped.refusal);
    }
}

bool fullRead(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
    std::memset(data, 0, size);
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;  // beyond the end: zeros
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

off_t recordOffset(long k) { return static_cast<off_t>(k - 1) * static_cast<off_t>(RECORD_LENGTH); }

// One attempt at writing bytes at an offset; an append that fails leaves the file as
// it was.
int writeOnce(const OpenFile& file, off_t offset, const std::uint8_t* bytes, std::size_t size) {
    struct stat before {};
    if (::fstat(file.fd, &before) != 0) return conditionForErrno(errno, HostOperation::READ_WRITE);
    if (!writeAllAt(file.fd, bytes, size, offset)) {
        const int error = errno;
        if (offset + static_cast<off_t>(size) > before.st_size)
            (void)!::ftruncate(file.fd, std::max(before.st_size, offset));
        return conditionForErrno(error, HostOperation::READ_WRITE);
    }
    return 0;
}

long recordAt(off_t offset) { return static_cast<long>(offset / static_cast<off_t>(RECORD_LENGTH) + 1); }

// Each write held in the run that a failed sync came after passes the seam again.
int rewriteStalePieces(HeldRun& run) {
    for (std::size_t i = 0; i < run.pieceCount() && run.stalePieces > 0; ++i) {
        if (!run.stale[i]) continue;
        if (int fault = takeFault(FaultSite::WRITE, recordAt(run.pieceAt(i)))) return fault;
        run.stale[i] = 0;
        --run.stalePieces;
    }
    return 0;
}

// One attempt at writing what the file lacks of a held run, in one write. A run is
// whole records: where the file cannot take it all (a full disk, a size limit), the
// whole records that reached it stay there and count as written, and a torn record
// beyond the file's old end is cut off.
int writeRunRest(const OpenFile& file, HeldRun& run) {
    struct stat before {};
    if (::fstat(file.fd, &before) != 0) return conditionForErrno(errno, HostOperation::READ_WRITE);
    const off_t start = run.offset + static_cast<off_t>(run.written);
    off_t reached = start;
    while (reached < run.offset + static_cast<off_t>(run.size())) {
        const std::size_t rest = static_cast<std::size_t>(run.offset + static_cast<off_t>(run.size()) - reached);
        const ssize_t put = ::pwrite(file.fd, run.data() + (reached - run.offset), rest, reached);
        if (put < 0 && errno == EINTR) continue;
        if (put > 0) {
            reached += put;
            continue;
        }
        const int error = put == 0 ? ENOSPC : errno;
        if (reached > before.st_size) {
            const off_t wholeEnd = run.offset + (reached - run.offset) / static_cast<off_t>(RECORD_LENGTH) *
                                                    static_cast<off_t>(RECORD_LENGTH);
            reached = std::max(before.st_size, wholeEnd);
            (void)!::ftruncate(file.fd, reached);
        }
        run.written = static_cast<std::size_t>(std::max(reached, start) - run.offset);
        return conditionForErrno(error, HostOperation::READ_WRITE);
    }
    run.written = run.size();
    return 0;
}

// Hands what the file lacks of every held run to it, each run in one write.
int writeHeld(OpenFile& file) {
    for (HeldRun& run : file.held) {
        if (run.written == run.size()) continue;
        if (int fault = rewriteStalePieces(run)) return fault;
        if (int refusal = writeRunRest(file, run)) return refusal;
    }
    return 0;
}

// Notes a write that has just been held in the run, at its end.
void addPiece(HeldRun& run, off_t offset) {
    if (!run.isLent()) run.pieces.push_back(offset);
    if (!run.isLent() || !run.stale.empty()) run.stale.push_back(0);
}

// The piece of the run that begins at the offset, or pieceCount() for none.
std::size_t pieceBeginningAt(const HeldRun& run, off_t offset) {
    if (run.isLent()) return static_cast<std::size_t>(offset - run.offset) / RECORD_LENGTH;
    return static_cast<std::size_t>(std::find(run.pieces.begin(), run.pieces.end(), offset) - run.pieces.begin());
}

// A write again of a piece held in the run: in the file only once written again,
// and fresh, as it passed the seam itself.
void renewPiece(HeldRun& run, off_t offset) {
    run.written = std::min(run.written, static_cast<std::size_t>(offset - run.offset));
    const std::size_t piece = pieceBeginningAt(run, offset);
    if (piece == run.pieceCount()) {
        addPiece(run, offset);
    } else if (piece < run.stale.size() && run.stale[piece]) {
        run.stale[piece] = 0;
        --run.stalePieces;
    }
}

// Holds bytes until a sync: gathered into the last run where they follow on from it
// or fall inside it, else in a new run. Lent bytes join a lent run only where they
// follow on from it in the lender's memory too, copied ones only a copied run.
void hold(OpenFile& file, off_t offset, const std::uint8_t* bytes, std::size_t size, bool lent) {
    if (!file.held.empty()) {
        HeldRun& last = file.held.back();
        const off_t end = last.offset + static_cast<off_t>(last.size());
        const bool sameKind = last.isLent() == lent;
        if (offset == end && sameKind && (!lent || bytes == last.lent + last.lentSize)) {
            if (lent) {
                last.lentSize += size;
            } else {
                // Room for a whole part at once: no run is copied as it grows.
                if (last.bytes.capacity() < last.bytes.size() + size)
                    last.bytes.reserve(std::max(HELD_LIMIT + RECORD_LENGTH, last.bytes.size() + size));
                last.bytes.insert(last.bytes.end(), bytes, bytes + size);
                file.heldBytes += size;
            }
            addPiece(last, offset);
            return;
        }
        if (offset >= last.offset && offset + static_cast<off_t>(size) <= end && sameKind &&
            (!lent || bytes == last.lent + (offset - last.offset))) {
            if (!lent) std::memcpy(last.bytes.data() + (offset - last.offset), bytes, size);
            renewPiece(last, offset);
            return;
        }
    }
    HeldRun run{offset, {}, nullptr, 0, 0, {}, {}, 0};
    if (lent) {
        run.lent = bytes;
        run.lentSize = size;
    } else {
        run.bytes.assign(bytes, bytes + size);
        file.heldBytes += size;
    }
    file.held.push_back(std::move(run));
    addPiece(file.held.back(), offset);
}

void markStale(OpenFile& file) {
    for (HeldRun& run : file.held) {
        run.written = 0;
        run.stale.assign(run.pieceCount(), 1);
        run.stalePieces = run.pieceCount();
    }
}

// Hands the held runs to the file before it is read, measured or closed, raising the
// write's condition until it passes.
void writeHeldOrRaise(OpenFile& file) {
    while (const int refusal = writeHeld(file)) raiseCondition(refusal);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool directoryGone(const std::string& path) {
    struct stat info {};
    return ::stat(directoryOf(path).c_str(), &info) != 0 || info.st_nlink == 0;
}

// 0 while the open file is still the file its name points to; else the condition of
// a vanished file or of its vanished directory.
int vanishedFileRefusal(const OpenFile& file) {
    struct stat open {};
    struct stat named {};
    if (::fstat(file.fd, &open) != 0) return conditionForErrno(errno, HostOperation::READ_WRITE);
    if (open.st_nlink > 0 && ::stat(file.path.c_str(), &named) == 0 && sameFile(open, named)) return 0;
    return directoryGone(file.path) ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
}

// One attempt at making the file's writes durable: what a failed sync may have lost
// is written again first.
int trySyncWrites(OpenFile& file) {
    if (int refusal = writeHeld(file)) return refusal;
    int refusal = takeFault(FaultSite::SYNC);
    if (refusal == 0 && ::fdatasync(file.fd) != 0) refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
    if (refusal != 0) {
        markStale(file);
        return refusal;
    }
    file.held.clear();
    file.heldBytes = 0;
    endLendingRound(file);
    return 0;
}

// The same, where a sync counts only for a file that is still there.
int trySync(OpenFile& file) {
    if (int refusal = trySyncWrites(file)) return refusal;
    return vanishedFileRefusal(file);
}

// One attempt at writing bytes at an offset, held until a sync has made them durable.
// A write that would hold too much makes the earlier ones durable first.
int tryWriteAt(OpenFile& file, off_t offset, const std::uint8_t* bytes, std::size_t size, Durability durability) {
    if (file.heldBytes >= HELD_LIMIT)
        if (int refusal = trySync(file)) return refusal;
    if (int fault = takeFault(FaultSite::WRITE, recordAt(offset))) return fault;
    if (offset < 0) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    hold(file, offset, bytes, size, false);
    return durability == Durability::SYNCED ? trySync(file) : 0;
}

// One attempt at a buffered write into lent memory: the bytes are put there only
// once the write has passed the seam, and held from there.
int tryLendAt(OpenFile& file, off_t offset, const std::uint8_t* bytes, std::uint8_t* into, std::size_t size) {
    if (file.heldBytes >= HELD_LIMIT)
        if (int refusal = trySync(file)) return refusal;
    if (int fault = takeFault(FaultSite::WRITE, recordAt(offset))) return fault;
    if (offset < 0) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    if (into != bytes) std::memmove(into, bytes, size);
    hold(file, offset, into, size, true);
    return 0;
}

// One attempt at writing bytes that their writer keeps: to the file at once, after
// what is held, and not held themselves.
int tryWriteKept(OpenFile& file, off_t offset, const std::uint8_t* bytes, std::size_t size, Durability durability) {
    if (int refusal = writeHeld(file)) return refusal;
    if (int fault = takeFault(FaultSite::WRITE, recordAt(offset))) return fault;
    if (offset < 0) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    if (int refusal = writeOnce(file, offset, bytes, size)) return refusal;
    return durability == Durability::SYNCED ? trySync(file) : 0;
}

int tryWriteRecord(OpenFile& file, long k, const std::uint8_t* buffer, Durability durability) {
    if (k < 1) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    return tryWriteAt(file, recordOffset(k), buffer, RECORD_LENGTH, durability);
}

}  // namespace

int tryOpenFile(int number, const std::string& dosName) {
    ignoreFileSizeSignal();
    disk().openError = 0;
    if (int fault = takeFault(FaultSite::OPEN)) return fault;
    if (!validNumber(number)) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    if (disk().files[number].fd >= 0) return ERROR_FILE_ALREADY_OPEN;
    const MappedPath mapped = mapDosName(dosName);
    if (mapped.refusal != 0) return mapped.refusal;
    int refusal = 0;
    const int fd = openOrCreate(mapped.path, refusal);
    if (fd < 0) return refusal;
    disk().files[number] = OpenFile{fd, mapped.path, ++detail::lastFileChange, {}, 0, 0};
    endLendingRound(disk().files[number]);
    return 0;
}

void openFile(int number, const std::string& dosName) {
    for (;;) {
        stepBoundary();
        const int refusal = tryOpenFile(number, dosName);
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

void closeFile(int number) {
    if (!validNumber(number)) return;
    OpenFile& file = disk().files[number];
    if (file.fd >= 0) {
        // What was written stays written, durable or not, as without the gathering.
        (void)writeHeld(file);
        ::close(file.fd);
        ++detail::lastFileChange;
    }
    file = OpenFile{};
}

void closeAllFiles() {
    for (int number = 1; number <= FILE_NUMBERS; ++number) closeFile(number);
}

void resetDisk() {
    closeAllFiles();
    disk().searchMatches.clear();
    disk().searchNext = 0;
}

std::string openFailureReason() {
    const int error = disk().openError;
    return error == 0 ? std::string() : std::string(std::strerror(error));
}

bool isFileOpen(int number) { return validNumber(number) && disk().files[number].fd >= 0; }

std::int64_t fileLength(int number) {
    for (;;) {
        OpenFile& file = openedFile(number);
        writeHeldOrRaise(file);
        int refusal = takeFault(FaultSite::LENGTH);
        struct stat info {};
        if (refusal == 0) {
            if (::fstat(file.fd, &info) == 0) return info.st_size;
            refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
        }
        raiseCondition(refusal);
    }
}

void readFileRecord(int number, long k, std::uint8_t* buffer) {
    for (;;) {
        OpenFile& file = openedFile(number);
        writeHeldOrRaise(file);
        int refusal = takeFault(FaultSite::READ, k);
        if (refusal == 0 && k < 1) refusal = ERROR_BAD_FILE_NAME_OR_NUMBER;
        if (refusal == 0) {
            if (fullRead(file.fd, buffer, RECORD_LENGTH, recordOffset(k))) return;
            refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
        }
        raiseCondition(refusal);
    }
}

void writeFileRecord(int number, long k, const std::uint8_t* buffer, Durability durability) {
    for (;;) {
        OpenFile& file = openedFile(number);
        file.change = ++detail::lastFileChange;  // even a failed write may have changed it
        const int refusal = tryWriteRecord(file, k, buffer, durability);
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

void lendFileRecord(int number, long k, const std::uint8_t* buffer, std::uint8_t* into) {
    for (;;) {
        OpenFile& file = openedFile(number);
        file.change = ++detail::lastFileChange;  // even a failed write may have changed it
        const int refusal = k < 1 ? ERROR_BAD_FILE_NAME_OR_NUMBER
                                  : tryLendAt(file, recordOffset(k), buffer, into, RECORD_LENGTH);
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

std::uint64_t lendingRound(int number) { return isFileOpen(number) ? disk().files[number].lendingRound : 0; }

void takeBackLentBytes(int number) {
    if (!isFileOpen(number)) return;
    OpenFile& file = disk().files[number];
    for (HeldRun& run : file.held) {
        if (!run.isLent()) continue;
        for (std::size_t i = 0; i < run.pieceCount(); ++i) run.pieces.push_back(run.pieceAt(i));
        run.stale.resize(run.pieceCount(), 0);
        run.bytes.assign(run.lent, run.lent + run.lentSize);
        file.heldBytes += run.lentSize;
        run.lent = nullptr;
        run.lentSize = 0;
    }
    endLendingRound(file);
}

FileState fileState(int number) {
    for (;;) {
        OpenFile& file = openedFile(number);
        writeHeldOrRaise(file);
        struct stat info {};
        if (::fstat(file.fd, &info) == 0)
            return FileState{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                             info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
        raiseCondition(conditionForErrno(errno, HostOperation::READ_WRITE));
    }
}

std::uint64_t fileChangeCount(int number) { return isFileOpen(number) ? disk().files[number].change : 0; }

std::size_t readFileBytes(int number, std::int64_t offset, std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        OpenFile& file = openedFile(number);
        writeHeldOrRaise(file);
        std::size_t done = 0;
        int error = 0;
        while (done < size && error == 0) {
            const ssize_t got = ::pread(file.fd, buffer + done, size - done, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
            if (got == 0) break;  // the end of the file
            if (got > 0)
                done += static_cast<std::size_t>(got);
            else if (errno != EINTR)
                error = errno;
        }
        if (error == 0) {
            std::memset(buffer + done, 0, size - done);  // beyond the end: zeros
            return done;
        }
        raiseCondition(conditionForErrno(error, HostOperation::READ_WRITE));
    }
}

void syncFile(int number) {
    for (;;) {
        const int refusal = trySync(openedFile(number));
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

void syncAfterChange(int number) {
    for (;;) {
        OpenFile& file = openedFile(number);
        // Until the held writes are in the file the change is not made: their
        // failure is an ordinary condition. Only their durability comes after it.
        writeHeldOrRaise(file);
        finishAfterChange([&file] { return trySyncWrites(file); });
        // Written into a file that lost its name, the change is not where the user looks.
        const int refusal = vanishedFileRefusal(file);
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

void deleteFile(const std::string& dosName) {
    for (;;) {
        int refusal = takeFault(FaultSite::DELETE);
        if (refusal == 0) {
            if (::unlink(mappedPath(dosName).c_str()) == 0) return;
            refusal = conditionForErrno(errno, HostOperation::DELETE);
        }
        raiseCondition(refusal);
    }
}

void renameFile(const std::string& fromDosName, const std::string& toDosName) {
    for (;;) {
        int refusal = takeFault(FaultSite::RENAME);
        if (refusal == 0) {
            const std::string from = mappedPath(fromDosName);
            const std::string to = mappedPath(toDosName);
            struct stat info {};
            if (::lstat(to.c_str(), &info) == 0)
                refusal = ERROR_FILE_ALREADY_EXISTS;
            else if (::rename(from.c_str(), to.c_str()) == 0)
                return;
            else
                refusal = conditionForErrno(errno, HostOperation::RENAME);
        }
        raiseCondition(refusal);
    }
}

namespace {

// One attempt at the temporary name and the new file under the number.
int tryStartReplacement(const std::string& dosName, const std::string& alternative, int number,
                        Replacement& replacement) {
    if (!validNumber(number)) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    if (disk().files[number].fd >= 0) return ERROR_FILE_ALREADY_OPEN;
    const MappedPath mapped = mapDosName(dosName);
    if (mapped.refusal != 0) return mapped.refusal;
    replacement.target = realPathOf(mapped.path);
    if (int refusal = temporaryPathBeside(replacement.target, alternative, replacement.temporary)) return refusal;
    int refusal = 0;
    const int fd = createReplacementFile(replacement.temporary, replacement.target, refusal);
    if (fd < 0) return refusal;
    disk().files[number] = OpenFile{fd, replacement.temporary, ++detail::lastFileChange, {}, 0, 0};
    endLendingRound(disk().files[number]);
    return 0;
}

}  // namespace

Replacement startReplacement(const std::string& dosName, const std::string& alternative, int number) {
    ignoreFileSizeSignal();
    for (;;) {
        stepBoundary();
        Replacement replacement;
        const int refusal = tryStartReplacement(dosName, alternative, number, replacement);
        if (refusal == 0) return replacement;
        raiseCondition(refusal);
    }
}

void replaceFile(const Replacement& replacement) {
    while (const int refusal = renameOver(replacement.temporary, replacement.target)) raiseCondition(refusal);
    // The new file is in place: what is left is only making that durable.
    finishAfterChange([&replacement] { return syncDirectory(replacement.target); });
}

bool namesOpenFile(const std::string& dosName, int number) {
    if (!isFileOpen(number)) return false;
    const MappedPath mapped = mapDosName(dosName);
    struct stat named {};
    struct stat open {};
    if (mapped.refusal != 0 || ::stat(mapped.path.c_str(), &named) != 0) return false;
    if (::fstat(disk().files[number].fd, &open) != 0) return false;
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

std::string findFirstFile(const std::string& dosPattern) {
    for (;;) {
        int refusal = takeFault(FaultSite::SEARCH);
        std::string namePattern;
        const MappedPath directory = refusal ? MappedPath{} : mapSearchPattern(dosPattern, namePattern);
        if (refusal == 0) refusal = directory.refusal;
        DIR* dir = refusal ? nullptr : ::opendir(directory.path.c_str());
        if (refusal == 0 && dir == nullptr) refusal = conditionForErrno(errno, HostOperation::SEARCH);
        if (refusal == 0) {
            DiskState& state = disk();
            state.searchMatches.clear();
            state.searchNext = 0;
            while (dirent* entry = ::readdir(dir)) {
                const std::string full = directory.path + "/" + entry->d_name;
                struct stat info {};
                if (::stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
                const std::string name = hostNameToCodePage(entry->d_name);
                if (matchesDosPattern(namePattern, name)) state.searchMatches.push_back(name);
            }
            ::closedir(dir);
            return findNextFile();
        }
        raiseCondition(refusal);
    }
}

std::string findNextFile() {
    DiskState& state = disk();
    if (state.searchNext >= state.searchMatches.size()) return "";
    return state.searchMatches[state.searchNext++];
}

namespace {

constexpr int PRINTER_LOOKS = 8;  // a name that keeps changing under the printer is refused then

bool sameEntry(const struct stat& a, const struct stat& b) { return sameFile(a, b) && a.st_uid == b.st_uid; }

// PRINTER.TXT opened for appending or reading, never through a link planted by
// someone else: a symbolic link is followed only when it belongs to the user running
// the program (as the kernel's protected symlinks do), and nothing is ever created
// through one. -1 with the printer's condition in `refusal`, or with 0 when there is
// nothing to read.
int openPrinterFile(bool forWriting, int& refusal) {
    refusal = ERROR_DEVICE_FAULT;
    const int access = (forWriting ? O_WRONLY | O_APPEND : O_RDONLY) | O_NOCTTY | O_CLOEXEC;
    for (int look = 0; look < PRINTER_LOOKS; ++look) {
        struct stat entry {};
        if (::lstat(PRINTER_FILE, &entry) != 0) {
            if (errno != ENOENT) return -1;
            refusal = 0;
            if (!forWriting) return -1;
            const int fd = ::open(PRINTER_FILE, access | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
            if (fd >= 0) return fd;
            refusal = ERROR_DEVICE_FAULT;
            if (errno != EEXIST) return -1;
            continue;  // made meanwhile: look at it
        }
        const bool link = S_ISLNK(entry.st_mode);
        if (link && entry.st_uid != ::geteuid()) return -1;
        const int fd = ::open(PRINTER_FILE, access | (link ? 0 : O_NOFOLLOW));
        if (fd < 0 && errno != ELOOP && errno != ENOENT) return -1;
        if (fd < 0 && link) return -1;  // a dangling link: nothing is made at its end
        struct stat again {};
        if (fd >= 0 && ::lstat(PRINTER_FILE, &again) == 0 && sameEntry(entry, again)) {
            refusal = 0;
            return fd;
        }
        if (fd >= 0) ::close(fd);  // the name was changed meanwhile: look again
    }
    return -1;
}

// Out of paper, before anything is written, when the bytes would pass the file-size
// limit or find no room on the disk.
int roomFor(int fd, off_t size, std::size_t count) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) + count > limit.rlim_cur)
        return ERROR_OUT_OF_PAPER;
    if (count > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, size, static_cast<off_t>(count)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return ERROR_OUT_OF_PAPER;
    return 0;
}

// Appends the bytes to the open printer file in one write, whole or not at all: room
// is made sure of first, and a write that still fails part way is taken back to the
// length before it, only while the file is as that write left it, so that nothing
// printed before is ever cut and a retry never doubles a part of a line.
int appendWhole(int fd, const std::string& bytes) {
    if (int fault = takeFault(FaultSite::PRINT)) return fault;
    struct stat before {};
    if (::fstat(fd, &before) != 0) return ERROR_DEVICE_FAULT;
    if (int refusal = roomFor(fd, before.st_size, bytes.size())) return refusal;
    if (int fault = takeFault(FaultSite::PRINT)) return fault;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written == static_cast<ssize_t>(bytes.size())) return 0;
    const int error = errno;
    struct stat after {};
    if (written > 0 && ::fstat(fd, &after) == 0 && after.st_size == before.st_size + written)
        (void)!::ftruncate(fd, before.st_size);
    return (written >= 0 || error == ENOSPC || error == EFBIG || error == EDQUOT) ? ERROR_OUT_OF_PAPER
                                                                                 : ERROR_DEVICE_FAULT;
}

int appendToPrinter(const std::string& bytes) {
    if (int fault = takeFault(FaultSite::PRINT)) return fault;
    int refusal = 0;
    const int fd = openPrinterFile(true, refusal);
    if (fd < 0) return refusal;
    refusal = appendWhole(fd, bytes);
    ::close(fd);
    return refusal;
}

// Characters already on the paper's last line, read from the end of the printer
// file: lines left unended, by an earlier run too, keep their place in the count. A
// look that fails gives the printer's condition in `refusal`: a guessed column would
// break a line in the wrong place.
int printerColumn(int& refusal) {
    if ((refusal = takeFault(FaultSite::PRINT)) != 0) return 0;
    const int fd = openPrinterFile(false, refusal);
    if (fd < 0) return 0;
    struct stat info {};
    std::string tail(PRINTER_WIDTH * 4 + 1, '\0');  // 80 characters of up to 4 bytes
    if (::fstat(fd, &info) != 0) refusal = ERROR_DEVICE_FAULT;
    const off_t start = std::max<off_t>(0, info.st_size - static_cast<off_t>(tail.size()));
    const ssize_t got = refusal != 0 ? 0 : ::pread(fd, tail.data(), tail.size(), start);
    ::close(fd);
    if (got < 0) refusal = ERROR_DEVICE_FAULT;
    if (refusal != 0) return 0;
    tail.resize(static_cast<std::size_t>(got));
    const std::size_t lineStart = tail.rfind('\n');
    int characters = 0;
    for (std::size_t i = lineStart == std::string::npos ? 0 : lineStart + 1; i < tail.size(); ++i)
        if ((static_cast<unsigned char>(tail[i]) & 0xC0) != 0x80) ++characters;
    return std::min(characters, PRINTER_WIDTH);
}

// The printer's own line break: the 81st character of a line starts a new one.
std::string printerBytes(const std::string& text, int& column) {
    std::string bytes;
    for (char ch : text) {
        if (column == PRINTER_WIDTH) {
            bytes += '\n';
            column = 0;
        }
        appendUtf8(bytes, glyphOf(static_cast<std::uint8_t>(ch)));
        ++column;
    }
    return bytes;
}

void sendToPrinter(const std::string& text, bool endLine) {
    ignoreFileSizeSignal();
    for (;;) {
        stepBoundary();
        int refusal = 0;
        int column = printerColumn(refusal);
        if (refusal == 0) {
            std::string bytes = printerBytes(text, column);
            if (endLine) bytes += '\n';
            refusal = appendToPrinter(bytes);
        }
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

}  // namespace

void printText(const std::string& text) { sendToPrinter(text, false); }

void printEndLine() { sendToPrinter("", true); }

std::string hostPath(const std::string& dosName) { return mappedPath(dosName); }

void writeFileBytes(int number, std::int64_t offset, const std::uint8_t* buffer, std::size_t size,
                    Durability durability) {
    for (;;) {
        OpenFile& file = openedFile(number);
        file.change = ++detail::lastFileChange;  // even a failed write may have changed it
        const int refusal =
            offset < 0 ? ERROR_BAD_FILE_NAME_OR_NUMBER : tryWriteKept(file, offset, buffer, size, durability);
        if (refusal == 0) return;
        raiseCondition(refusal);
    }
}

int trySyncFile(int number) {
    if (!isFileOpen(number)) return ERROR_BAD_FILE_NAME_OR_NUMBER;
    return trySync(disk().files[number]);
}

}  // namespace platform
