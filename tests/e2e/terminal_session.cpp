// The pseudo-terminal harness: forkpty() runs the binary, libvterm plays the
// user's terminal, and the test reads cells, colours and the cursor from it.
#include "e2e/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/code_page.h"

// Runs the program under a forked pseudo-terminal, feeds what it prints to an emulated screen and
// answers questions about that screen. Output is taken in only while a call such as a wait, settle
// or pump runs: they go through readOutput, which hands the bytes to libvterm. The cell and cursor
// queries read nothing new, so a caller has to wait or settle before trusting them. Rows and
// columns count from 1 for callers and from 0 in libvterm. The callbacks and the queries share the
// properties array, and the ended flag tells the destructor whether a child is left to kill and
// reap.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sixteen text colours in BIOS order, to name the colour a cell shows.
constexpr std::array<unsigned, 16> TEXT_COLOURS = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// ANSI colour index to BIOS colour number (red and blue change places).
constexpr std::array<int, 8> ANSI_TO_BIOS = {0, 4, 2, 6, 1, 5, 3, 7};

// Compares by the sum of squared channel differences. For 0xAA5000, colour 6 (0xAA5500) is 5 off
// in green, giving 25, while colour 4 (0xAA0000) is 80 off, giving 6400, so the answer is 6.
int nearestTextColour(unsigned rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int colour = 0; colour < 16; ++colour) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            const long delta = static_cast<long>((rgb >> shift) & 0xFF) -
                               static_cast<long>((TEXT_COLOURS[static_cast<std::size_t>(colour)] >> shift) & 0xFF);
            distance += delta * delta;
        }
        // The negative start value lets colour 0 in; after that only a strictly smaller distance
        // wins, so a tie goes to the lower number.
        if (bestDistance < 0 || distance < bestDistance) {
            best = colour;
            bestDistance = distance;
        }
    }
    return best;
}

// Accepts every property, even those it does not record, because libvterm keeps a new value only
// when the callback returns nonzero.
int onTerminalProperty(VTermProp property, VTermValue* value, void* user) {
    auto* flags = static_cast<std::array<int, 4>*>(user);
    if (property == VTERM_PROP_ALTSCREEN) (*flags)[0] = value->boolean;
    if (property == VTERM_PROP_CURSORVISIBLE) (*flags)[1] = value->boolean;
    if (property == VTERM_PROP_CURSORSHAPE) (*flags)[2] = value->number;
    return 1;
}

int onBell(void* user) {
    ++(*static_cast<std::array<int, 4>*>(user))[3];
    return 1;
}

// The environment of the program: ours, with the terminal type of the session.
std::vector<std::string> sessionEnvironment(const SessionOptions& options) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // These four would carry over the terminal the tests are started from. COLORTERM is
        // dropped even when the options give none, so that an empty option really means unset.
        if (variable.starts_with("TERM=") || variable.starts_with("COLORTERM=") ||
            variable.starts_with("LINES=") || variable.starts_with("COLUMNS="))
            continue;
        variables.emplace_back(variable);
    }
    variables.push_back("TERM=" + options.term);
    if (!options.colorterm.empty()) variables.push_back("COLORTERM=" + options.colorterm);
    return variables;
}

std::filesystem::path makeTemporaryDirectory() {
    // mkdtemp writes the unique name over the six X's in place, so the string must be writable and
    // afterwards holds the path to return.
    std::string pattern = (std::filesystem::temp_directory_path() / "lingotraxer-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

TerminalSession::TerminalSession(SessionOptions options)
    : directory_(options.directory.empty() ? makeTemporaryDirectory() : options.directory),
      ownsDirectory_(options.directory.empty()),
      rows_(options.rows),
      columns_(options.columns) {
    std::vector<std::string> variables = sessionEnvironment(options);
    // execve wants null-terminated arrays of pointers. These point into the strings of variables,
    // options.arguments and binary, which must neither move nor change until the child has called
    // it.
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string binary = LINGOTRAXER_BINARY;
    std::vector<char*> arguments = {binary.data()};
    for (std::string& argument : options.arguments) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    const std::string directory = directory_.string();

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    // The child gets the terminal side as its standard streams and controlling terminal, already
    // at the requested size; the parent keeps the master side.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        // A crash test must not leave a core file behind.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The child must never return into the test process, so each failure ends in _exit, which
        // skips exit handlers and buffered output. A test sees 126 for a bad directory and 127 for
        // a binary that did not start.
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execve(binary.c_str(), arguments.data(), environment.data());
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    // Without this libvterm has no second buffer and refuses the switch, so alternateScreen()
    // would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    // Static because libvterm keeps the pointer. The slots go by position: the fourth is for
    // property changes, the fifth for the bell.
    static const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, onTerminalProperty, onBell, nullptr, nullptr, nullptr,
    };
    // Given before the callbacks are registered and the screen is reset, so whatever the reset
    // reports is written over these starting values and not lost.
    properties_ = {0, 1, VTERM_PROP_CURSORSHAPE_BLOCK, 0};
    vterm_screen_set_callbacks(screen_, &callbacks, &properties_);
    vterm_screen_reset(screen_, 1);
}

TerminalSession::~TerminalSession() {
    // After waitForExit has reaped the child its number may belong to another process, so it must
    // not be signalled again. SIGKILL also ends a child that is stopped.
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    vterm_free(vterm_);
    ::close(master_);
    // The overload with an error code reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (ownsDirectory_) std::filesystem::remove_all(directory_, ignored);
}

void TerminalSession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
        // When the terminal's input is full the program may itself be blocked on output nobody
        // reads. Reading here lets it go on and take more keys; any other error drops the rest of
        // the bytes.
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
            readOutput(0.01);
            continue;
        }
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

long TerminalSession::readOutput(double seconds) {
    pollfd output{master_, POLLIN, 0};
    // A timeout and an interrupted poll both count as no output, so callers simply try again.
    if (::poll(&output, 1, static_cast<int>(seconds * 1000)) <= 0) return 0;
    char bytes[65536];
    const ssize_t count = ::read(master_, bytes, sizeof bytes);
    if (count > 0) {
        // A read may end inside a UTF-8 character or an escape sequence; libvterm keeps its
        // parsing state and continues with the next chunk.
        vterm_input_write(vterm_, bytes, static_cast<std::size_t>(count));
        bytesReceived_ += static_cast<std::size_t>(count);
        return count;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return -1;  // EIO: every descriptor of the terminal's program side is closed
}

bool TerminalSession::waitForText(int row, int column, std::string_view expected, double seconds) {
    const auto start = Clock::now();
    for (;;) {
        // The text's length in cells is its number of characters.
        int cells = 0;
        for (unsigned char byte : expected) cells += (byte & 0xC0) != 0x80;
        // Checked before reading, so text that already shows succeeds without a wait.
        if (text(row, column, cells) == expected) return true;
        const double left = seconds - secondsSince(start);
        if (left <= 0) return false;
        if (readOutput(std::min(left, 0.1)) < 0) {
            return text(row, column, cells) == expected;
        }
    }
}

void TerminalSession::settle(double quiet, double limit) {
    const auto start = Clock::now();
    auto lastOutput = Clock::now();
    // The quiet time starts with the call, so a silent program settles after `quiet` seconds;
    // `limit` ends the wait for one that keeps printing.
    while (secondsSince(start) < limit && secondsSince(lastOutput) < quiet) {
        const long count = readOutput(0.05);
        if (count < 0) return;
        if (count > 0) lastOutput = Clock::now();
    }
}

void TerminalSession::pump(double seconds) {
    const auto start = Clock::now();
    while (secondsSince(start) < seconds)
        if (readOutput(0.05) < 0) return;
}

std::string TerminalSession::text(int row, int column, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) {
        VTermScreenCell cell{};
        // Stops at the terminal's edge, so the result can be shorter than asked: 5 cells from
        // column 78 of 80 give 3.
        if (column + i > columns_ || row > rows_) break;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1 + i}, &cell);
        if (cell.chars[0] == 0) {
            out += ' ';
            continue;
        }
        for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) platform::appendUtf8(out, cell.chars[k]);
    }
    return out;
}

static int textColourOf(const VTermScreen* screen, VTermColor colour, bool bold) {
    // Low palette indexes are mapped by number, which keeps the result independent of the
    // emulator's own palette. Index 1 gives 4, and index 9, or index 1 in bold, gives 12.
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        const int index = colour.indexed.idx;
        return ANSI_TO_BIOS[static_cast<std::size_t>(index & 7)] + ((index >= 8 || bold) ? 8 : 0);
    }
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return nearestTextColour((unsigned{colour.rgb.red} << 16) | (unsigned{colour.rgb.green} << 8) | colour.rgb.blue);
}

int TerminalSession::foreground(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return -1;
    return textColourOf(screen_, cell.fg, cell.attrs.bold);
}

int TerminalSession::background(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return -1;
    // Bold brightens only the foreground, so it is left out here.
    return textColourOf(screen_, cell.bg, false);
}

static unsigned rgbOf(const VTermScreen* screen, VTermColor colour) {
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return (unsigned{colour.rgb.red} << 16) | (unsigned{colour.rgb.green} << 8) | colour.rgb.blue;
}

unsigned TerminalSession::foregroundRgb(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return rgbOf(screen_, cell.fg);
}

unsigned TerminalSession::backgroundRgb(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return rgbOf(screen_, cell.bg);
}

bool TerminalSession::blinking(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell.attrs.blink;
}

bool TerminalSession::coloured(int row, int column, int length, int fg, int bg) const {
    for (int i = 0; i < length; ++i)
        if (foreground(row, column + i) != fg || background(row, column + i) != bg) return false;
    return true;
}

TerminalCursor TerminalSession::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row + 1, position.col + 1, properties_[1] != 0, properties_[2]};
}

std::vector<ShownCell> TerminalSession::snapshot() const {
    std::vector<ShownCell> cells;
    for (int row = 1; row <= rows_; ++row) {
        for (int column = 1; column <= columns_; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
            ShownCell shown;
            // A cell never written keeps an empty text here, whereas text() turns it into a blank.
            for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) shown.text += cell.chars[k];
            shown.foreground = foreground(row, column);
            shown.background = background(row, column);
            shown.blink = cell.attrs.blink;
            cells.push_back(shown);
        }
    }
    return cells;
}

void TerminalSession::resize(int rows, int columns) {
    // The emulator and the clipping limits change before the program is told, so its redraw lands
    // on a screen of the new size. The redraw itself is not read here.
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::signal(int number) const { ::kill(pid_, number); }

std::optional<Ending> TerminalSession::waitForExit(double seconds) {
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            // The last output, such as the sequences that restore the terminal, can still be in
            // the pseudo-terminal after the process has gone.
            while (readOutput(0.2) > 0) {
            }
            if (WIFEXITED(status)) return Ending{WEXITSTATUS(status), 0};
            return Ending{-1, WTERMSIG(status)};
        }
        // Reading between the checks keeps a program with much left to print from blocking on a
        // full terminal and never ending.
        readOutput(0.05);
    }
    return std::nullopt;
}

bool TerminalSession::waitForStop(double seconds) {
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        int status = 0;
        // WUNTRACED makes waitpid report a stopped child as well as an ended one.
        if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status)) {
            while (readOutput(0.2) > 0) {
            }
            return true;
        }
        readOutput(0.05);
    }
    return false;
}

termios TerminalSession::modes() const {
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}

}  // namespace e2e
