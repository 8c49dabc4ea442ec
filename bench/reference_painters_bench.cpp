// The program's terminal output side by side with two references, on the same cells:
// the screens of a real run (main menu, entry form, question screen, question to
// question), recorded as the program flushed them on the scripted host, painted
// three ways for xterm-256color: by the program's painter, by ncursesw as a curses
// application would paint them (colour pairs, the cells added to the window,
// wnoutrefresh and doupdate), and by the near-minimal encoder. Reported per screen:
// the bytes of each, the CPU time of each (thread CPU time; curses' doupdate alone as
// well) and the ratios of ours to the references; the benchmark's own time column is
// the three painters together. Every run draws a new data file, so the question
// screens differ from run to run; the three painters always paint the same ones.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/vocable_record.h"
#include "near_minimal_encoder.h"
#include "random_data_file.h"
#include "platform/code_page.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/screen_model.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_profile.h"
#include "shell/shell.h"
#include "support/program_run.h"
#include "support/virtual_host.h"

// After the standard headers: curses.h and term.h define macros with common names.
#include <curses.h>
#include <term.h>
#undef bell  // term.h names the capabilities as macros; the host has a bell() of its own

namespace {

constexpr const char* TERMINAL_TYPE = "xterm-256color";
constexpr int VOCABLES = 200;

// ---------------------------------------------------------------- the recorded run

// The scripted host that keeps a copy of every screen the program shows.
class RecordingHost final : public platform::Host {
public:
    std::vector<platform::ScreenModel> frames;
    testing_support::VirtualHost script;

    void show(const platform::ScreenModel& screen) override {
        frames.push_back(screen);
        script.show(screen);
    }
    std::optional<platform::KeyPress> pollKey() override { return script.pollKey(); }
    platform::KeyPress waitKey() override { return script.waitKey(); }
    void waitForInput(double seconds) override { script.waitForInput(seconds); }
    bool takeTrappedEscape() override { return script.takeTrappedEscape(); }
    void startTone(double hertz, double seconds) override { script.startTone(hertz, seconds); }
    void speak(const std::vector<platform::SpokenWords>& words) override { script.speak(words); }
    void bell() override { script.bell(); }
    double monotonicSeconds() override { return script.monotonicSeconds(); }
    void sleepSeconds(double seconds) override { script.sleepSeconds(seconds); }
    double secondsSinceMidnight() override { return script.secondsSinceMidnight(); }
    void seedRandom(double seed) override { script.seedRandom(seed); }
    double nextRandom() override { return script.nextRandom(); }
    bool monochrome() override { return script.monochrome(); }
};

// A screen change: what the terminal showed before a key, then every screen the
// program flushed until the next key.
struct Change {
    platform::ScreenModel before;
    std::vector<platform::ScreenModel> frames;
    const platform::ScreenModel& after() const { return frames.back(); }
};

// One key of the script; `step` names the change it starts ("" for one not measured).
struct ScriptedKey {
    std::string text;
    double delay = 1.0;
    const char* step = "";
    bool trappedEscape = false;
};

const std::vector<ScriptedKey>& script() {
    static const std::vector<ScriptedKey> keys = {
        {" ", 6.0, "main_menu"}, {"1"}, {"N", 1.0, "entry_form"}, {"a", 1.0, "typed_key"}, {"", 1.0, "", true},
        // Item 3 and its set-up: keep the file, language 1, no affix, 3 hint letters,
        // vocables 1 to 200, not once, the log notice, no status change.
        {"3"}, {"N"}, {"1"}, {"N"}, {"3"}, {"1"}, {"\r"}, {"2"}, {"0"}, {"0"}, {"\r"}, {"N"}, {" "},
        {"N", 1.0, "question"}, {"\r"}, {"Y", 1.0, "question_to_question"},
    };
    return keys;
}

bool shows(const platform::ScreenModel& screen, int row, int column, const std::string& text) {
    return screen.rowText(row).compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0;
}

// The measured changes of one run of the program, by name.
struct RecordedRun {
    std::vector<std::pair<std::string, Change>> changes;
    std::string problem;  // empty when every screen came

    const Change& change(const std::string& name) const {
        for (const auto& [named, change] : changes)
            if (named == name) return change;
        throw std::logic_error("no change " + name);
    }
};

RecordedRun recordRun() {
    testing_support::TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", bench::randomDataFile(VOCABLES));
    RecordingHost host;
    std::vector<std::size_t> marks;  // frames shown before each key
    for (const ScriptedKey& key : script()) {
        host.script.doAt([&host, &marks] { marks.push_back(host.frames.size()); }, key.delay);
        if (key.trappedEscape) host.script.pressEscape(0.0);
        else host.script.typeKey(key.text, 0.0);
    }
    host.script.doAt([&host, &marks] { marks.push_back(host.frames.size()); }, 1.0);
    platform::installHost(&host);
    try {
        shell::startUp();
    } catch (const testing_support::ScriptEnded&) {
    }
    platform::resetDisk();
    platform::installHost(nullptr);
    platform::installConditionHandler(nullptr);

    RecordedRun run;
    if (marks.size() != script().size() + 1) {
        run.problem = "the program did not take every key of the script";
        return run;
    }
    for (std::size_t i = 0; i < script().size(); ++i) {
        if (*script()[i].step == '\0') continue;
        Change change;
        if (marks[i] > 0) change.before = host.frames[marks[i] - 1];
        change.frames.assign(host.frames.begin() + static_cast<long>(marks[i]),
                             host.frames.begin() + static_cast<long>(marks[i + 1]));
        if (change.frames.empty()) {
            run.problem = std::string("no screen came for ") + script()[i].step;
            return run;
        }
        run.changes.emplace_back(script()[i].step, std::move(change));
    }
    const bool expected = shows(run.change("main_menu").after(), 22, 31, "Your choice ( 1 - 7 )") &&
                          shows(run.change("typed_key").after(), run.change("typed_key").after().cursor().row,
                                run.change("typed_key").after().cursor().column - 1, "a") &&
                          shows(run.change("question").after(), 13, 10, "ENTER YOUR ANSWER:") &&
                          shows(run.change("question_to_question").after(), 13, 10, "ENTER YOUR ANSWER:");
    if (!expected) run.problem = "the screens of the run are not the expected ones";
    return run;
}

const RecordedRun& recordedRun() {
    static const RecordedRun run = recordRun();
    return run;
}

// ---------------------------------------------------------------- output and timing

// A file the painters write to; the bytes of a paint are the file's offset after it.
class Sink {
public:
    Sink() {
        char name[] = "/tmp/lingotraxer-reference-XXXXXX";
        fd_ = ::mkstemp(name);
        if (fd_ < 0) throw std::runtime_error("no temporary file");
        ::unlink(name);
    }
    ~Sink() { ::close(fd_); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    int fd() const { return fd_; }
    void write(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) throw std::runtime_error("the sink takes no more");
            done += static_cast<std::size_t>(wrote);
        }
    }
    // The bytes written since the last call.
    long take() const {
        const long bytes = ::lseek(fd_, 0, SEEK_CUR);
        ::lseek(fd_, 0, SEEK_SET);
        return bytes;
    }

private:
    int fd_ = -1;
};

double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The terminal description the program itself reads, and whether it erases in the
// current background.
struct Terminal {
    platform::TerminalProfile profile;
    bool backColourErase = false;
};

const Terminal& terminal() {
    static const Terminal loaded = [] {
        ::setenv("TERM", TERMINAL_TYPE, 1);
        ::unsetenv("COLORTERM");
        std::string problem;
        auto profile = platform::loadTerminalProfile(STDERR_FILENO, problem);
        if (!profile) throw std::runtime_error(problem);
        Terminal terminal{*profile, tigetflag(const_cast<char*>("bce")) > 0};
        return terminal;
    }();
    return loaded;
}

// ---------------------------------------------------------------- the three painters

// A way to bring the terminal to a screen model, writing to a sink.
class Painter {
public:
    virtual ~Painter() = default;
    // What the terminal shows becomes unknown: the next paint draws everything.
    virtual void forget() = 0;
    virtual void paint(const platform::ScreenModel& model) = 0;
    // The CPU seconds of the library's own update in the last paint (0: not told apart).
    virtual double updateSeconds() const { return 0; }
};

class ProgramPainter final : public Painter {
public:
    explicit ProgramPainter(const Sink& sink) : sink_(sink), painter_(terminal().profile) {}
    void forget() override { painter_.invalidate(); }
    void paint(const platform::ScreenModel& model) override { sink_.write(painter_.paint(model)); }

private:
    const Sink& sink_;
    platform::ScreenPainter painter_;
};

class MinimalPainter final : public Painter {
public:
    explicit MinimalPainter(const Sink& sink) : sink_(sink), encoder_(terminal().backColourErase) {}
    void forget() override { encoder_.invalidate(); }
    void paint(const platform::ScreenModel& model) override { sink_.write(encoder_.encode(model)); }

private:
    const Sink& sink_;
    bench::NearMinimalEncoder encoder_;
};

// A C-style curses painter: one colour pair per DOS attribute in use, each row's
// runs of one attribute added with mvaddnwstr, the cursor placed, then
// wnoutrefresh and doupdate. Curses sets no cursor shape.
class CursesPainter final : public Painter {
public:
    explicit CursesPainter(const Sink& sink) : sink_(sink) {
        const Terminal& known = terminal();  // the program's description is read first
        (void)known;
        programTerminal_ = cur_term;
        const char* locale = std::setlocale(LC_CTYPE, nullptr);
        previousLocale_ = locale == nullptr ? "C" : locale;
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) throw std::runtime_error("no C.UTF-8 locale");
        // The sink is no terminal: the size comes from the environment.
        ::setenv("LINES", std::to_string(platform::SCREEN_ROWS).c_str(), 1);
        ::setenv("COLUMNS", std::to_string(platform::SCREEN_COLUMNS).c_str(), 1);
        output_ = ::fdopen(::dup(sink.fd()), "w");
        input_ = std::fopen("/dev/null", "r");
        screen_ = newterm(TERMINAL_TYPE, output_, input_);
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
        if (screen_ == nullptr) throw std::runtime_error("newterm failed");
        // The input is no keyboard: curses must not stop an update for typeahead there.
        typeahead(-1);
        start_color();
        if (COLORS < 256) throw std::runtime_error("curses sees fewer than 256 colours");
        paired_.fill(false);
        sink_.take();
    }
    ~CursesPainter() override {
        endwin();
        delscreen(screen_);
        std::fclose(output_);
        std::fclose(input_);
        set_curterm(programTerminal_);
        std::setlocale(LC_CTYPE, previousLocale_.c_str());
    }
    CursesPainter(const CursesPainter&) = delete;
    CursesPainter& operator=(const CursesPainter&) = delete;

    void forget() override {
        clearok(curscr, TRUE);
        cursorVisible_ = -1;
    }

    void paint(const platform::ScreenModel& model) override {
        for (int row = 1; row <= platform::SCREEN_ROWS; ++row) addRow(model, row);
        const platform::Cursor& cursor = model.cursor();
        const int visible = cursor.visible ? 1 : 0;
        if (visible != cursorVisible_) curs_set(visible);
        cursorVisible_ = visible;
        move(cursor.row - 1, cursor.column - 1);
        wnoutrefresh(stdscr);
        const double start = threadSeconds();
        doupdate();
        std::fflush(output_);
        update_ = threadSeconds() - start;
    }

    double updateSeconds() const override { return update_; }

private:
    short pairOf(std::uint8_t attribute) {
        const int index = attribute & 0x7F;
        if (!paired_[static_cast<std::size_t>(index)]) {
            const platform::CellStyle style = platform::styleOf(attribute, platform::ColourDepth::PALETTE_256);
            init_pair(static_cast<short>(index + 1), static_cast<short>(style.foreground),
                      static_cast<short>(style.background));
            paired_[static_cast<std::size_t>(index)] = true;
        }
        return static_cast<short>(index + 1);
    }

    void addRow(const platform::ScreenModel& model, int row) {
        int column = 1;
        while (column <= platform::SCREEN_COLUMNS) {
            const std::uint8_t attribute = model.cell(row, column).attr;
            wchar_t run[platform::SCREEN_COLUMNS + 1];
            int length = 0;
            while (column + length <= platform::SCREEN_COLUMNS && model.cell(row, column + length).attr == attribute) {
                run[length] = static_cast<wchar_t>(platform::glyphOf(model.cell(row, column + length).ch));
                ++length;
            }
            run[length] = L'\0';
            attr_set((attribute & 0x80) != 0 ? A_BLINK : A_NORMAL, pairOf(attribute), nullptr);
            mvaddnwstr(row - 1, column - 1, run, length);
            column += length;
        }
    }

    const Sink& sink_;
    TERMINAL* programTerminal_ = nullptr;
    std::string previousLocale_;
    FILE* output_ = nullptr;
    FILE* input_ = nullptr;
    SCREEN* screen_ = nullptr;
    std::array<bool, 128> paired_{};
    int cursorVisible_ = -1;
    double update_ = 0;
};

// ---------------------------------------------------------------- the measurements

// What one painter cost over the iterations of a benchmark.
struct Tally {
    double seconds = 0;
    double updateSeconds = 0;
    long bytes = 0;
};

// The three painters, each with its own sink, in the order they are reported.
struct Painters {
    Sink programSink, cursesSink, minimalSink;
    ProgramPainter program{programSink};
    CursesPainter curses{cursesSink};
    MinimalPainter minimal{minimalSink};
    struct Entry {
        const char* name;
        Painter& painter;
        const Sink& sink;
        Tally tally;
    };
    std::array<Entry, 3> entries{{{"ours", program, programSink, {}},
                                  {"curses", curses, cursesSink, {}},
                                  {"minimal", minimal, minimalSink, {}}}};
};

// Runs `measured` for each painter once per iteration, after `prepare` (not timed),
// and reports bytes and CPU microseconds of each, and the ratios.
void measure(benchmark::State& state, const std::function<void(Painter&)>& prepare,
             const std::function<void(Painter&)>& measured) {
    if (!recordedRun().problem.empty()) {
        state.SkipWithError(recordedRun().problem.c_str());
        return;
    }
    Painters painters;
    long rounds = 0;
    for (auto _ : state) {
        for (auto& entry : painters.entries) {
            prepare(entry.painter);
            entry.sink.take();
            const double start = threadSeconds();
            measured(entry.painter);
            entry.tally.seconds += threadSeconds() - start;
            entry.tally.updateSeconds += entry.painter.updateSeconds();
            entry.tally.bytes = entry.sink.take();
        }
        ++rounds;
    }
    const Tally& ours = painters.entries[0].tally;
    const Tally& curses = painters.entries[1].tally;
    const Tally& minimal = painters.entries[2].tally;
    for (const auto& entry : painters.entries) {
        state.counters[std::string(entry.name) + "_bytes"] = static_cast<double>(entry.tally.bytes);
        state.counters[std::string(entry.name) + "_us"] = entry.tally.seconds / static_cast<double>(rounds) * 1e6;
    }
    state.counters["curses_doupdate_us"] = curses.updateSeconds / static_cast<double>(rounds) * 1e6;
    state.counters["bytes_vs_curses"] = static_cast<double>(ours.bytes) / static_cast<double>(curses.bytes);
    state.counters["bytes_vs_minimal"] = static_cast<double>(ours.bytes) / static_cast<double>(minimal.bytes);
    state.counters["cpu_vs_curses"] = ours.seconds / curses.seconds;
    state.counters["cpu_vs_curses_doupdate"] = ours.seconds / curses.updateSeconds;
}

// A whole screen on a terminal whose content is unknown: each painter clears and draws.
void fullScreen(benchmark::State& state, const std::string& name) {
    const platform::ScreenModel* screen = nullptr;
    if (recordedRun().problem.empty()) screen = &recordedRun().change(name).after();
    measure(state, [](Painter& painter) { painter.forget(); },
            [screen](Painter& painter) { painter.paint(*screen); });
}

// The change as the program made it: from the screen before the key, every screen
// it flushed, each painted in turn.
void screenChange(benchmark::State& state, const std::string& name) {
    const Change* change = nullptr;
    if (recordedRun().problem.empty()) change = &recordedRun().change(name);
    measure(state,
            [change](Painter& painter) {
                painter.forget();
                painter.paint(change->before);
            },
            [change](Painter& painter) {
                for (const platform::ScreenModel& frame : change->frames) painter.paint(frame);
            });
    if (change != nullptr) state.counters["frames"] = static_cast<double>(change->frames.size());
}

const bool registered = [] {
    for (const char* name : {"main_menu", "entry_form", "typed_key", "question", "question_to_question"}) {
        const std::string screen = name;
        // A typed key changes one cell; its full screen is the entry form's again.
        if (screen != "typed_key")
            benchmark::RegisterBenchmark(("ReferenceFullScreen/" + screen).c_str(),
                                         [screen](benchmark::State& state) { fullScreen(state, screen); })
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ReferenceChange/" + screen).c_str(),
                                     [screen](benchmark::State& state) { screenChange(state, screen); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
