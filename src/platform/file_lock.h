// One trainer per data file: an exclusive lock on a small lock file beside the data
// file (the data file itself is replaced by rename, so it cannot carry the lock).
// The lock is an flock that dies with the process, so a crash leaves no stale lock;
// a lock file left behind is harmless and is taken over by the next trainer.
#pragma once

#include <string>

namespace platform {

// How an attempt to lock a data file ended.
enum class LockOutcome {
    LOCKED,        // this process holds the data file's lock now
    IN_USE,        // another process holds it; the lock held before is kept
    NO_LOCK_FILE,  // no lock file can be made there (read-only, no such directory ...)
};

// Takes the exclusive lock of the data file with this DOS name, without waiting.
// LOCKED and NO_LOCK_FILE give up the lock held before (none is held after
// NO_LOCK_FILE); asking again for the file already locked gives LOCKED.
LockOutcome lockDataFile(const std::string& dosName);
// Gives up the held lock, if any, and removes its lock file.
void releaseDataFileLock();
// The host path of the lock file of a data file: ".NAME.lock" in the data file's
// directory; empty when the DOS name cannot be mapped.
std::string lockFilePath(const std::string& dosName);
// True for a host file name that is a lock file; listings leave these out.
bool isLockFileName(const std::string& hostName);

}  // namespace platform
