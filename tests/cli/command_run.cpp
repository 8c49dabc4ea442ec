// The command runner: standard input from a file, standard output and error to
// files (or standard error to a pseudo-terminal that is read while the command runs).
#include "cli/command_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cli_test {

namespace {

// Starts the program as a child process and gathers its exit status and output. runCommand puts
// the input into a scratch directory and forks; in the child, startChild connects the streams and
// becomes the program, while the parent waits and then reads the files called out and err there.
// When standard error is a terminal, the parent has to read it during the run, since a terminal
// holds little unread output and a full one would block the child.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::filesystem::path makeScratchDirectory() {
    // mkdtemp writes the final name over the six X characters, so it needs a string of its own
    // that can be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "lingotraxer-cmd-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// In the child: the streams in place, the limit set, then the binary.
[[noreturn]] void startChild(const std::vector<std::string>& arguments, const CommandOptions& options,
                             const std::filesystem::path& scratch, int terminal) {
    std::vector<std::string> words = {LINGOTRAXER_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change from here on; execv needs
    // the null pointer that ends the list.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string output = options.outputPath.empty() ? (scratch / "out").string() : options.outputPath;
    const int in = ::open((scratch / "in").c_str(), O_RDONLY);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = terminal >= 0 ? terminal : ::open((scratch / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves without flushing stream buffers copied from the parent. The caller sees 126
    // when a stream could not be opened and 127 when the program could not be started.
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
    // A negative limit means none, while 0 is a real limit. It also covers the captured output
    // files, as they are written by the same process.
    if (options.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Reads the terminal's side until the child has ended and the terminal is drained.
std::string readTerminalUntilExit(int master, pid_t child, int& status) {
    std::string bytes;
    bool ended = false;
    for (;;) {
        pollfd waiting{master, POLLIN, 0};
        if (::poll(&waiting, 1, 20) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got > 0) {
                bytes.append(buffer, static_cast<std::size_t>(got));
                // Keeps reading while there is data; the child's end is looked at only when the
                // terminal has nothing to give.
                continue;
            }
            if (ended) break;
        } else if (ended) {
            break;
        }
        // Once the child has been collected it is not waited for again; the loop then goes round
        // until no output is left.
        if (!ended) ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    return bytes;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& arguments, const CommandOptions& options) {
    const std::filesystem::path scratch = makeScratchDirectory();
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the child opens it.
    std::ofstream(scratch / "in", std::ios::binary) << options.input;
    int master = -1;
    int slave = -1;
    if (options.errorOnTerminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) startChild(arguments, options, scratch, slave);
    CommandResult result;
    int status = 0;
    // The parent gives up its copy of the child's side; while that stayed open, the terminal would
    // not report that the child had closed it.
    if (master >= 0) {
        ::close(slave);
        result.error = readTerminalUntilExit(master, child, status);
        ::close(master);
    } else {
        ::waitpid(child, &status, 0);
        result.error = readAll(scratch / "err");
    }
    // A child ended by a signal has no exit status and is reported as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Output sent to a path of the caller's choice is left there, and result.output stays empty.
    if (options.outputPath.empty()) result.output = readAll(scratch / "out");
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return result;
}

}  // namespace cli_test
