// One trainer per data file: an exclusive flock on the data file itself, through a
// descriptor that this module keeps open for the purpose. The lock belongs to the
// file, not to its name, so every symbolic link, hard link or spelling of one file
// meets the same lock, and it dies with the process, so a crash leaves nothing stale.
// A taker checks after locking that the name still points to the locked file and
// tries again when it does not. The program's own rewrites rename a finished file
// over the data file: that file is locked before the rename (LockFollowsRename), so
// the name never points to an unlocked file. No lock file is made anywhere.
#pragma once

#include <string>
#include <vector>

namespace platform {

// How an attempt to lock a file ended.
enum class LockOutcome {
    LOCKED,      // this process holds the file's lock now
    IN_USE,      // another trainer holds it; the lock held before is kept
    ABSENT,      // no file of that name yet; the lock held before is kept
    UNLOCKABLE,  // the file system keeps no locks; the lock held before is given up
    FAILED,      // the look at the file failed (lockFailure); the lock held before is kept
};

// Who holds a lock: the active data file, or the target of a copy into another file.
enum class LockHolder { DATA_FILE, TARGET };

// Takes the holder's lock of the file with this DOS name, without waiting. LOCKED
// and UNLOCKABLE give up the holder's lock of another file; asking again for the
// file already locked gives LOCKED.
LockOutcome tryLockFile(LockHolder holder, const std::string& dosName);
// The same, with a failed look raised as its condition until another outcome comes.
LockOutcome lockFile(LockHolder holder, const std::string& dosName);
// lockFile for the active data file.
LockOutcome lockDataFile(const std::string& dosName);
// Gives up the holder's lock, if any.
void releaseLock(LockHolder holder);
// Gives up the data file's lock, if any.
void releaseDataFileLock();
// The condition number of the last FAILED attempt.
int lockFailure();
// The host's reason for the last FAILED attempt in its own words; empty when the
// failure was not the host's (a bad name, a planned fault).
std::string lockFailureReason();

// Made just before a finished file is renamed over another: every lock held on the
// file at `toPath` is taken on the file at `fromPath` too. After renamed() the
// finished file's locks are the held ones; without it they are given up again.
class LockFollowsRename {
public:
    LockFollowsRename(const std::string& fromPath, const std::string& toPath);
    ~LockFollowsRename();
    LockFollowsRename(const LockFollowsRename&) = delete;
    LockFollowsRename& operator=(const LockFollowsRename&) = delete;
    // 0, or the condition of a finished file that could not be locked: do not rename then.
    int refusal() const { return refusal_; }
    // The rename has been made.
    void renamed();

private:
    struct Move {
        LockHolder holder;
        int fd;
    };
    std::vector<Move> moves_;
    int refusal_ = 0;
};

}  // namespace platform
