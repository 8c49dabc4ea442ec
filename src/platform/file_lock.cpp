// The data file lock: flock on a descriptor of the data file itself. Since flock
// locks belong to the open file, two descriptors of one file conflict even within
// this process, and closing the record files leaves the lock's own descriptor alone.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/conditions.h"
#include "platform/dos_path.h"
#include "platform/fault_injection.h"
#include "platform/host_errors.h"

namespace platform {

namespace {

// Takers that keep finding the name moved to another file give up after this many tries.
constexpr int LOCK_ATTEMPTS = 8;

struct LockState {
    std::array<int, 2> fds{-1, -1};  // by holder
    int failure = 0;                 // condition of the last failed look
    int failureErrno = 0;            // its errno, 0 when it was not the host's
};

LockState& state() {
    static LockState locks;
    return locks;
}

int& heldFd(LockHolder holder) { return state().fds[static_cast<std::size_t>(holder)]; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the path names the open file now, through any links.
bool namesFile(const std::string& path, int fd) {
    struct stat open {};
    struct stat named {};
    return fd >= 0 && ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(open, named);
}

LockOutcome failed(int condition, int error) {
    state().failure = condition;
    state().failureErrno = error;
    return LockOutcome::FAILED;
}

LockOutcome hostFailure(int error, HostOperation operation) {
    return failed(conditionForErrno(error, operation), error);
}

// Locks the open file without waiting; the descriptor is closed unless LOCKED.
LockOutcome lockOpened(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::LOCKED;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return LockOutcome::IN_USE;
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) return LockOutcome::UNLOCKABLE;
    return hostFailure(error, HostOperation::READ_WRITE);
}

// One look: opens the file the path names (through its links), locks it, and checks
// that the path names it still. `moved` tells that the name points elsewhere now.
LockOutcome lockOnce(const std::string& path, int& lockedFd, bool& moved) {
    moved = false;
    if (int fault = takeFault(FaultSite::LOCK)) return failed(fault, 0);
    // Non-blocking, so that a FIFO under the name cannot hold the program up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LockOutcome::ABSENT : hostFailure(errno, HostOperation::OPEN);
    const LockOutcome outcome = lockOpened(fd);
    if (outcome != LockOutcome::LOCKED) return outcome;
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) != 0 || ::stat(path.c_str(), &named) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == ENOENT) return LockOutcome::ABSENT;
        return hostFailure(error, HostOperation::READ_WRITE);
    }
    if (!sameFile(locked, named)) {
        ::close(fd);  // renamed over meanwhile, by its holder's rewrite: lock the new file
        moved = true;
        return LockOutcome::IN_USE;
    }
    lockedFd = fd;
    return LockOutcome::LOCKED;
}

LockOutcome takeLock(const std::string& path, int& lockedFd) {
    LockOutcome outcome = LockOutcome::IN_USE;
    bool moved = true;
    for (int attempt = 0; attempt < LOCK_ATTEMPTS && moved; ++attempt) outcome = lockOnce(path, lockedFd, moved);
    return outcome;  // a name that keeps moving is being rewritten: in use
}

}  // namespace

LockOutcome tryLockFile(LockHolder holder, const std::string& dosName) {
    const MappedPath mapped = mapDosName(dosName);
    if (mapped.refusal != 0) return failed(mapped.refusal, 0);
    int& held = heldFd(holder);
    if (namesFile(mapped.path, held)) return LockOutcome::LOCKED;
    int fd = -1;
    const LockOutcome outcome = takeLock(mapped.path, fd);
    if (outcome == LockOutcome::LOCKED || outcome == LockOutcome::UNLOCKABLE) {
        releaseLock(holder);
        held = fd;
    }
    return outcome;
}

LockOutcome lockFile(LockHolder holder, const std::string& dosName) {
    for (;;) {
        const LockOutcome outcome = tryLockFile(holder, dosName);
        if (outcome != LockOutcome::FAILED) return outcome;
        raiseCondition(lockFailure());
    }
}

LockOutcome lockDataFile(const std::string& dosName) { return lockFile(LockHolder::DATA_FILE, dosName); }

void releaseLock(LockHolder holder) {
    int& fd = heldFd(holder);
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void releaseDataFileLock() { releaseLock(LockHolder::DATA_FILE); }

int lockFailure() { return state().failure; }

std::string lockFailureReason() {
    const int error = state().failureErrno;
    return error == 0 ? std::string() : std::string(std::strerror(error));
}

LockFollowsRename::LockFollowsRename(const std::string& fromPath, const std::string& toPath) {
    for (LockHolder holder : {LockHolder::DATA_FILE, LockHolder::TARGET}) {
        if (!namesFile(toPath, heldFd(holder))) continue;
        // The finished file is this program's own: never a link.
        const int fd = ::open(fromPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            refusal_ = conditionForErrno(errno, HostOperation::OPEN);
            return;
        }
        const LockOutcome outcome = lockOpened(fd);
        if (outcome == LockOutcome::UNLOCKABLE) continue;  // the data file went unlocked as well
        if (outcome != LockOutcome::LOCKED) {
            refusal_ = outcome == LockOutcome::FAILED ? state().failure : ERROR_PATH_FILE_ACCESS;
            return;
        }
        moves_.push_back(Move{holder, fd});
    }
}

LockFollowsRename::~LockFollowsRename() {
    for (const Move& move : moves_) ::close(move.fd);
}

void LockFollowsRename::renamed() {
    for (const Move& move : moves_) {
        releaseLock(move.holder);
        heldFd(move.holder) = move.fd;
    }
    moves_.clear();
}

}  // namespace platform
