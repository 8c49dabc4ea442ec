// Mapping of DOS names to host paths and the wildcard match of the directory search.
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/conditions.h"

namespace platform {

namespace {

// Turns DOS names into host paths: the drive is stripped, forbidden characters are refused, and
// each component is looked up on disk, so the result depends on what the directories hold at that
// moment. File names and search patterns share these steps, but a pattern's last part is split off
// and kept for the wildcard match. The first refusal ends the mapping and comes back as a
// condition number. Components become UTF-8 before the lookup, and a separate conversion takes
// host names back to the code page.
constexpr std::string_view DRIVE_LETTERS = "ABCDEFGH";
constexpr std::string_view NAME_FORBIDDEN = "\"<>|";
constexpr std::string_view WILDCARDS = "*?";
// Counted in bytes of the UTF-8 form, so a name with accented letters reaches it with fewer
// characters.
constexpr std::size_t MAX_COMPONENT = 255;

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Uses lstat, so a symbolic link counts as an entry even when its target is missing.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string matchComponent(const std::string& directory, const std::string& wanted) {
    const std::string base = directory.empty() ? "." : directory;
    // An exact spelling wins before the directory is scanned; without this, "a.dat" could resolve
    // to a neighbouring "A.DAT".
    if (wanted == "." || wanted == ".." || exists(directory + wanted)) return wanted;
    DIR* dir = ::opendir(base.c_str());
    // An unreadable or missing directory is no refusal here: the wanted spelling goes back and the
    // later file call meets the error.
    if (dir == nullptr) return wanted;
    std::string found = wanted;
    while (dirent* entry = ::readdir(dir)) {
        // If several entries differ only in case, the first one readdir delivers is taken, and
        // that order is the file system's.
        if (sameIgnoringCase(entry->d_name, wanted)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

namespace {

// Strips a leading drive; gives the condition for a drive the machine does not have.
int stripDrive(std::string& name) {
    // "C:X.DAT" becomes "X.DAT", relative to the current directory. "1:X" is a bad name, while
    // "Z:X" is a well-formed drive that is not there, hence the two conditions.
    if (name.size() < 2 || name[1] != ':') return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return ERROR_BAD_FILE_NAME;
    if (DRIVE_LETTERS.find(letter) == std::string_view::npos) return ERROR_DEVICE_UNAVAILABLE;
    name.erase(0, 2);
    return 0;
}

int checkCharacters(const std::string& name, bool wildcardsAllowed) {
    for (char ch : name) {
        const auto code = static_cast<unsigned char>(ch);
        // The unsigned code keeps code page characters from 128 up from looking negative and being
        // refused as control characters. A colon left after the drive was stripped is refused too.
        if (code < 32 || ch == ':' || NAME_FORBIDDEN.find(ch) != std::string_view::npos)
            return ERROR_BAD_FILE_NAME;
        if (!wildcardsAllowed && WILDCARDS.find(ch) != std::string_view::npos)
            return ERROR_BAD_FILE_NAME;
    }
    return 0;
}

// Joins the components below the root or the current directory, matching each.
MappedPath resolve(const std::string& rest) {
    MappedPath mapped;
    const bool absolute = !rest.empty() && isSeparator(rest[0]);
    std::string path = absolute ? "/" : "";
    std::string component;
    std::vector<std::string> components;
    // The added separator flushes the last component. Empty components are dropped, so
    // "\DATA\\X.DAT" gives "/", "DATA" and "X.DAT".
    for (char ch : rest + "\\") {
        if (!isSeparator(ch)) {
            component += ch;
            continue;
        }
        if (!component.empty()) components.push_back(toUtf8(component));
        component.clear();
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].size() > MAX_COMPONENT) return MappedPath{"", ERROR_BAD_FILE_NAME};
        // Each lookup searches the path matched so far, which must end in "/" or be empty, so the
        // slash is added only between components.
        path += matchComponent(path, components[i]);
        if (i + 1 < components.size()) path += "/";
    }
    mapped.path = path;
    return mapped;
}

bool globMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    // Tries the rest of the pattern after skipping zero, one and more bytes up to the whole name:
    // for "*.TXT" and "a.txt", skip 0 fails and skip 1 leaves ".txt", which matches.
    if (pattern[0] == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (globMatch(pattern.substr(1), name.substr(skip))) return true;
        return false;
    }
    if (name.empty()) return false;
    const bool same = pattern[0] == '?' ||
                      std::toupper(static_cast<unsigned char>(pattern[0])) ==
                          std::toupper(static_cast<unsigned char>(name[0]));
    return same && globMatch(pattern.substr(1), name.substr(1));
}

}  // namespace

MappedPath mapDosName(const std::string& dosName) {
    std::string rest = dosName;
    if (int refusal = stripDrive(rest)) return MappedPath{"", refusal};
    if (int refusal = checkCharacters(rest, false)) return MappedPath{"", refusal};
    // Refusing a trailing separator also keeps the index after the last separator within the name
    // below.
    if (rest.empty() || isSeparator(rest.back())) return MappedPath{"", ERROR_BAD_FILE_NAME};
    // A file name has something before its extension: ".DAT" alone would be hidden.
    const std::size_t last = rest.find_last_of("\\/");
    if (rest[last == std::string::npos ? 0 : last + 1] == '.') return MappedPath{"", ERROR_BAD_FILE_NAME};
    return resolve(rest);
}

MappedPath mapSearchPattern(const std::string& dosPattern, std::string& namePattern) {
    std::string rest = dosPattern;
    if (int refusal = stripDrive(rest)) return MappedPath{"", refusal};
    if (int refusal = checkCharacters(rest, true)) return MappedPath{"", refusal};
    std::size_t split = rest.find_last_of("\\/");
    std::string directory = split == std::string::npos ? "" : rest.substr(0, split + 1);
    namePattern = split == std::string::npos ? rest : rest.substr(split + 1);
    if (namePattern.empty()) namePattern = "*.*";
    // Wildcards passed the character check for the whole pattern, so those in the directory part
    // are refused here.
    if (directory.find_first_of(WILDCARDS) != std::string::npos)
        return MappedPath{"", ERROR_BAD_FILE_NAME};
    if (directory.empty()) return MappedPath{".", 0};
    MappedPath mapped = resolve(directory);
    if (mapped.path.empty()) mapped.path = ".";
    return mapped;
}

bool matchesDosPattern(const std::string& pattern, const std::string& name) {
    // Matched literally, "*.*" would demand a dot and miss a name such as "README".
    if (pattern == "*.*" || pattern == "*") return true;
    return globMatch(pattern, name);
}

std::string hostNameToCodePage(const std::string& utf8Name) {
    std::string out;
    for (std::size_t i = 0; i < utf8Name.size();) {
        const auto lead = static_cast<unsigned char>(utf8Name[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits: for C3 A9
        // the length is 2, C3 & 1F is 3, and 3 * 64 + 29 hex gives E9.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // A sequence cut off by the end of the name stops here instead of reading past it.
        for (int k = 1; k < length && i + k < utf8Name.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8Name[i + k]) & 0x3F);
        const int code = length == 1 && lead < 0x80 ? lead : codeOfCharacter(cp);
        // Codes below 32 also become "?", so a line break in a host name cannot reach the result.
        out += code < 32 ? '?' : static_cast<char>(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace platform
