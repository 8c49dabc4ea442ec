// The program entry: runs the trainer on the user's terminal.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/terminal/terminal_host.h"
#include "shell/shell.h"

int main() {
    std::string problem;
    std::unique_ptr<platform::TerminalHost> terminal = platform::TerminalHost::open(problem);
    if (!terminal) {
        std::fprintf(stderr, "lingotraxer: %s\n", problem.c_str());
        return 1;
    }
    platform::installHost(terminal.get());
    shell::startUp();
    return 0;
}
