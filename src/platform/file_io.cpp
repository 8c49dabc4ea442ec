// Whole writes, real paths and directory syncs over the host's file calls.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/conditions.h"
#include "platform/dos_path.h"
#include "platform/fault_injection.h"
#include "platform/file_lock.h"
#include "platform/host_errors.h"

namespace platform {

namespace {

// The directory part of a path with its slash, as the name matching takes it ("" for
// a bare name).
std::string directoryPrefix(const std::string& path) {
    // The slash stays so that a name can be appended directly: "a/b.dat" gives "a/" and "/b.dat"
    // gives "/".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The entry of the name in the directory, matched without regard to case, and what
// lstat says of it: 0 when there is one, else the errno.
int entryOf(const std::string& directory, const std::string& name, std::string& path, struct stat& info) {
    // The path is set even when there is no entry; it is then the name under which a new file can
    // be created.
    path = directory + matchComponent(directory, name);
    return ::lstat(path.c_str(), &info) == 0 ? 0 : errno;
}

// Gives the new file the mode, owner and group of the replaced one as far as the
// process may: 0, or the errno.
int takeAttributes(int fd, const struct stat& replaced) {
    mode_t mode = replaced.st_mode & 07777;
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        if (errno != EPERM) return errno;
        // Without the right to set the owner, the file stays with the running user, so set-user-ID
        // must not carry over to that user.
        mode &= ~static_cast<mode_t>(S_ISUID);
        if (::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
            if (errno != EPERM) return errno;
            // The group could not be given either, so its rights would fall to a different group:
            // mode 0660 becomes 0600.
            mode &= ~static_cast<mode_t>(S_ISGID | S_IRWXG);
        }
    }
    // The mode comes last because changing the owner can clear the set-ID bits.
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string realPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    // When the path cannot be resolved, for instance because the file is missing, it comes back as
    // given.
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Continues after partial writes and interruptions until all bytes are out. On false, errno holds
// the reason, and earlier bytes may already be in the file.
bool writeAllAt(int fd, const void* data, std::size_t size, off_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the caller to map.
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
    // EINVAL means the file system cannot sync a directory, which is not counted as a failure.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        if (error != nullptr) *error = errno;
        refusal = conditionForErrno(errno, HostOperation::READ_WRITE);
    }
    ::close(fd);
    return refusal;
}

int temporaryPathBeside(const std::string& target, const std::string& alternative, std::string& temporary) {
    if (int fault = takeFault(FaultSite::SEARCH)) return fault;
    const std::string directory = directoryPrefix(target);
    const std::string name = target.substr(directory.size());
    // Only the last three characters are exchanged: "DATA.DAT" gives the stem "DATA." and first
    // "DATA.TMP". A shorter name leaves an empty stem.
    const std::string stem = name.substr(0, name.size() - std::min<std::size_t>(3, name.size()));
    struct stat info {};
    int error = entryOf(directory, stem + "TMP", temporary, info);
    if (error == ENOENT) return 0;
    // An entry under the first name is left alone, whatever it is; only one under the alternative
    // name may be deleted.
    if (error == 0) error = entryOf(directory, stem + alternative, temporary, info);
    if (error == ENOENT) return 0;
    if (error != 0) return conditionForErrno(error, HostOperation::SEARCH);
    // A directory or device there is refused. For a link, unlink removes the link itself and not
    // the file it leads to.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return ERROR_FILE_ALREADY_EXISTS;
    if (int fault = takeFault(FaultSite::DELETE)) return fault;
    return ::unlink(temporary.c_str()) == 0 ? 0 : conditionForErrno(errno, HostOperation::DELETE);
}

int createReplacementFile(const std::string& path, const std::string& replaced, int& refusal) {
    struct stat original {};
    // stat follows links, so the attributes come from the replaced file itself.
    if (::stat(replaced.c_str(), &original) != 0) {
        refusal = conditionForErrno(errno, HostOperation::OPEN);
        return -1;
    }
    if ((refusal = takeFault(FaultSite::OPEN)) != 0) return -1;
    // O_EXCL refuses an entry that appeared since the name was chosen. Mode 0600 keeps other users
    // out until the final attributes are set.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        refusal = conditionForErrno(errno, HostOperation::OPEN);
        return -1;
    }
    // On failure the new file is removed again, so none is left with the wrong attributes. On
    // success the caller owns the descriptor.
    if (const int error = takeAttributes(fd, original); error != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        refusal = conditionForErrno(error, HostOperation::READ_WRITE);
        return -1;
    }
    return fd;
}

int renameOver(const std::string& temporary, const std::string& target) {
    if (int fault = takeFault(FaultSite::RENAME)) return fault;
    // The lock object is set up before the rename and told of it only once it has succeeded. The
    // directory is not synced here, so durability needs syncDirectoryOf afterwards.
    LockFollowsRename lock(temporary, target);
    if (int refusal = lock.refusal()) return refusal;
    if (::rename(temporary.c_str(), target.c_str()) != 0) return conditionForErrno(errno, HostOperation::RENAME);
    lock.renamed();
    return 0;
}

}  // namespace platform
