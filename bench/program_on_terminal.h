// The real program in a pseudo-terminal of 80 x 25, for the benchmarks that drive it
// from the key to the screen: keys sent, output read until a text has come and the
// program went quiet, its CPU time and peak memory; traced, its system calls too.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What one step (a key sent, the program's answer) cost.
struct StepCost {
    long syscallsToDraw = 0;  // up to and including the last write to the terminal
    long syscalls = 0;
    long bytes = 0;
    long wakeUps = 0;         // system calls after the last write, while the program waits
    double quietSeconds = 0;  // how long it was watched waiting
    std::string output;
};

// How the program is started: its arguments, and a sound device (ALSA's null
// device, which takes the samples at the real rate) or none.
struct Start {
    std::vector<std::string> arguments;
    bool nullSoundDevice = false;
};

// The program in a pseudo-terminal of 80 x 25, traced or not.
class ProgramOnTerminal {
public:
    // Starts the program in a new directory on the given bytes of its VOCABLE.DAT;
    // `instead`, when given, runs in the child in place of the program.
    ProgramOnTerminal(bool traced, const std::string& dataFile, const Start& start = {},
                      const std::function<void()>& instead = {})
        : traced_(traced) {
        directory_ = std::filesystem::temp_directory_path() /
                     ("lingotraxer-terminal-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_));
        std::filesystem::create_directories(directory_);
        std::ofstream(directory_ / "VOCABLE.DAT", std::ios::binary) << dataFile;
        std::ofstream(directory_ / "asound.conf") << "pcm.!default { type null }\n";
        const std::string alsaConfig = (directory_ / "asound.conf").string();
        std::vector<char*> argv{const_cast<char*>(LINGOTRAXER_BINARY)};
        for (const std::string& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        const std::string directory = directory_.string();
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (::chdir(directory.c_str()) != 0) ::_exit(126);
            ::setenv("TERM", "xterm-256color", 1);
            if (instead) instead();
            ::unsetenv("COLORTERM");
            ::unsetenv("LINGOTRAXER_SPEAK");
            if (start.nullSoundDevice) ::setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
            if (traced_ && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
            ::execv(LINGOTRAXER_BINARY, argv.data());
            ::_exit(127);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        if (traced_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);  // stopped at the exec, or ended: no tracing here
            traceable_ = WIFSTOPPED(status) &&
                         ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr,
                                  PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL) == 0;
            if (traceable_) ::ptrace(PTRACE_SYSCALL, pid_, nullptr, nullptr);
        }
    }

    ~ProgramOnTerminal() {
        ::kill(pid_, SIGKILL);
        while (::waitpid(-1, nullptr, __WALL) > 0) {
        }
        ::close(master_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    // False when this machine does not let a process trace its child.
    bool traceable() const { return traceable_; }

    void send(std::string_view bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }

    // Sends bytes of any length, taking the program's output meanwhile so that
    // neither side of the terminal blocks; the output is dropped.
    void feed(std::string_view bytes) {
        StepCost ignored;
        while (!bytes.empty()) {
            const ssize_t put = ::write(master_, bytes.data(), bytes.size());
            if (put > 0) bytes.remove_prefix(static_cast<std::size_t>(put));
            drain(ignored);
            ignored.output.clear();
            pollfd sides[1] = {{master_, POLLIN | POLLOUT, 0}};
            ::poll(sides, 1, 10);
        }
    }

    // The directory the program runs in, with its VOCABLE.DAT.
    const std::filesystem::path& directory() const { return directory_; }

    // The most memory the program has held resident so far (VmHWM), in bytes.
    double peakResidentBytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
        return 0;
    }

    // Runs until `text` has come and then nothing more for `quiet` seconds.
    StepCost runUntil(std::string_view text, double quiet, double limit = 20.0) {
        StepCost cost;
        const double start = now();
        double lastOutput = start;
        long waitedSince = -1;
        while (now() - start < limit) {
            if (traced_) serveTracee(cost);
            const long got = drain(cost);
            if (got > 0) {
                lastOutput = now();
                waitedSince = -1;
            }
            const bool arrived = cost.output.find(text) != std::string::npos;
            if (arrived && now() - lastOutput >= quiet) break;
            if (arrived && waitedSince < 0) waitedSince = cost.syscalls;
            if (!traced_) {
                pollfd source{master_, POLLIN, 0};
                ::poll(&source, 1, 1);
            }
        }
        cost.quietSeconds = now() - lastOutput;
        cost.wakeUps = cost.syscalls - cost.syscallsToDraw;
        if (cost.output.find(text) == std::string::npos) cost.syscalls = -1;  // the screen never came
        return cost;
    }

    // Seconds from now until `text` comes (not traced); negative when it never does.
    double secondsUntil(std::string_view text, double limit = 10.0) {
        StepCost cost;
        const double start = now();
        while (now() - start < limit) {
            drain(cost);
            if (cost.output.find(text) != std::string::npos) return now() - start;
            pollfd source{master_, POLLIN, 0};
            ::poll(&source, 1, 1);
        }
        return -1.0;
    }

    // CPU seconds of every thread of the program so far.
    double cpuSeconds() const {
        double total = 0;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream stat(task.path() / "schedstat");
            double nanoseconds = 0;
            stat >> nanoseconds;
            total += nanoseconds * 1e-9;
        }
        return total;
    }

private:
    long drain(StepCost& cost) {
        char bytes[65536];
        long total = 0;
        for (;;) {
            const ssize_t got = ::read(master_, bytes, sizeof bytes);
            if (got <= 0) return total;
            cost.output.append(bytes, static_cast<std::size_t>(got));
            cost.bytes += got;
            total += got;
        }
    }

    // Takes the stops of the traced threads, counting each system call at its entry.
    void serveTracee(StepCost& cost) {
        for (int served = 0; served < 1000; ++served) {
            int status = 0;
            const pid_t thread = ::waitpid(-1, &status, __WALL | WNOHANG);
            if (thread <= 0) {
                if (served == 0) ::usleep(200);
                return;
            }
            if (!WIFSTOPPED(status)) continue;
            const int signal = WSTOPSIG(status);
            int inject = 0;
            if (signal == (SIGTRAP | 0x80)) {
                bool& inside = insideCall_[thread];
                inside = !inside;
                if (inside) countCall(thread, cost);
            } else if (signal != SIGTRAP && signal != SIGSTOP) {
                inject = signal;
            }
            ::ptrace(PTRACE_SYSCALL, thread, nullptr, reinterpret_cast<void*>(static_cast<long>(inject)));
        }
    }

    void countCall(pid_t thread, StepCost& cost) {
        user_regs_struct registers{};
        ::ptrace(PTRACE_GETREGS, thread, nullptr, &registers);
        ++cost.syscalls;
        const long number = static_cast<long>(registers.orig_rax);
        if (number == SYS_write && registers.rdi == 1) cost.syscallsToDraw = cost.syscalls;
    }

    bool traced_;
    bool traceable_ = true;
    std::filesystem::path directory_;
    pid_t pid_ = -1;
    int master_ = -1;
    std::map<pid_t, bool> insideCall_;
    static inline int serial_ = 0;
};

}  // namespace bench
