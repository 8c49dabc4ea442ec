// The shared pieces of the commands: conditions as failures, condition texts, the
// rule for data file names on the command line, and complaints on standard error.
#include "cli/command.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cli/unicode_text.h"
#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "platform/command_io.h"
#include "platform/conditions.h"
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
    const CodePageText converted = toCodePage(given);
    std::string typed = data::trimBlanks(ui::upperCase(converted.text));
    std::replace(typed.begin(), typed.end(), '/', '\\');
    std::string name = typed;
    data::correctFileName(name, data::DRIVE_LETTERS);
    if (!converted.fault.empty() || data::isRefusedFileName(name))
        throw CommandFailure{EXIT_USAGE, given + ": The chosen file name was not accepted by DOS !"};
    name += DATA_EXTENSION;
    if (name != typed)
        throw CommandFailure{EXIT_USAGE, given + ": File name has been corrected to <" + name +
                                             ">; give that name to use it"};
    return name;
}

void complain(int stream, const std::string& message) {
    try {
        ConditionsEndCommand guard("standard error");
        platform::writeStream(stream, std::string(PROGRAM) + ": " + message + "\n");
    } catch (const CommandFailure&) {
        // Standard error itself failed: there is nobody left to tell.
    }
}

}  // namespace cli
