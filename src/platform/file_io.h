// Host file steps that the disk services and the command line's data file access
// share: whole writes at an offset, real paths and durable directory entries.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// The directory part of a host path ("." for a bare name).
std::string directoryOf(const std::string& path);
// The path with every symbolic link followed: where a created file really is; the
// path itself when it cannot be resolved.
std::string realPathOf(const std::string& path);
// Writes every byte at the offset, going on after short writes; false with errno on
// failure (a write that makes no progress counts as a full disk).
bool writeAllAt(int fd, const void* data, std::size_t size, off_t offset);
// Makes the directory entry of a path durable: 0, or the condition of the failing
// open or sync of its directory (the system's errno, when it came from there, in
// `error`). A file system that cannot sync a directory at all has nothing to lose.
int syncDirectoryOf(const std::string& path, int* error = nullptr);

}  // namespace platform
