// Data files read in pieces and replaced whole, text files and standard streams for
// the command line. Each
// operation runs in a loop: a failure raises its condition, and the condition's
// receiver returns only to have it run again.
#include "platform/command_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>

#include "platform/conditions.h"
#include "platform/dos_path.h"
#include "platform/fault_injection.h"
#include "platform/file_io.h"
#include "platform/host_errors.h"

namespace platform {

namespace {

// The last three letters of the new file's name when a "TMP" file is in the way.
constexpr const char* REPLACEMENT_ALTERNATIVE = "T~P";

// A file-size limit must fail the write, not kill the program.
void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

std::string mappedPath(const std::string& dosName) {
    for (;;) {
        const MappedPath mapped = mapDosName(dosName);
        if (mapped.refusal == 0) return mapped.path;
        raiseCondition(mapped.refusal);
    }
}

// Reads a stream to its end; false and errno on failure.
bool readToEnd(int fd, std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The name still leads to the file that was written, and the file still has a name.
bool stillNamed(const HeldDataFile& file) {
    struct stat named {};
    struct stat held {};
    if (::stat(file.path.c_str(), &named) != 0 || ::fstat(file.fd, &held) != 0) return false;
    return named.st_dev == held.st_dev && named.st_ino == held.st_ino && held.st_nlink > 0;
}

// The new file is written and synced in pieces of this size, each a file operation.
constexpr std::size_t REPLACEMENT_PIECE = 1 << 18;

// Writes the bytes to the new file from the offset on: 0, or the condition.
int writePieces(int fd, std::string_view bytes, std::uint64_t offset) {
    for (std::size_t at = 0; at < bytes.size(); at += REPLACEMENT_PIECE) {
        if (int fault = takeFault(FaultSite::WRITE)) return fault;
        const std::size_t size = std::min(REPLACEMENT_PIECE, bytes.size() - at);
        if (!writeAllAt(fd, bytes.data() + at, size, static_cast<off_t>(offset + at)))
            return conditionForErrno(errno, HostOperation::READ_WRITE);
    }
    return 0;
}

// Makes the new file's bytes durable: 0, or the condition.
int syncReplacement(int fd) {
    if (int fault = takeFault(FaultSite::SYNC)) return fault;
    return ::fdatasync(fd) == 0 ? 0 : conditionForErrno(errno, HostOperation::READ_WRITE);
}

// Creates the new file beside the file the held file's name leads to: 0, or the
// condition (and no name of a file that is not ours).
int createBeside(const HeldDataFile& file, std::string& target, std::string& temporary, int& fd) {
    if (!stillNamed(file)) return ERROR_PATH_FILE_ACCESS;
    target = realPathOf(file.path);
    int refusal = temporaryPathBeside(target, REPLACEMENT_ALTERNATIVE, temporary);
    if (refusal == 0) fd = createReplacementFile(temporary, target, refusal);
    if (fd < 0) temporary.clear();
    return fd < 0 ? refusal : 0;
}

// Reads `size` bytes from the offset, fewer only at the end of the file; false and
// errno on failure.
bool readFully(int fd, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t read = ::pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

// Runs the directory sync after a replacement took its place; its failure.
int confirmReplacement(const std::string& target) {
    int unconfirmed = 0;
    finishAfterChange([&target, &unconfirmed] { return unconfirmed = syncDirectoryOf(target); });
    return unconfirmed;
}

}  // namespace

HeldDataFile holdDataFile(const std::string& dosName) {
    ignoreFileSizeSignal();
    for (;;) {
        int refusal = takeFault(FaultSite::OPEN);
        if (refusal == 0) {
            HeldDataFile file;
            file.path = mappedPath(dosName);
            file.fd = ::open(file.path.c_str(), O_RDWR | O_CLOEXEC);
            if (file.fd < 0 && errno == ENOENT) {
                // Through a dangling symbolic link too, as the trainer creates its files.
                file.fd = ::open(file.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
                file.created = file.fd >= 0;
            }
            if (file.fd >= 0) return file;
            refusal = conditionForErrno(errno, HostOperation::OPEN);
        }
        raiseCondition(refusal);
    }
}

std::uint64_t heldFileSize(const HeldDataFile& file) {
    for (;;) {
        int refusal = takeFault(FaultSite::READ);
        struct stat info {};
        if (refusal == 0) {
            if (::fstat(file.fd, &info) == 0) return static_cast<std::uint64_t>(info.st_size);
            refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
        }
        raiseCondition(refusal);
    }
}

HeldFileReplacement::HeldFileReplacement(const HeldDataFile& file, std::uint64_t kept) : file_(file), kept_(kept) {}

HeldFileReplacement::~HeldFileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void HeldFileReplacement::append(std::string_view bytes) {
    if (!started_) start();
    if (failure_ != 0) return;
    pending_.append(bytes);
    if (pending_.size() >= REPLACEMENT_PIECE) writePending();
}

int HeldFileReplacement::commit() {
    if (!started_) start();
    if (failure_ == 0) writePending();
    if (failure_ == 0) failure_ = syncReplacement(fd_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (failure_ == 0) failure_ = renameOver(temporary_, target_);
    if (failure_ != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        for (;;) raiseCondition(failure_);  // the bytes are gone: there is nothing to run again
    }
    temporary_.clear();
    return confirmReplacement(target_);
}

void HeldFileReplacement::start() {
    started_ = true;
    ignoreFileSizeSignal();
    failure_ = createBeside(file_, target_, temporary_, fd_);
    if (failure_ == 0) copyKept();
}

void HeldFileReplacement::writePending() {
    failure_ = writePieces(fd_, pending_, written_);
    written_ += pending_.size();
    pending_.clear();
}

void HeldFileReplacement::copyKept() {
    pending_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kept_, REPLACEMENT_PIECE)));
    for (std::uint64_t at = 0; at < kept_ && failure_ == 0;) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(kept_ - at, pending_.size()));
        std::size_t got = 0;
        failure_ = takeFault(FaultSite::READ);
        if (failure_ == 0 && !readFully(file_.fd, at, pending_.data(), size, got))
            failure_ = conditionForErrno(errno, HostOperation::READ_WRITE);
        if (failure_ == 0 && got < size) failure_ = ERROR_PATH_FILE_ACCESS;  // the held file lost its bytes
        if (failure_ == 0) failure_ = writePieces(fd_, std::string_view(pending_.data(), size), at);
        at += size;
    }
    pending_.clear();
    written_ = kept_;
}

FilePieces::FilePieces(int fd, bool owned, bool dataFile) : fd_(fd), owned_(owned), dataFile_(dataFile) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) size_ = static_cast<std::uint64_t>(info.st_size);
}

FilePieces::FilePieces(FilePieces&& other) noexcept
    : fd_(other.fd_), owned_(other.owned_), dataFile_(other.dataFile_), base_(other.base_), size_(other.size_),
      kept_(std::move(other.kept_)) {
    other.owned_ = false;
}

FilePieces::~FilePieces() {
    if (owned_) ::close(fd_);
}

std::size_t FilePieces::readAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    if (kept_) {
        if (offset >= kept_->size()) return 0;
        const std::size_t got = std::min<std::size_t>(size, kept_->size() - offset);
        std::memcpy(buffer, kept_->data() + offset, got);
        return got;
    }
    for (;;) {
        int refusal = dataFile_ ? takeFault(FaultSite::READ) : 0;
        std::size_t got = 0;
        if (refusal == 0) {
            if (readFully(fd_, static_cast<std::uint64_t>(base_) + offset, buffer, size, got)) return got;
            refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
        }
        raiseCondition(refusal);
    }
}

FilePieces dataFilePieces(const std::string& dosName) {
    for (;;) {
        int refusal = takeFault(FaultSite::READ);
        if (refusal == 0) {
            const int fd = ::open(mappedPath(dosName).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) return FilePieces(fd, true, true);
            refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
        }
        raiseCondition(refusal);
    }
}

FilePieces heldFilePieces(const HeldDataFile& file) { return FilePieces(file.fd, false, true); }

FilePieces textFilePieces(const std::string& hostPath) {
    for (;;) {
        const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            FilePieces pieces(fd, true, false);
            struct stat info {};
            if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
                pieces.kept_ = readStream(fd);  // a pipe or a device: read once, here
                pieces.size_ = pieces.kept_->size();
            }
            return pieces;
        }
        raiseCondition(conditionForErrno(errno, HostOperation::READ_WRITE));
    }
}

std::optional<FilePieces> textFilePiecesIfAny(const std::string& hostPath) {
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;
    return textFilePieces(hostPath);
}

FilePieces streamPieces(int fd) {
    FilePieces pieces(fd, false, false);
    struct stat info {};
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && at >= 0) {
        pieces.base_ = std::min(at, info.st_size);
        pieces.size_ = static_cast<std::uint64_t>(info.st_size - pieces.base_);
    } else {
        pieces.kept_ = readStream(fd);
        pieces.size_ = pieces.kept_->size();
    }
    return pieces;
}

void releaseDataFile(HeldDataFile& file) {
    if (file.fd < 0) return;
    struct stat info {};
    if (file.created && ::fstat(file.fd, &info) == 0 && info.st_size == 0 && stillNamed(file)) {
        const std::string created = realPathOf(file.path);  // the file, not a link that led to it
        ::unlink(created.c_str());
        (void)syncDirectoryOf(created);  // tidying up: a failure here loses nothing
    }
    ::close(file.fd);
    file.fd = -1;
}

std::string readStream(int fd) {
    for (;;) {
        std::string bytes;
        if (readToEnd(fd, bytes)) return bytes;
        raiseCondition(conditionForErrno(errno, HostOperation::READ_WRITE));
    }
}

void writeStream(int fd, std::string_view bytes) {
    ignoreFileSizeSignal();
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            raiseCondition(conditionForErrno(written == 0 ? ENOSPC : errno, HostOperation::READ_WRITE));
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

int terminalColumns(int fd) {
    winsize size {};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    const long given = columns != nullptr ? std::strtol(columns, nullptr, 10) : 0;
    return given > 0 && given < 10000 ? static_cast<int>(given) : 80;
}

}  // namespace platform
