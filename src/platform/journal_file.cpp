// Append-only files: O_APPEND writes of whole lines, one sync at the close.
#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/dos_path.h"
#include "platform/file_io.h"

namespace platform {

namespace {

constexpr const char* NOT_A_FILE = "not a regular file";

bool failed(AppendFile& file, const std::string& problem) {
    file.problem = problem;
    return false;
}

// Opens without following a symbolic link and without waiting on a FIFO.
int openForAppending(const std::string& path, bool& created) {
    constexpr int FLAGS = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), FLAGS);
    created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0644);
        created = fd >= 0;
    }
    return fd;
}

// Makes a new file's directory entry durable; 0 or the errno. The journal stays
// outside the fault seam: its failures are no conditions of the program's.
int syncDirectoryEntry(const std::string& path) {
    const int fd = ::open(directoryOf(realPathOf(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;  // EINVAL: nothing to sync there
    ::close(fd);
    return error;
}

}  // namespace

AppendFile openAppendFile(const std::string& dosName) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the write, not the program
    AppendFile file;
    const MappedPath mapped = mapDosName(dosName);
    if (mapped.refusal != 0) {
        failed(file, "bad file name");
        return file;
    }
    file.path = mapped.path;
    const int fd = openForAppending(file.path, file.created);
    if (fd < 0) {
        failed(file, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failed(file, NOT_A_FILE);
        ::close(fd);
        return file;
    }
    file.empty = info.st_size == 0;
    file.fd = fd;
    return file;
}

bool appendWhole(AppendFile& file, std::string_view bytes) {
    if (file.fd < 0) return failed(file, file.problem.empty() ? "not open" : file.problem);
    struct stat before {};
    if (::fstat(file.fd, &before) != 0) return failed(file, std::strerror(errno));
    ssize_t written = -1;
    do written = ::write(file.fd, bytes.data(), bytes.size());
    while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size())) return true;
    // A short write is followed by one for the rest, which tells why the file takes no more.
    if (written >= 0 && ::write(file.fd, bytes.data() + written, bytes.size() - static_cast<std::size_t>(written)) >= 0)
        errno = ENOSPC;
    const int error = errno;
    (void)!::ftruncate(file.fd, before.st_size);  // no torn line is left behind
    return failed(file, std::strerror(error));
}

bool closeAppendFile(AppendFile& file) {
    if (file.fd < 0) return file.problem.empty();
    bool done = ::fdatasync(file.fd) == 0;
    if (!done) failed(file, std::strerror(errno));
    ::close(file.fd);
    file.fd = -1;
    if (done && file.created) {
        if (const int error = syncDirectoryEntry(file.path)) done = failed(file, std::strerror(error));
    }
    return done;
}

std::string localTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string stamp = text;  // the offset as +hhmm ...
    if (stamp.size() >= 5) stamp.insert(stamp.size() - 2, ":");  // ... becomes +hh:mm
    return stamp;
}

}  // namespace platform
