// Runs the real binary as a command in the current directory: given arguments and
// standard input, its standard output, standard error and exit status read back.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cli_test {

// How the command is run.
struct CommandOptions {
    std::string input;             // standard input
    long fileSizeLimit = -1;       // RLIMIT_FSIZE in bytes; -1 for none
    bool errorOnTerminal = false;  // standard error is a pseudo-terminal
    std::string outputPath;        // standard output goes to this file ("" for captured)
    std::vector<std::pair<std::string, std::string>> environment;  // variables set for the command
};

// What the command did.
struct CommandResult {
    int status = -1;  // exit status; -1 when a signal ended it
    std::string output;
    std::string error;
};

CommandResult runCommand(const std::vector<std::string>& arguments, const CommandOptions& options = {});

}  // namespace cli_test
