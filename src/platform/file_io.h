// Host file steps that the disk services and the command line's data file access
// share: whole writes at an offset, real paths, durable directory entries and the
// temporary files that replace a data file.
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

// The temporary file of a rewrite beside the file it replaces: that file's name with
// its last three characters replaced by "TMP", or by `alternative` when anything has
// the "TMP" name, which is then never touched; a file or link of the alternative
// name is removed first, as a name, never what a link points to. Names match
// without regard to case. 0 with the path in `temporary`, or the condition; a
// directory or a device of the alternative name makes the rewrite impossible.
int temporaryPathBeside(const std::string& target, const std::string& alternative, std::string& temporary);
// Creates a new file exclusively and never through a link, for its owner only, and
// gives it the mode of the file it is to replace, and its owner and group where the
// process may set them (a group that cannot be kept gets no permissions): the
// descriptor, or -1 with the condition in `refusal`.
int createReplacementFile(const std::string& path, const std::string& replaced, int& refusal);
// Renames the finished new file over the file it replaces in one step: 0, or the
// condition. The lock held on that file moves to the new one first, so that the name
// never points to an unlocked file.
int renameOver(const std::string& temporary, const std::string& target);

}  // namespace platform
