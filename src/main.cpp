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
    const shell::RunEnd end = shell::startUp();
    platform::installHost(nullptr);
    terminal.reset();  // the terminal is restored before anything is said on stderr
    if (!end.message.empty()) std::fprintf(stderr, "lingotraxer: %s\n", end.message.c_str());
    return end.status;
}
