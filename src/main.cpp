// The program entry: the command line decides between the trainer on the user's
// terminal and the export and import commands.
#include <string>
#include <vector>

#include "cli/command_line.h"

int main(int argc, char** argv) { return cli::run(std::vector<std::string>(argv + 1, argv + argc)); }
