// The curses reference program: colour pairs, mvaddstr and refresh for the rows, and
// clock_nanosleep for each tone.
#include "curses_reference.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// After the standard headers: curses.h defines macros with common names.
#include <curses.h>

namespace bench {

namespace {

constexpr double TICK_SECONDS = 65536.0 / 1193182.0;

void sleepFor(double seconds) {
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    // The sum can pass one second, so the whole seconds are carried: 700000000 ns plus a 0.5 s
    // tone gives 1200000000, which is one second more and 200000000 ns.
    const long nanoseconds = deadline.tv_nsec + static_cast<long>(seconds * 1e9);
    deadline.tv_sec += nanoseconds / 1000000000L;
    deadline.tv_nsec = nanoseconds % 1000000000L;
    ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}

// `rows` rows of 80 characters, in colours and letters that change with every paint.
void paintRows(int rows, int paint) {
    char line[81];
    for (int row = 0; row < rows && row < LINES; ++row) {
        // Colour pair and letter both move on with each paint, so curses finds no cell unchanged
        // and must send the whole row: row 0 goes from pair 1 with 'a' to pair 2 with 'b'.
        const int pair = 1 + (paint + row) % 7;
        std::memset(line, 'a' + (paint + row) % 26, 80);
        line[80] = '\0';
        attrset(COLOR_PAIR(pair));
        mvaddstr(row, 0, line);
    }
    refresh();
}

}  // namespace

std::vector<double> sweepSeconds(int first, int step, int last, double divisor) {
    std::vector<double> seconds;
    // A negative step sweeps downwards. 400 by 200 to 900 gives 400, 600 and 800; with divisor 100
    // the first lasts 4 ticks, about 0.22 s.
    for (int hertz = first; step > 0 ? hertz <= last : hertz >= last; hertz += step)
        seconds.push_back(hertz / divisor * TICK_SECONDS);
    return seconds;
}

void runCursesReference(const std::vector<ReferenceStep>& steps) {
    const int file = ::open("REFERENCE.DAT", O_RDWR | O_CREAT | O_TRUNC, 0600);
    char record[122] = {};
    std::setlocale(LC_ALL, "C.UTF-8");
    initscr();
    raw();
    noecho();
    start_color();
    // The two colours add up to 7, an odd number, so they always differ and the letters stay
    // visible.
    for (short pair = 1; pair <= 7; ++pair) init_pair(pair, pair, static_cast<short>(7 - pair));
    for (int paint = 0;; ++paint) {
        if (getch() == ERR) break;
        // The steps repeat in a cycle; the list must not be empty, as the remainder divides by its
        // size.
        const ReferenceStep& step = steps[static_cast<std::size_t>(paint) % steps.size()];
        paintRows(step.rows, paint);
        for (const double seconds : step.toneSeconds) sleepFor(seconds);
        if (step.writesRecord && (::pwrite(file, record, sizeof record, 0) < 0 || ::fdatasync(file) != 0)) break;
        (void)!::write(STDOUT_FILENO, REFERENCE_STEP_DONE, std::strlen(REFERENCE_STEP_DONE));
    }
    endwin();
    // Ends the child without running exit handlers or flushing stdio buffers, so endwin has to
    // come first.
    std::_Exit(0);
}

}  // namespace bench
