// The harness that runs the program in-process on the virtual host.
#include "support/program_run.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "shell/shell.h"

namespace testing_support {

// Gives a test a directory of its own and runs the program in it on a virtual host, then offers
// the resulting screen for checking. TempDirectory makes its new directory the current one, so
// relative file names land there, and its destructor goes back and removes it. ProgramRun starts
// with no injected faults, installs its host in run() and detaches the platform's global state
// again when destroyed. Rows and columns passed to its screen readers count from 1.
TempDirectory::TempDirectory() : previous_(std::filesystem::current_path()) {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("lingotraxer-test-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

// The directory must be left before it is removed. The error codes keep failures of the calls that
// take them from being thrown out of a destructor.
TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Directories made read-only by a test must become writable to be removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDirectory::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
}

// A missing file gives an empty string, just like an empty one; use exists() to tell them apart.
std::string TempDirectory::readFile(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempDirectory::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

// Builds a record of 2 + 4 * 30 = 122 bytes. The status comes first with its low byte leading, so
// 258 is stored as 2, 1; the four fields follow, cut or filled with blanks to 30 bytes.
std::string recordBytes(int status, const std::string& vocable1, const std::string& affix1,
                        const std::string& vocable2, const std::string& affix2) {
    std::string bytes;
    bytes += static_cast<char>(status & 0xFF);
    bytes += static_cast<char>((status >> 8) & 0xFF);
    for (const std::string* field : {&vocable1, &affix1, &vocable2, &affix2}) {
        std::string padded = field->substr(0, 30);
        padded.resize(30, ' ');
        bytes += padded;
    }
    return bytes;
}

ProgramRun::ProgramRun() { platform::clearFaults(); }

// The body runs before the members are destroyed, so the platform lets go of the host while it
// still exists.
ProgramRun::~ProgramRun() {
    platform::resetDisk();
    platform::clearFaults();
    // A later test that forgets to install its own host fails at once, not on freed memory.
    platform::installHost(nullptr);
    platform::installConditionHandler(nullptr);
}

// Returns true when the program ends by itself and false when the script runs out first. Only
// ScriptEnded is caught, so another exception reaches the test; end is set only on a normal
// return.
bool ProgramRun::run() {
    platform::installHost(&host);
    bool quit = false;
    try {
        end = shell::startUp();
        quit = true;
    } catch (const ScriptEnded&) {
    }
    return quit;
}

void ProgramRun::skipIntro() { host.typeKey(" ", 6.0); }

// Column 1 is index 0 of the row's text. A length that reaches past the end of the row gives a
// shorter string, not an error.
std::string ProgramRun::text(int rowNumber, int column, int length) const {
    return platform::screen().rowText(rowNumber).substr(column - 1, length);
}

const platform::Cell& ProgramRun::cell(int rowNumber, int column) const {
    return platform::screen().cell(rowNumber, column);
}

// Blinking adds 16 to the foreground, as in BASIC's colour numbers: blinking yellow is 14 + 16 =
// 30 and does not match 14. A length of 0 gives true.
bool ProgramRun::coloured(int rowNumber, int column, int length, int foreground, int background) const {
    for (int c = column; c < column + length; ++c) {
        const platform::Cell& at = cell(rowNumber, c);
        if (at.foreground() + (at.blinking() ? 16 : 0) != foreground || at.background() != background)
            return false;
    }
    return true;
}

const platform::Cursor& ProgramRun::cursor() const { return platform::screen().cursor(); }

// Copies the cells row by row, so two snapshots can be compared directly. The cursor is not
// included and needs its own check.
std::vector<platform::Cell> ProgramRun::snapshot() const {
    std::vector<platform::Cell> cells;
    for (int r = 1; r <= platform::SCREEN_ROWS; ++r)
        for (int c = 1; c <= platform::SCREEN_COLUMNS; ++c) cells.push_back(cell(r, c));
    return cells;
}

}  // namespace testing_support
