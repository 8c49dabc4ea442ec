// What the commands of the command line share: the streams they use, the exit
// statuses, the failure that ends a command with its message, the receiver that
// turns numbered conditions into such failures, and the rule for data file names.
#pragma once

#include <string>

namespace cli {

constexpr int EXIT_OK = 0;                    // the command did its work
constexpr int EXIT_FAILED = 1;                // the command could not do its work
constexpr int EXIT_USAGE = 2;                 // the command line itself is wrong
constexpr const char* PROGRAM = "lingotraxer";  // the name that opens every complaint

// The standard streams of a command.
struct Streams {
    int input = 0;
    int output = 1;
    int error = 2;
};

// The text formats of import and export (ANKI: export only, notes of Anki's Basic type).
enum class Format { TSV, CSV, ANKI };

// Ends a command: its exit status and the message for standard error (without
// the program's name; empty for none).
struct CommandFailure {
    int status = EXIT_FAILED;
    std::string message;
};

// While it lives, a numbered condition raised by the disk ends the command with a
// CommandFailure "subject: condition".
class ConditionsEndCommand {
public:
    explicit ConditionsEndCommand(std::string subject);
    ~ConditionsEndCommand();
    ConditionsEndCommand(const ConditionsEndCommand&) = delete;
    ConditionsEndCommand& operator=(const ConditionsEndCommand&) = delete;
};

// The text of a condition number, as the disk services name them.
std::string conditionText(int number);

// A data file named on the command line: its directories as the system names them
// (and as given, which must exist), its file name under the rules of the program's
// choice of a data file, upper-cased and ending in ".DAT". A file name that the
// correction refuses or changes ends the command as a usage error that tells why
// and shows the corrected path; case does not count.
std::string dataFileArgument(const std::string& given);

// Writes a line and its line end to the stream; a failing stream is not reported.
void tell(int stream, const std::string& line);
// Writes "lingotraxer: message" and a line end to the stream.
void complain(int stream, const std::string& message);

}  // namespace cli
