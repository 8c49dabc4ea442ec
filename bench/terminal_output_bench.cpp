// Bytes and time of the terminal output: the program's main menu, empty entry form
// and question screen painted on a cleared terminal, and the step from one question
// to the next, through the painter with the terminfo descriptions of real terminals.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_profile.h"
#include "support/program_screens.h"

namespace {

using platform::ScreenModel;
using testing_support::ProgramScreens;

const ProgramScreens& screens() {
    static const ProgramScreens captured = testing_support::captureProgramScreens();
    return captured;
}

const platform::TerminalProfile& profileOf(const std::string& term) {
    static std::map<std::string, platform::TerminalProfile> profiles;
    auto found = profiles.find(term);
    if (found != profiles.end()) return found->second;
    ::setenv("TERM", term.c_str(), 1);
    std::string problem;
    auto profile = platform::loadTerminalProfile(STDERR_FILENO, problem);
    if (!profile) std::abort();
    return profiles.emplace(term, std::move(*profile)).first->second;
}

// The bytes of painting the screens one after the other on a terminal that shows
// `from` (nothing: a cleared terminal).
void measure(benchmark::State& state, const std::string& term, const ScreenModel* from,
             const std::vector<ScreenModel>& shown) {
    const platform::TerminalProfile& profile = profileOf(term);
    std::size_t bytes = 0;
    for (auto _ : state) {
        platform::ScreenPainter painter(profile);
        painter.resize(25, 80);
        if (from != nullptr) painter.paint(*from);
        bytes = 0;
        for (const ScreenModel& screen : shown) {
            const std::string out = painter.paint(screen);
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_MainMenu(benchmark::State& state, const char* term) { measure(state, term, nullptr, {screens().mainMenu}); }
void BM_EntryForm(benchmark::State& state, const char* term) { measure(state, term, nullptr, {screens().entryForm}); }
void BM_QuestionScreen(benchmark::State& state, const char* term) { measure(state, term, nullptr, {screens().question}); }
// Every screen the program shows from one question to the next, as a real run sends them.
void BM_QuestionToNextQuestion(benchmark::State& state, const char* term) {
    measure(state, term, &screens().question, screens().towardsNextQuestion);
}

BENCHMARK_CAPTURE(BM_MainMenu, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_EntryForm, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_QuestionScreen, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_QuestionToNextQuestion, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_MainMenu, xterm, "xterm");
BENCHMARK_CAPTURE(BM_QuestionToNextQuestion, xterm, "xterm");
BENCHMARK_CAPTURE(BM_MainMenu, tmux_256color, "tmux-256color");
BENCHMARK_CAPTURE(BM_QuestionToNextQuestion, tmux_256color, "tmux-256color");

}  // namespace
