// Terminal modes and signals. The signal handlers do only what is safe in a
// handler: write the prepared restore bytes, set the saved modes, flush the input
// and re-raise; resizes and resumes reach the program through a self-pipe.
#include "platform/terminal/terminal_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int INPUT = STDIN_FILENO;
constexpr int OUTPUT = STDOUT_FILENO;
constexpr std::size_t MAX_SEQUENCE = 4096;

// Signals that end the program: the terminal is restored, then the signal acts.
constexpr std::array<int, 10> ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                                SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr std::array<int, 3> OTHER_SIGNALS = {SIGTSTP, SIGCONT, SIGWINCH};

// Everything the handlers need, prepared before the first signal can come.
struct ModeState {
    termios saved{};
    termios raw{};
    std::array<char, MAX_SEQUENCE> enter{};
    std::size_t enterLength = 0;
    std::array<char, MAX_SEQUENCE> leave{};
    std::size_t leaveLength = 0;
    int eventPipe[2] = {-1, -1};
    struct sigaction previous[ENDING_SIGNALS.size() + OTHER_SIGNALS.size()]{};
};

ModeState state;
volatile std::sig_atomic_t active = 0;

void writeRaw(const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(OUTPUT, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            pollfd out{OUTPUT, POLLOUT, 0};
            ::poll(&out, 1, 100);
            continue;
        }
        if (written <= 0) return;  // the terminal is gone
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void restoreNow() {
    if (!active) return;
    writeRaw(state.leave.data(), state.leaveLength);
    ::tcsetattr(INPUT, TCSADRAIN, &state.saved);
}

void notify(char event) {
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(state.eventPipe[1], &event, 1);
    errno = savedErrno;
}

void onEndingSignal(int signal) {
    // SA_RESETHAND has made the action the default one; re-raised, it acts on return.
    restoreNow();
    ::tcflush(INPUT, TCIFLUSH);
    active = 0;
    ::raise(signal);
}

void onSuspend(int) {
    const int savedErrno = errno;
    restoreNow();
    ::raise(SIGSTOP);
    errno = savedErrno;
}

void onContinue(int) {
    if (!active) return;
    const int savedErrno = errno;
    ::tcsetattr(INPUT, TCSADRAIN, &state.raw);
    writeRaw(state.enter.data(), state.enterLength);
    errno = savedErrno;
    notify('C');
}

void onResize(int) { notify('W'); }

// The keyboard as the program reads it: byte by byte, no echo, no line editing,
// no translation; Ctrl+C and Ctrl+Z keep their signals, every other key arrives.
termios rawModesFrom(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;  // Ctrl+\ is a key like the others
    return raw;
}

bool copySequence(const std::string& text, std::array<char, MAX_SEQUENCE>& buffer, std::size_t& length) {
    if (text.size() > buffer.size()) return false;
    std::memcpy(buffer.data(), text.data(), text.size());
    length = text.size();
    return true;
}

void installHandler(int signal, void (*handler)(int), int flags, struct sigaction& previous) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, &previous);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previous.sa_handler == SIG_IGN && signal != SIGWINCH && signal != SIGCONT)
        ::sigaction(signal, &previous, nullptr);
}

void installHandlers() {
    std::size_t slot = 0;
    for (int signal : ENDING_SIGNALS)
        installHandler(signal, onEndingSignal, SA_RESETHAND, state.previous[slot++]);
    installHandler(SIGTSTP, onSuspend, SA_RESTART, state.previous[slot++]);
    installHandler(SIGCONT, onContinue, SA_RESTART, state.previous[slot++]);
    installHandler(SIGWINCH, onResize, SA_RESTART, state.previous[slot++]);
}

void restoreHandlers() {
    std::size_t slot = 0;
    for (int signal : ENDING_SIGNALS) ::sigaction(signal, &state.previous[slot++], nullptr);
    for (int signal : OTHER_SIGNALS) ::sigaction(signal, &state.previous[slot++], nullptr);
}

// A program that leaves by exit() instead of returning from main still restores.
void restoreAtExit() { leaveTerminalMode(); }

}  // namespace

bool enterTerminalMode(const TerminalProfile& profile, std::string& problem) {
    if (!::isatty(INPUT) || !::isatty(OUTPUT)) {
        problem = "standard input and output must be a terminal";
        return false;
    }
    if (::tcgetattr(INPUT, &state.saved) != 0 || ::pipe2(state.eventPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        problem = std::string("the terminal cannot be set up: ") + std::strerror(errno);
        return false;
    }
    state.raw = rawModesFrom(state.saved);
    if (!copySequence(profile.enter, state.enter, state.enterLength) ||
        !copySequence(profile.leave, state.leave, state.leaveLength)) {
        problem = "the terminal's description is too long";
        return false;
    }
    static const bool registered = std::atexit(restoreAtExit) == 0;
    (void)registered;
    installHandlers();
    active = 1;
    ::tcsetattr(INPUT, TCSADRAIN, &state.raw);
    writeRaw(state.enter.data(), state.enterLength);
    return true;
}

void leaveTerminalMode() {
    if (!active) return;
    restoreNow();
    ::tcflush(INPUT, TCIFLUSH);
    active = 0;
    restoreHandlers();
    ::close(state.eventPipe[0]);
    ::close(state.eventPipe[1]);
    state.eventPipe[0] = state.eventPipe[1] = -1;
}

int terminalInput() { return INPUT; }

int terminalEventSource() { return state.eventPipe[0]; }

TerminalEvents takeTerminalEvents() {
    TerminalEvents events;
    char bytes[64];
    ssize_t count = 0;
    while ((count = ::read(state.eventPipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] == 'W') events.resized = true;
            if (bytes[i] == 'C') events.resumed = true;
        }
    }
    return events;
}

TerminalSize terminalSize() {
    winsize size{};
    if (::ioctl(OUTPUT, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
    return {size.ws_row, size.ws_col};
}

void writeToTerminal(std::string_view bytes) { writeRaw(bytes.data(), bytes.size()); }

}  // namespace platform
