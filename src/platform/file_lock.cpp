// The data file lock: flock on ".NAME.lock" beside the data file. A holder removes
// its lock file when it lets go, so a taker checks that the file it locked is still
// the one the name points to, and tries again when it is not.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos_path.h"

namespace platform {

namespace {

constexpr const char* LOCK_PREFIX = ".";
constexpr const char* LOCK_SUFFIX = ".lock";
// Takers that keep finding a just-removed lock file give up after this many tries.
constexpr int LOCK_ATTEMPTS = 8;

struct HeldLock {
    int fd = -1;
    std::string path;
};

HeldLock& held() {
    static HeldLock lock;
    return lock;
}

// True when the open file is the file that the path names now.
bool stillNamed(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    if (::fstat(fd, &open) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The directory part in its real form, so that every spelling of one directory
// gives one lock file.
std::string realDirectory(const std::string& directory) {
    char resolved[PATH_MAX];
    if (::realpath(directory.c_str(), resolved) == nullptr) return directory;
    return resolved;
}

// ".NAME.lock" in the real form of the data file's directory.
std::string lockPathOf(const std::string& dataPath) {
    const std::size_t slash = dataPath.rfind('/');
    if (slash == std::string::npos) return lockPathOf("./" + dataPath);
    const std::string name = dataPath.substr(slash + 1);
    std::string real = realDirectory(slash == 0 ? "/" : dataPath.substr(0, slash));
    if (real.empty() || real.back() != '/') real += '/';
    return real + LOCK_PREFIX + name + LOCK_SUFFIX;
}

// Locks the lock file at the path without waiting.
LockOutcome takeLock(const std::string& path, int& lockedFd) {
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return LockOutcome::NO_LOCK_FILE;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? LockOutcome::IN_USE : LockOutcome::NO_LOCK_FILE;
        }
        if (stillNamed(fd, path)) {
            lockedFd = fd;
            return LockOutcome::LOCKED;
        }
        ::close(fd);  // the holder before removed it meanwhile: lock the new one
    }
    return LockOutcome::NO_LOCK_FILE;
}

}  // namespace

std::string lockFilePath(const std::string& dosName) {
    const MappedPath mapped = mapDosName(dosName);
    return mapped.refusal != 0 ? "" : lockPathOf(mapped.path);
}

LockOutcome lockDataFile(const std::string& dosName) {
    const std::string path = lockFilePath(dosName);
    HeldLock& lock = held();
    if (lock.fd >= 0 && !path.empty() && stillNamed(lock.fd, path)) return LockOutcome::LOCKED;
    int fd = -1;
    const LockOutcome outcome = path.empty() ? LockOutcome::NO_LOCK_FILE : takeLock(path, fd);
    if (outcome == LockOutcome::IN_USE) return outcome;
    releaseDataFileLock();
    if (outcome == LockOutcome::LOCKED) lock = HeldLock{fd, path};
    return outcome;
}

void releaseDataFileLock() {
    HeldLock& lock = held();
    if (lock.fd < 0) return;
    // Removed while still locked, so that no other trainer holds it by then.
    if (stillNamed(lock.fd, lock.path)) ::unlink(lock.path.c_str());
    ::close(lock.fd);
    lock = HeldLock{};
}

bool isLockFileName(const std::string& hostName) {
    const std::string suffix = LOCK_SUFFIX;
    return hostName.size() > suffix.size() + 1 && hostName.starts_with(LOCK_PREFIX) &&
           hostName.ends_with(suffix);
}

}  // namespace platform
