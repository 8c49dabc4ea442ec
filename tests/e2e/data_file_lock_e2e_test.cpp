// Two real trainers on one directory: the second is refused and ends with status 1
// on a restored terminal, the first goes on untouched; once the first is killed, a
// new trainer opens the file at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "e2e/program_steps.h"
#include "e2e/terminal_session.h"
#include "support/program_run.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const char* const IN_USE =
    "lingotraxer: Data file VOCABLE.DAT is open in another trainer !  **** Program cancelled ****";

// A directory that outlives the sessions run in it.
class SharedDirectory {
public:
    SharedDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lingotraxer-two-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~SharedDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The message may wrap, so the terminal's rows are read as one text.
std::string shownText(const TerminalSession& terminal) {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += terminal.text(row, 1, 80);
    return all;
}

TEST(TwoTrainers, TheSecondIsRefusedAndAfterTheFirstIsKilledANewOneOpensTheFile) {
    SharedDirectory directory;
    const std::string vocable = testing_support::recordBytes(4, "Katze", "die", "cat", "the");
    {
        std::ofstream(directory.path() / "VOCABLE.DAT", std::ios::binary) << vocable;
    }
    SessionOptions options;
    options.directory = directory.path();

    TerminalSession first(options);
    e2e::reachMainMenu(first);
    if (HasFatalFailure()) return;

    {
        TerminalSession second(options);
        const auto ending = second.waitForExit();
        ASSERT_TRUE(ending.has_value());
        EXPECT_EQ(ending->exitCode, 1);
        EXPECT_NE(shownText(second).find(IN_USE), std::string::npos) << shownText(second);
        e2e::expectRestored(second);
    }
    EXPECT_EQ(fileBytes(directory.path() / "VOCABLE.DAT"), vocable);
    first.pump(0.2);
    EXPECT_EQ(first.text(22, 30, 37), e2e::PROMPT);

    first.signal(SIGKILL);
    const auto killed = first.waitForExit();
    ASSERT_TRUE(killed.has_value());
    EXPECT_EQ(killed->signal, SIGKILL);

    TerminalSession next(options);
    e2e::reachMainMenu(next);
    if (HasFatalFailure()) return;
    next.send("7");
    ASSERT_TRUE(next.waitForText(24, 80, "\u255d"));
    next.send(" ");
    const auto quit = next.waitForExit();
    ASSERT_TRUE(quit.has_value());
    EXPECT_EQ(quit->exitCode, 0);
    EXPECT_EQ(fileBytes(directory.path() / "VOCABLE.DAT"), vocable);
    EXPECT_FALSE(std::filesystem::exists(directory.path() / ".VOCABLE.DAT.lock"));
}

}  // namespace
