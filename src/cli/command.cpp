// The shared pieces of the commands: conditions as failures, condition texts, the
// rule for data file names on the command line, and complaints on standard error.
#include "cli/command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/unicode_text.h"
#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "platform/command_io.h"
#include "platform/code_page.h"
#include "platform/conditions.h"
#include "platform/visible_text.h"
#include "ui/screen_kit.h"

namespace cli {

namespace {

constexpr const char* DATA_EXTENSION = ".DAT";

struct ConditionName {
    int number;
    const char* text;
};

constexpr ConditionName CONDITION_NAMES[] = {
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {14, "Out of string space"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {58, "File already exists"},
    {61, "Disk full"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

// What the failures of the guarded steps are about; one per living guard.
std::vector<std::string> subjects;

// The length of the part of a path before its file name: its directories up to
// the last slash or backslash, or a drive "A:" to "H:" alone.
std::size_t directoryLength(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos) return separator + 1;
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       std::string_view(data::DRIVE_LETTERS).find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) !=
                           std::string_view::npos;
    return drive ? 2 : 0;
}

// The file name of a path under the trainer's rules: upper-cased, ending in ".DAT";
// one the rules refuse or change ends the command and shows the corrected path.
std::string correctedName(const std::string& given, const std::string& fileName) {
    const CodePageText converted = toCodePage(fileName);
    const std::string typed = data::trimBlanks(ui::upperCase(converted.text));
    std::string name = typed;
    data::correctFileName(name, "");
    if (!converted.fault.empty() || data::isRefusedFileName(name))
        throw CommandFailure{EXIT_USAGE, platform::visibleText(given) + ": The chosen file name was not accepted by DOS !"};
    name += DATA_EXTENSION;
    if (name != typed)
        throw CommandFailure{EXIT_USAGE, platform::visibleText(given) + ": File name has been corrected to <" +
                                             platform::visibleText(given.substr(0, given.size() - fileName.size())) +
                                             platform::toUtf8(name) + ">; give that name to use it"};
    return name;
}

// The host path of the directories of a command-line path: a drive names the one
// file system, a backslash separates as a slash does.
std::string hostDirectory(std::string directory) {
    if (directory.size() >= 2 && directory[1] == ':') directory.erase(0, 2);
    std::replace(directory.begin(), directory.end(), '\\', '/');
    return directory.empty() ? "." : directory;
}

bool isDirectory(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void endCommand(int number) {
    throw CommandFailure{EXIT_FAILED, subjects.back() + ": " + conditionText(number)};
}

}  // namespace

ConditionsEndCommand::ConditionsEndCommand(std::string subject) {
    subjects.push_back(std::move(subject));
    platform::installConditionHandler(endCommand);
}

ConditionsEndCommand::~ConditionsEndCommand() {
    subjects.pop_back();
    if (subjects.empty()) platform::installConditionHandler(nullptr);
}

std::string conditionText(int number) {
    for (const ConditionName& name : CONDITION_NAMES)
        if (name.number == number) return name.text;
    return "error number " + std::to_string(number);
}

std::string dataFileArgument(const std::string& given) {
    const std::size_t split = directoryLength(given);
    const std::string directory = given.substr(0, split);
    const std::string name = correctedName(given, given.substr(split));
    if (platform::toUtf8(toCodePage(directory).text) != directory)
        throw CommandFailure{EXIT_USAGE, platform::visibleText(given) +
                                             ": a directory name with characters outside code page 437 is not taken"};
    if (!directory.empty() && !isDirectory(hostDirectory(directory)))
        throw CommandFailure{EXIT_FAILED, platform::visibleText(given) + ": " + conditionText(76)};
    return toCodePage(directory).text + name;
}

void tell(int stream, const std::string& line) {
    try {
        ConditionsEndCommand guard("standard error");
        platform::writeStream(stream, line + "\n");
    } catch (const CommandFailure&) {
        // Standard error itself failed: there is nobody left to tell.
    }
}

void complain(int stream, const std::string& message) { tell(stream, std::string(PROGRAM) + ": " + message); }

}  // namespace cli
