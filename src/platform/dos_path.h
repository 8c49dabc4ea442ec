// DOS names on the host: a drive letter A-H with its colon names the one file
// system, backslash and slash separate directories, and each existing component is
// found without regard to case. Also the DOS wildcard match of the directory search.
#pragma once

#include <string>

namespace platform {

// The result of mapping a DOS name: the host path, or the condition that refuses it.
struct MappedPath {
    std::string path;
    int refusal = 0;  // 0, or the condition number of a bad name
};

// The name of an existing entry of the directory (a path ending in "/", or "" for
// the current one) that equals the wanted name but for case, or the wanted name.
std::string matchComponent(const std::string& directory, const std::string& wanted);
// Maps a DOS file name; wildcards, a name ending in a separator and a file name
// that begins with its dot are refused.
MappedPath mapDosName(const std::string& dosName);
// Maps the directory part of a search pattern and splits off its name pattern
// ("*.*" when the pattern names only a drive or directory).
MappedPath mapSearchPattern(const std::string& dosPattern, std::string& namePattern);
// True when a host file name matches a DOS pattern with * and ?, without regard to
// case; "*.*" also matches names without an extension.
bool matchesDosPattern(const std::string& pattern, const std::string& name);
// A host file name (UTF-8) in code page 437; characters it lacks become "?".
std::string hostNameToCodePage(const std::string& utf8Name);

}  // namespace platform
