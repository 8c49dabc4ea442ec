// Bytes and time of the terminal output: the program's main menu, empty entry form
// and question screen painted on a cleared terminal, and the step from one question
// to the next, through the painter with the terminfo descriptions of real terminals.
// The same screens painted through ncursesw are the reference ("ncurses_bytes").
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

// After the standard headers: curses.h defines macros with common names.
#include <array>
#include <clocale>
#include <cstdio>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_profile.h"
#include "support/program_screens.h"

#include <curses.h>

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

// The screens to paint, one after the other, on a terminal that shows `from`.
struct Sequence {
    const ScreenModel* from;
    std::vector<const ScreenModel*> shown;
};

Sequence sequenceOf(int which) {
    const ProgramScreens& all = screens();
    switch (which) {
        case 0: return {nullptr, {&all.mainMenu}};
        case 1: return {nullptr, {&all.entryForm}};
        case 2: return {nullptr, {&all.question}};
        default: break;
    }
    Sequence next{&all.question, {}};
    for (const ScreenModel& screen : all.towardsNextQuestion) next.shown.push_back(&screen);
    return next;
}

// Puts a model into the curses screen: every cell, in a colour pair per attribute.
void drawWithCurses(const ScreenModel& model) {
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row) {
        for (int column = 1; column <= platform::SCREEN_COLUMNS; ++column) {
            const platform::Cell& cell = model.cell(row, column);
            const wchar_t glyph[] = {static_cast<wchar_t>(platform::glyphOf(cell.ch)), L'\0'};
            int pair = 1 + (cell.attr & 0x7F);
            cchar_t character{};
            attr_t look = cell.blinking() ? A_BLINK : A_NORMAL;
            if (COLORS < 16 && cell.foreground() >= 8) look |= A_BOLD;  // bright as bold
            setcchar(&character, glyph, look, 0, &pair);
            mvadd_wch(row - 1, column - 1, &character);
        }
    }
    const platform::Cursor& cursor = model.cursor();
    curs_set(cursor.visible ? 1 : 0);
    move(cursor.row - 1, cursor.column - 1);
}

// The bytes ncursesw sends for each sequence, measured in a child process that has
// curses to itself: an initialised, cleared screen first, then each sequence afresh.
std::array<long, 4> cursesBytes(const std::string& term) {
    int channel[2];
    if (::pipe(channel) != 0) std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        std::setlocale(LC_ALL, "C.UTF-8");  // curses writes wide characters as UTF-8 only then
        ::setenv("LINES", "25", 1);
        ::setenv("COLUMNS", "80", 1);
        std::array<long, 4> bytes{};
        for (int which = 0; which < 4; ++which) {
            FILE* out = std::tmpfile();
            FILE* in = std::fopen("/dev/null", "r");
            SCREEN* screen = newterm(term.c_str(), out, in);
            start_color();
            for (int attribute = 0; attribute < 128; ++attribute) {
                const int fg = platform::nearestPaletteColour(platform::vgaColour(attribute & 15));
                const int bg = platform::nearestPaletteColour(platform::vgaColour((attribute >> 4) & 7));
                init_extended_pair(1 + attribute, COLORS >= 256 ? fg : platform::ansiColour(attribute & 7),
                                   COLORS >= 256 ? bg : platform::ansiColour((attribute >> 4) & 7));
            }
            refresh();
            const Sequence sequence = sequenceOf(which);
            if (sequence.from != nullptr) {
                drawWithCurses(*sequence.from);
                refresh();
            }
            std::fflush(out);
            const long before = ::lseek(fileno(out), 0, SEEK_END);
            for (const ScreenModel* shown : sequence.shown) {
                drawWithCurses(*shown);
                refresh();
            }
            std::fflush(out);
            bytes[static_cast<std::size_t>(which)] = ::lseek(fileno(out), 0, SEEK_END) - before;
            endwin();
            delscreen(screen);
            std::fclose(out);
            std::fclose(in);
        }
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], bytes.data(), sizeof bytes);
        ::_exit(0);
    }
    std::array<long, 4> bytes{};
    ::close(channel[1]);
    [[maybe_unused]] const ssize_t got = ::read(channel[0], bytes.data(), sizeof bytes);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return bytes;
}

long cursesReference(const std::string& term, int which) {
    static std::map<std::string, std::array<long, 4>> measured;
    auto found = measured.find(term);
    if (found == measured.end()) found = measured.emplace(term, cursesBytes(term)).first;
    return found->second[static_cast<std::size_t>(which)];
}

// The bytes of painting the screens one after the other on a terminal that shows
// `from` (nothing: a cleared terminal).
void measure(benchmark::State& state, const std::string& term, int which) {
    const platform::TerminalProfile& profile = profileOf(term);
    const Sequence sequence = sequenceOf(which);
    std::size_t bytes = 0;
    for (auto _ : state) {
        platform::ScreenPainter painter(profile);
        painter.resize(25, 80);
        if (sequence.from != nullptr) painter.paint(*sequence.from);
        bytes = 0;
        for (const ScreenModel* screen : sequence.shown) {
            const std::string out = painter.paint(*screen);
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ncurses_bytes"] = static_cast<double>(cursesReference(term, which));
}

void BM_MainMenu(benchmark::State& state, const char* term) { measure(state, term, 0); }
void BM_EntryForm(benchmark::State& state, const char* term) { measure(state, term, 1); }
void BM_QuestionScreen(benchmark::State& state, const char* term) { measure(state, term, 2); }
// Every screen the program shows from one question to the next, as a real run sends them.
void BM_QuestionToNextQuestion(benchmark::State& state, const char* term) { measure(state, term, 3); }

BENCHMARK_CAPTURE(BM_MainMenu, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_EntryForm, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_QuestionScreen, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_QuestionToNextQuestion, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_MainMenu, xterm, "xterm");
BENCHMARK_CAPTURE(BM_QuestionToNextQuestion, xterm, "xterm");
BENCHMARK_CAPTURE(BM_MainMenu, tmux_256color, "tmux-256color");
BENCHMARK_CAPTURE(BM_QuestionToNextQuestion, tmux_256color, "tmux-256color");

}  // namespace
