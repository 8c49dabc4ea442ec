// The command line of the one binary: the trainer on a data file, the export,
// import and stats commands, help and version, in the conventions of Unix tools.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// Runs what the arguments (those after the program's name) ask for and gives the
// exit status: 0 done, 1 failed, 2 a wrong command line.
int run(const std::vector<std::string>& arguments, const Streams& streams = {});

}  // namespace cli
