// The real program in a pseudo-terminal: started in a fresh temporary directory
// with a terminal of a given size and type, fed key bytes, and read back through
// libvterm as a user's terminal would show it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// How the terminal is set up for the program.
struct SessionOptions {
    int rows = 25;
    int columns = 80;
    std::string term = "xterm-256color";
    std::string colorterm;  // empty: COLORTERM is not set
    // The directory the program runs in; empty: a fresh temporary one, removed when
    // the session ends (a given one is left as it is).
    std::filesystem::path directory;
    std::vector<std::string> arguments;  // after the program's name
};

// The cursor as the terminal shows it.
struct TerminalCursor {
    int row = 0;  // from 1
    int column = 0;
    bool visible = false;
    int shape = 0;  // 1 block, 2 underline, 3 bar (libvterm's numbers)
};

// What one cell shows, to compare two moments.
struct ShownCell {
    std::u32string text;
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool operator==(const ShownCell&) const = default;
};

// How a process ended: its exit code, or the signal that ended it.
struct Ending {
    int exitCode = -1;
    int signal = 0;
};

class TerminalSession {
public:
    explicit TerminalSession(SessionOptions options = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Types bytes at the program's keyboard.
    void send(std::string_view bytes);
    // Reads the program's output until the UTF-8 text shows at (row, column), or
    // until the time is up; true when it shows.
    bool waitForText(int row, int column, std::string_view text, double seconds = 30.0);
    // Reads the program's output until none has come for `quiet` seconds.
    void settle(double quiet = 0.5, double limit = 10.0);
    // Reads the program's output for this long.
    void pump(double seconds);

    // The UTF-8 text of `length` cells from (row, column).
    std::string text(int row, int column, int length) const;
    // The DOS colour number a cell's foreground and background show (nearest of the
    // 16 text colours, bold counting as bright on indexed colours 0-7); -1 for the
    // terminal's default colour.
    int foreground(int row, int column) const;
    int background(int row, int column) const;
    // The exact colour of a cell's foreground or background as 0xRRGGBB.
    unsigned foregroundRgb(int row, int column) const;
    unsigned backgroundRgb(int row, int column) const;
    bool blinking(int row, int column) const;
    // True when every cell of the stretch shows these DOS colours.
    bool coloured(int row, int column, int length, int foreground, int background) const;
    TerminalCursor cursor() const;
    bool alternateScreen() const { return properties_[0] != 0; }
    // How often the terminal's bell has rung.
    int bells() const { return properties_[3]; }
    // Every cell of the terminal.
    std::vector<ShownCell> snapshot() const;

    // Resizes the terminal as a user dragging its window would.
    void resize(int rows, int columns);
    // Sends a signal to the program.
    void signal(int number) const;
    // Waits for the program to end, reading its output meanwhile.
    std::optional<Ending> waitForExit(double seconds = 30.0);
    // Waits for the program to stop (Ctrl+Z); true when it has.
    bool waitForStop(double seconds = 10.0);
    // The terminal modes the program left (or set) on the terminal.
    termios modes() const;

    const std::filesystem::path& directory() const { return directory_; }
    // Bytes the program has written to the terminal so far.
    std::size_t bytesReceived() const { return bytesReceived_; }
    pid_t pid() const { return pid_; }

private:
    // Reads what the program wrote, waiting up to `seconds` for it: the number of
    // bytes read, 0 when none came, -1 once the output has closed.
    long readOutput(double seconds);

    std::filesystem::path directory_;
    bool ownsDirectory_;
    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::array<int, 4> properties_{};  // alternate screen, cursor visible, cursor shape, bells
    std::size_t bytesReceived_ = 0;
    int rows_;
    int columns_;
};

}  // namespace e2e
