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
#include "program_on_terminal.h"
#include "random_data_file.h"

namespace {

using bench::now;
using bench::ProgramOnTerminal;
using bench::Start;
using bench::StepCost;

constexpr int VOCABLES = 200;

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
        ProgramOnTerminal program(true, bench::randomDataFile(VOCABLES));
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
        ProgramOnTerminal program(false, bench::randomDataFile(VOCABLES), Start{{}, state.range(0) == 1});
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
// Before each key it sits idle as long as the program did before the same key, so
// that both take their keys after the same pauses: a pause lets the caches cool.
double referenceCpu(const std::vector<bench::ReferenceStep>& steps, int rounds) {
    ProgramOnTerminal reference(false, "", {}, [&steps] { bench::runCursesReference(steps); });
    reference.runUntil("", 0.3);
    const double cpu = reference.cpuSeconds();
    for (int round = 0; round < rounds; ++round) {
        for (const bench::ReferenceStep& step : steps) {
            reference.runUntil("", step.idleBefore);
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
            ProgramOnTerminal program(false, bench::randomDataFile(VOCABLES));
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

        // Each step idles first as long as the program's run above waits for quiet
        // after the step before it.
        reportAgainstCurses(state, "refused_key", refused, referenceCpu({{0, down, false, 0.15}}, ROUNDS));
        reportAgainstCurses(state, "empty_answer_cycle", empty,
                            referenceCpu({{10, down, true, 0.05}, {25, {}, false, 0.15}}, ROUNDS));
        reportAgainstCurses(state, "wrong_twice_cycle", wrong,
                            referenceCpu({{10, warning, false, 0.05}, {10, warning, true, 0.4}, {25, {}, false, 0.4}},
                                         ROUNDS));
    }
}
BENCHMARK(BM_CpuWithSoundAgainstCurses)->Iterations(1)->Unit(benchmark::kMillisecond);

// Milliseconds from the key that asks for the next question to the question on the
// screen, the median of ROUNDS, in one program on a sound device.
double medianKeyToQuestion(const Start& start, double& cpuPerQuestion) {
    constexpr int ROUNDS = 15;
    ProgramOnTerminal program(false, bench::randomDataFile(VOCABLES), start);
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
