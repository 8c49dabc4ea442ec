// Whole writes, real paths and directory syncs over the host's file calls.
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/fault_injection.h"
#include "platform/host_errors.h"

namespace platform {

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool writeAllAt(int fd, const void* data, std::size_t size, off_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

int syncDirectoryOf(const std::string& path, int* error) {
    if (int fault = takeFault(FaultSite::SYNC)) return fault;
    const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) *error = errno;
        return conditionForErrno(errno, HostOperation::OPEN);
    }
    int refusal = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) {
        if (error != nullptr) *error = errno;
        refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
    }
    ::close(fd);
    return refusal;
}

}  // namespace platform
