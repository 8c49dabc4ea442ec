// The real program on a pseudo-terminal: system calls, bytes and wake-ups of each
// screen and key, counted by tracing the program's system calls the way a debugger
// does, the CPU time of screen changes measured without the tracer, and the time from
// a key to the next question with and without speech. Every run draws a new data
// file, so the question screens differ from run to run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "curses_reference.h"
#include "data/vocable_record.h"
#include "random_data_file.h"

namespace {

constexpr int VOCABLES = 200;

double now() {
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
    // `instead`, when given, runs in the child in place of the program.
    explicit ProgramOnTerminal(bool traced, const Start& start = {}, const std::function<void()>& instead = {})
        : traced_(traced) {
        directory_ = std::filesystem::temp_directory_path() /
                     ("lingotraxer-terminal-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_));
        std::filesystem::create_directories(directory_);
        std::ofstream(directory_ / "VOCABLE.DAT", std::ios::binary) << bench::randomDataFile(VOCABLES);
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

const char* const TEST_SET_UP[] = {"3", "N", "1", "N", "3", "1\r", "200\r", "N", " "};

// From the main menu through the set-up of a test run to its first question.
void openFirstQuestion(ProgramOnTerminal& program) {
    for (const char* keys : TEST_SET_UP) {
        program.send(keys);
        program.runUntil("", 0.2);
    }
    program.send("N");
    program.runUntil("ANSWER", 0.2);
}

// The program's CPU in microseconds per round of `round`.
template <typename Round>
double cpuPerRound(ProgramOnTerminal& program, int rounds, Round round) {
    const double cpu = program.cpuSeconds();
    for (int k = 0; k < rounds; ++k) round();
    return (program.cpuSeconds() - cpu) / rounds * 1e6;
}

// Two wrong answers (the warning sweep after each; a key during a sweep would end it)
// and the next question.
void wrongTwice(ProgramOnTerminal& program) {
    program.send("?\r");
    program.runUntil("Second", 0.4);
    program.send("?\r");
    program.runUntil("Continue", 0.4);
    program.send("Y");
    program.runUntil("ANSWER", 0.05);
}

void report(benchmark::State& state, const std::string& prefix, const StepCost& cost) {
    state.counters[prefix + "_syscalls"] = static_cast<double>(cost.syscallsToDraw);
    state.counters[prefix + "_bytes"] = static_cast<double>(cost.bytes);
}

// System calls and bytes of the main menu, the entry form, a key in a field, the
// question screen and question to question, and the wake-ups per second while the
// program waits at the main menu and in a field.
void BM_TerminalScreensTraced(benchmark::State& state) {
    for (auto _ : state) {
        ProgramOnTerminal program(true);
        if (!program.traceable()) {
            state.SkipWithError("this machine does not allow tracing a child process");
            break;
        }
        program.runUntil("continous", 0.2);
        program.send(" ");
        program.runUntil("choice", 0.3);
        program.send("1");
        program.runUntil("WARNING", 0.3);
        program.send("N");
        const StepCost form = program.runUntil("Vocable", 1.0);
        report(state, "form", form);
        state.counters["form_wait_syscalls_per_s"] = static_cast<double>(form.wakeUps) / form.quietSeconds;
        long keySyscalls = 0;
        long keyBytes = 0;
        for (int key = 0; key < 10; ++key) {
            program.send("a");
            const StepCost typed = program.runUntil("a", 0.05);
            keySyscalls += typed.syscallsToDraw;
            keyBytes += typed.bytes;
        }
        state.counters["key_syscalls"] = static_cast<double>(keySyscalls) / 10.0;
        state.counters["key_bytes"] = static_cast<double>(keyBytes) / 10.0;
        program.send("\x1b");
        const StepCost menu = program.runUntil("choice", 1.0);
        report(state, "menu", menu);
        state.counters["menu_wait_syscalls_per_s"] = static_cast<double>(menu.wakeUps) / menu.quietSeconds;
        for (const char* keys : TEST_SET_UP) {
            program.send(keys);
            program.runUntil("", 0.2);
        }
        program.send("N");
        const StepCost question = program.runUntil("ANSWER", 0.3);
        report(state, "question", question);
        program.send("\r");
        program.runUntil("", 0.3);
        program.send("Y");
        const StepCost next = program.runUntil("ANSWER", 0.3);
        report(state, "next_question", next);
        if (form.syscalls < 0 || menu.syscalls < 0 || question.syscalls < 0 || next.syscalls < 0)
            state.SkipWithError("a screen did not come");
    }
}
BENCHMARK(BM_TerminalScreensTraced)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU time of the program, without the tracer, per change between the entry form
// and the main menu, per question to question and per wrong answer judged twice;
// with no sound device (argument 0) or with ALSA's null device (1), where the tones
// are played, not only timed.
void BM_TerminalScreensCpu(benchmark::State& state) {
    constexpr int ROUNDS = 20;
    for (auto _ : state) {
        ProgramOnTerminal program(false, Start{{}, state.range(0) == 1});
        program.runUntil("continous", 0.2);
        program.send(" ");
        program.runUntil("choice", 0.3);
        double cpu = program.cpuSeconds();
        for (int round = 0; round < ROUNDS; ++round) {
            program.send("1");
            program.runUntil("WARNING", 0.03);
            program.send("N");
            program.runUntil("Vocable", 0.03);
            program.send("\x1b");
            program.runUntil("choice", 0.03);
        }
        // Each round: the warning question, the entry form and the main menu again.
        state.counters["question_form_menu_cpu_us"] = (program.cpuSeconds() - cpu) / ROUNDS * 1e6;
        cpu = program.cpuSeconds();
        program.runUntil("", 1.0);
        state.counters["menu_waiting_cpu_us_per_s"] = (program.cpuSeconds() - cpu) * 1e6;
        program.send("1");
        program.runUntil("WARNING", 0.03);
        program.send("N");
        program.runUntil("Vocable", 0.03);
        cpu = program.cpuSeconds();
        program.runUntil("", 1.0);
        state.counters["form_waiting_cpu_us_per_s"] = (program.cpuSeconds() - cpu) * 1e6;
        program.send("\x1b");
        program.runUntil("choice", 0.03);
        openFirstQuestion(program);
        state.counters["question_cycle_cpu_us"] = cpuPerRound(program, ROUNDS, [&program] {
            program.send("\r");
            program.runUntil("", 0.03);
            program.send("Y");
            program.runUntil("ANSWER", 0.03);
        });
        state.counters["wrong_twice_cycle_cpu_us"] = cpuPerRound(program, ROUNDS, [&program] { wrongTwice(program); });
    }
}
BENCHMARK(BM_TerminalScreensCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU per step of a curses reference that paints `steps` in turn, each `rounds` times.
double referenceCpu(const std::vector<bench::ReferenceStep>& steps, int rounds) {
    ProgramOnTerminal reference(false, {}, [&steps] { bench::runCursesReference(steps); });
    reference.runUntil("", 0.3);
    const double cpu = reference.cpuSeconds();
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t step = 0; step < steps.size(); ++step) {
            reference.send("k");
            reference.runUntil(bench::REFERENCE_STEP_DONE, 0.0);
        }
    }
    return (reference.cpuSeconds() - cpu) / rounds * 1e6;
}

void reportAgainstCurses(benchmark::State& state, const std::string& name, double ours, double curses) {
    state.counters[name + "_cpu_us"] = ours;
    state.counters[name + "_curses_cpu_us"] = curses;
    state.counters[name + "_vs_curses"] = ours / curses;
}

// CPU with the sound on and no sound device, against a curses program that paints
// as much of the screen and sleeps through the same tones (bench/curses_reference.h):
// a refused character in the entry form (the falling sweep), an empty answer and the
// next question, two wrong answers (the warning sweep each) and the next question.
void BM_CpuWithSoundAgainstCurses(benchmark::State& state) {
    constexpr int ROUNDS = 10;
    const std::vector<double> down = bench::sweepSeconds(1200, -80, 600, 5000);
    const std::vector<double> warning = bench::sweepSeconds(1060, -120, 40, 1000);
    for (auto _ : state) {
        double refused = 0;
        double empty = 0;
        double wrong = 0;
        {  // the program ends before the references start: each waits for all children
            ProgramOnTerminal program(false);
            program.runUntil("continous", 0.2);
            program.send(" ");
            program.runUntil("choice", 0.3);
            program.send("1");
            program.runUntil("WARNING", 0.1);
            program.send("N");
            program.runUntil("Vocable", 0.2);
            refused = cpuPerRound(program, ROUNDS, [&program] {
                program.send("\xe2\x82\xac");  // the euro sign, which the code page lacks
                program.runUntil("", 0.15);
            });
            program.send("\x1b");
            program.runUntil("choice", 0.2);
            openFirstQuestion(program);
            empty = cpuPerRound(program, ROUNDS, [&program] {
                program.send("\r");
                program.runUntil("Continue", 0.15);
                program.send("Y");
                program.runUntil("ANSWER", 0.05);
            });
            wrong = cpuPerRound(program, ROUNDS, [&program] { wrongTwice(program); });
        }

        reportAgainstCurses(state, "refused_key", refused, referenceCpu({{0, down}}, ROUNDS));
        reportAgainstCurses(state, "empty_answer_cycle", empty, referenceCpu({{10, down, true}, {25, {}}}, ROUNDS));
        reportAgainstCurses(state, "wrong_twice_cycle", wrong,
                            referenceCpu({{10, warning}, {10, warning, true}, {25, {}}}, ROUNDS));
    }
}
BENCHMARK(BM_CpuWithSoundAgainstCurses)->Iterations(1)->Unit(benchmark::kMillisecond);

// Milliseconds from the key that asks for the next question to the question on the
// screen, the median of ROUNDS, in one program on a sound device.
double medianKeyToQuestion(const Start& start, double& cpuPerQuestion) {
    constexpr int ROUNDS = 15;
    ProgramOnTerminal program(false, start);
    program.runUntil("continous", 0.2);
    program.send(" ");
    program.runUntil("choice", 0.3);
    openFirstQuestion(program);
    std::vector<double> times;
    const double cpu = program.cpuSeconds();
    for (int round = 0; round < ROUNDS; ++round) {
        program.send("\r");  // an empty answer: the solution comes, and is spoken
        program.runUntil("Continue", 0.6);
        program.send("Y");
        const double seconds = program.secondsUntil("ANSWER");
        if (seconds < 0) return -1.0;
        times.push_back(seconds * 1e3);
        program.runUntil("", 0.6);  // the new question is spoken meanwhile
    }
    cpuPerQuestion = (program.cpuSeconds() - cpu) / ROUNDS * 1e6;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The question screen from the key to the screen, with and without speech, side by
// side in one run; and the program's CPU per question cycle, speech included.
void BM_QuestionWithAndWithoutSpeech(benchmark::State& state) {
    for (auto _ : state) {
        double silentCpu = 0;
        double spokenCpu = 0;
        const double silent = medianKeyToQuestion(Start{{}, true}, silentCpu);
        const double spoken = medianKeyToQuestion(Start{{"--speak", "en,de"}, true}, spokenCpu);
        if (silent < 0 || spoken < 0) {
            state.SkipWithError("a question did not come");
            break;
        }
        state.counters["key_to_question_ms"] = silent;
        state.counters["key_to_question_spoken_ms"] = spoken;
        state.counters["spoken_vs_silent"] = spoken / silent;
        state.counters["question_cycle_cpu_us"] = silentCpu;
        state.counters["question_cycle_spoken_cpu_us"] = spokenCpu;
    }
}
BENCHMARK(BM_QuestionWithAndWithoutSpeech)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
