// A data file lock held as another trainer holds it: through a descriptor of its
// own, so that this process's lock of the same file conflicts with it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/file_lock.h"

namespace testing_support {

class ForeignLock {
public:
    // Opens (creating) the lock file of the data file with this DOS name.
    explicit ForeignLock(const std::string& dosName)
        : fd_(::open(platform::lockFilePath(dosName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~ForeignLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    // Takes the lock without waiting; false when someone else holds it.
    bool lock() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

private:
    int fd_;
};

}  // namespace testing_support
