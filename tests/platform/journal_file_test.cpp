// Append-only files: a planted link or a FIFO without a reader is refused without
// following or waiting,
// and a write the file-size limit stops is taken back whole.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/journal_file.h"
#include "support/program_run.h"

namespace {

using testing_support::TempDirectory;

TEST(AppendFile, RefusesWhatIsNotAPlainFileOfItsOwn) {
    TempDirectory directory;
    directory.writeFile("target", "keep");
    std::filesystem::create_symlink("target", directory.path() / "LINK.LOG");
    ASSERT_EQ(::mkfifo((directory.path() / "FIFO.LOG").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {{"LINK.LOG", "it is a symbolic link"}, {"FIFO.LOG", "No such device or address"}};
    for (const auto& c : cases) {
        // The names are relative, so the test relies on the temporary directory being the current
        // one while it lives.
        platform::AppendFile file = platform::openAppendFile(c.name);
        EXPECT_EQ(file.fd, -1) << c.name;
        EXPECT_EQ(file.problem, c.problem);
        // A refused file keeps fd -1, and appending to it must report failure.
        EXPECT_FALSE(platform::appendWhole(file, "line\n"));
    }
    EXPECT_EQ(directory.readFile("target"), "keep");
}

TEST(AppendFile, AppendsWholeLinesAndTakesBackOneTheLimitStops) {
    TempDirectory directory;
    platform::AppendFile file = platform::openAppendFile("NEW.LOG");
    ASSERT_GE(file.fd, 0) << file.problem;
    EXPECT_TRUE(file.created);
    EXPECT_TRUE(file.empty);
    EXPECT_TRUE(platform::appendWhole(file, "first line\n"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit limit = saved;
    limit.rlim_cur = 16;  // room for 5 more bytes only
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The file holds 11 bytes and this line has 20, so 5 fit below the limit and 15 do not. The
    // result is only stored here, so that the old limit is back before an expectation can print.
    const bool appended = platform::appendWhole(file, "second, longer line\n");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(appended);
    EXPECT_EQ(file.problem, "File too large");
    EXPECT_TRUE(platform::closeAppendFile(file));
    // The 5 bytes that fitted must be gone too.
    EXPECT_EQ(directory.readFile("NEW.LOG"), "first line\n");
}

}  // namespace
