// The peak resident memory (VmHWM) of a program run once by itself: read from
// /proc while the program stops at its exit, as a tracer sees it, so that neither
// the memory of the benchmark that started it nor the tracing's stops count, and
// apart from the timed runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

// VmHWM of a living process in KiB; 0 when it cannot be read.
inline long peakResidentKiB(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Runs the program with its standard output to the file and standard error to
// /dev/null; its peak resident memory in KiB, 0 when it could not be measured.
inline long programPeakKiB(std::vector<std::string> words, const char* output) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open("/dev/null", O_WRONLY), 2);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(argv[0], argv.data());  // stops at the exec
        ::_exit(127);
    }
    int status = 0;
    long peak = 0;
    if (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
        ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
        // Signals the program gets on its way are passed on; at its exit it is measured.
        while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
                peak = peakResidentKiB(child);
                ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
            } else {
                ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(WSTOPSIG(status))));
            }
        }
    }
    return peak;
}

// The counter peak_MB: the peak resident memory of one run of the program.
template <typename State>
void countPeak(State& state, std::vector<std::string> words, const char* output) {
    state.counters["peak_MB"] = static_cast<double>(programPeakKiB(std::move(words), output)) / 1024.0;
}

}  // namespace bench_support
