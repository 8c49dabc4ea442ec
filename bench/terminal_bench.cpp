// The real program on a pseudo-terminal: system calls, bytes and wake-ups of each
// screen and key, counted by tracing the program's system calls the way a debugger
// does, and the CPU time of screen changes measured without the tracer. Every run
// draws a new data file, so the question screens differ from run to run.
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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "data/vocable_record.h"
#include "program_on_terminal.h"
#include "random_data_file.h"

namespace {

using bench::ProgramOnTerminal;
using bench::StepCost;

constexpr int VOCABLES = 200;

const char* const TEST_SET_UP[] = {"3", "N", "1", "N", "3", "1\r", "200\r", "N", " "};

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
// and the main menu and per question to question.
void BM_TerminalScreensCpu(benchmark::State& state) {
    constexpr int ROUNDS = 20;
    for (auto _ : state) {
        ProgramOnTerminal program(false, bench::randomDataFile(VOCABLES));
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
        for (const char* keys : TEST_SET_UP) {
            program.send(keys);
            program.runUntil("", 0.2);
        }
        program.send("N");
        program.runUntil("ANSWER", 0.2);
        cpu = program.cpuSeconds();
        for (int round = 0; round < ROUNDS; ++round) {
            program.send("\r");
            program.runUntil("", 0.03);
            program.send("Y");
            program.runUntil("ANSWER", 0.03);
        }
        state.counters["question_cycle_cpu_us"] = (program.cpuSeconds() - cpu) / ROUNDS * 1e6;
    }
}
BENCHMARK(BM_TerminalScreensCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
