// Whole data files, text files and standard streams for the command line. Each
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

// Reads from the offset to the end of the file; false and errno on failure.
bool readFrom(int fd, off_t offset, std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
        offset += got;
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

// Writes the bytes to the new file and makes them durable: 0, or the condition.
int writeReplacement(int fd, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += REPLACEMENT_PIECE) {
        if (int fault = takeFault(FaultSite::WRITE)) return fault;
        const std::size_t size = std::min(REPLACEMENT_PIECE, bytes.size() - at);
        if (!writeAllAt(fd, bytes.data() + at, size, static_cast<off_t>(at)))
            return conditionForErrno(errno, HostOperation::READ_WRITE);
    }
    if (int fault = takeFault(FaultSite::SYNC)) return fault;
    return ::fdatasync(fd) == 0 ? 0 : conditionForErrno(errno, HostOperation::READ_WRITE);
}

// One attempt at the whole replacement up to the rename; a new file that does not
// take the held file's place is removed again. 0 once it has.
int tryReplace(const HeldDataFile& file, std::string_view bytes, std::string& target) {
    if (!stillNamed(file)) return ERROR_PATH_FILE_ACCESS;
    target = realPathOf(file.path);
    std::string temporary;
    if (int refusal = temporaryPathBeside(target, REPLACEMENT_ALTERNATIVE, temporary)) return refusal;
    int refusal = 0;
    const int fd = createReplacementFile(temporary, target, refusal);
    if (fd < 0) return refusal;
    refusal = writeReplacement(fd, bytes);
    ::close(fd);
    if (refusal == 0) refusal = renameOver(temporary, target);
    if (refusal != 0) ::unlink(temporary.c_str());
    return refusal;
}

}  // namespace

std::string readDataFile(const std::string& dosName) {
    for (;;) {
        int refusal = takeFault(FaultSite::READ);
        if (refusal == 0) {
            std::string bytes;
            const int fd = ::open(mappedPath(dosName).c_str(), O_RDONLY | O_CLOEXEC);
            const bool read = fd >= 0 && readFrom(fd, 0, bytes);
            refusal = read ? 0 : conditionForErrno(errno, HostOperation::READ_WRITE);
            if (fd >= 0) ::close(fd);
            if (read) return bytes;
        }
        raiseCondition(refusal);
    }
}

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

std::string readHeldFile(const HeldDataFile& file) {
    for (;;) {
        int refusal = takeFault(FaultSite::READ);
        std::string bytes;
        if (refusal == 0) {
            if (readFrom(file.fd, 0, bytes)) return bytes;
            refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
        }
        raiseCondition(refusal);
    }
}

int replaceHeldFile(const HeldDataFile& file, std::string_view bytes) {
    ignoreFileSizeSignal();
    std::string target;
    for (;;) {
        const int refusal = tryReplace(file, bytes, target);
        if (refusal == 0) break;
        raiseCondition(refusal);
    }
    int unconfirmed = 0;
    finishAfterChange([&target, &unconfirmed] { return unconfirmed = syncDirectoryOf(target); });
    return unconfirmed;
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

std::string readTextFile(const std::string& hostPath) {
    for (;;) {
        std::string bytes;
        const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            bytes.reserve(static_cast<std::size_t>(info.st_size));  // one buffer for a large file
        const bool read = fd >= 0 && readToEnd(fd, bytes);
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (read) return bytes;
        raiseCondition(conditionForErrno(error, HostOperation::READ_WRITE));
    }
}

std::optional<std::string> readTextFileIfAny(const std::string& hostPath) {
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;
    return readTextFile(hostPath);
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
