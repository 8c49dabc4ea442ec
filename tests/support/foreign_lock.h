// A data file lock held as another trainer holds it: an flock on a descriptor of the
// file itself, opened apart from this process's own, so that the two conflict.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/disk.h"

namespace testing_support {

class ForeignLock {
public:
    // Opens (creating) the data file with this DOS name, as a trainer would.
    explicit ForeignLock(const std::string& dosName)
        : fd_(::open(platform::hostPath(dosName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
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
