// Runs the whole program on the virtual host in a fresh temporary directory, and
// reads back what a user would see or find: screen rows and colours, the cursor,
// the tones, the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "shell/shell.h"
#include "support/virtual_host.h"

namespace testing_support {

// A fresh temporary directory that is the current directory while it lives.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the directory.
    void writeFile(const std::string& name, const std::string& bytes) const;
    // The bytes of a file below the directory ("" when it is missing).
    std::string readFile(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The 122 bytes of a record as the data file stores it.
std::string recordBytes(int status, const std::string& vocable1, const std::string& affix1,
                        const std::string& vocable2, const std::string& affix2);

class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();

    VirtualHost host;
    TempDirectory directory;

    // Starts the program from its start-up and runs it until the script has ended or
    // the program has quit or ended its run; true when it quit or ended.
    bool run();
    // How the last run ended, when it did (status 0 and no message after a quit).
    shell::RunEnd end;
    // Keys that take the program through the intro to the main menu.
    void skipIntro();

    // What the screen shows now.
    std::string text(int row, int column, int length) const;
    std::string row(int row) const { return text(row, 1, 80); }
    const platform::Cell& cell(int row, int column) const;
    // True when every cell of the stretch has these colours.
    bool coloured(int row, int column, int length, int foreground, int background) const;
    const platform::Cursor& cursor() const;
    // Every cell and the cursor, to compare two moments.
    std::vector<platform::Cell> snapshot() const;
};

}  // namespace testing_support
