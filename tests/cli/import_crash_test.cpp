// An import that fills a data file, killed at every file operation in turn (a forked
// child per operation), and the real binary killed by the clock at moments from the
// first sign of its writing on: after every kill the data file holds exactly its old
// bytes or exactly the new ones. Also what the import keeps of the file (its mode
// and a link to it) and an import whose directory sync fails after the rename.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "cli/command_line.h"
#include "cli/command_run.h"
#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"

namespace {

using testing_support::recordBytes;
using testing_support::TempDirectory;

namespace fs = std::filesystem;

// Seven vocables in the file, and as many lines as fill it to 32,767 vocables.
constexpr int OLD_VOCABLES = 7;
constexpr int IMPORTED_LINES = 32767 - OLD_VOCABLES;

struct ImportFixture {
    std::string old;
    std::string input;
    std::string expected;
};

const ImportFixture& fixture() {
    static const ImportFixture made = [] {
        ImportFixture f;
        for (int k = 1; k <= OLD_VOCABLES; ++k)
            f.old += recordBytes(k % 9 + 1, "alt" + std::to_string(k), "", "old" + std::to_string(k), "");
        f.old += "tail";  // a partial last record, which the first new one replaces
        f.expected = f.old.substr(0, OLD_VOCABLES * 122);
        for (int k = 1; k <= IMPORTED_LINES; ++k) {
            f.input += "Wort" + std::to_string(k) + "\tword" + std::to_string(k) + "\n";
            f.expected += recordBytes(1, "Wort" + std::to_string(k), "", "word" + std::to_string(k), "");
        }
        return f;
    }();
    return made;
}

struct KillCount {
    int killPoints = 0;
    int oldFound = 0;
    int newFound = 0;
    int failures = 0;
    bool completed = false;
};

// Looks at the file after a child has ended, then gives it its old bytes again.
void judge(const TempDirectory& directory, int status, KillCount& count) {
    const std::string now = directory.readFile("VOCABLE.DAT");
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        ++count.killPoints;
        if (now == fixture().old)
            ++count.oldFound;
        else if (now == fixture().expected)
            ++count.newFound;
        else
            ++count.failures;
    } else {
        count.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && now == fixture().expected;
    }
    directory.writeFile("VOCABLE.DAT", fixture().old);
    for (const char* name : {"VOCABLE.TMP", "VOCABLE.T~P"}) fs::remove(directory.path() / name);
}

void report(const char* what, const KillCount& count) {
    std::cout << "[ kills    ] " << what << ": " << count.killPoints << " kills, " << count.oldFound << " old, "
              << count.newFound << " new, " << count.failures << " torn" << std::endl;
    EXPECT_EQ(count.failures, 0);
    EXPECT_GT(count.oldFound, 0);
}

TEST(ImportCrash, AnImportKilledAtAnyFileOperationLeavesTheOldFileOrTheNew) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", fixture().old);
    directory.writeFile("in.tsv", fixture().input);
    KillCount count;
    for (long point = 1; !count.completed && point < 1000; ++point) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            platform::clearFaults();
            platform::killAt(point);
            ::_exit(cli::run({"import", "in.tsv"}, cli::Streams{0, quiet, quiet}));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        judge(directory, status, count);
        if (!WIFSIGNALED(status)) break;
    }
    report("import at each file operation", count);
    EXPECT_TRUE(count.completed) << "a run past the last operation imports";
    EXPECT_GT(count.newFound, 0) << "a kill after the rename keeps the import";
}

// What the directory shows of the data file and the temporary files: it changes as
// soon as the import starts to write anything.
std::string writingState(const TempDirectory& directory) {
    std::string state;
    for (const char* name : {"VOCABLE.DAT", "VOCABLE.TMP", "VOCABLE.T~P"}) {
        struct stat info {};
        if (::stat((directory.path() / name).c_str(), &info) == 0)
            state += std::string(name) + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
                     std::to_string(info.st_mtim.tv_nsec) + " ";
    }
    return state;
}

// Runs the real binary's import and kills it `delay` after it began to write,
// unless it ended before; its status.
int runKilledWhileWriting(const TempDirectory& directory, std::chrono::microseconds delay) {
    const std::string before = writingState(directory);
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(LINGOTRAXER_BINARY, LINGOTRAXER_BINARY, "import", "in.tsv", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (writingState(directory) == before) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return status;
}

TEST(ImportCrash, TheCommandKilledWhileItWritesLeavesTheOldFileOrTheNew) {
    TempDirectory directory;
    directory.writeFile("in.tsv", fixture().input);
    directory.writeFile("VOCABLE.DAT", fixture().old);
    // From the first sign of writing on, a kill every 250 microseconds later.
    constexpr int MOMENTS = 24;
    KillCount count;
    for (int i = 0; i < MOMENTS; ++i) judge(directory, runKilledWhileWriting(directory, std::chrono::microseconds(250 * i)), count);
    report("the command while it writes", count);
}

// The directory sync after the rename fails: the disk is full from the rename on.
void fillTheDiskAtTheRename(platform::FaultSite site) {
    if (site == platform::FaultSite::RENAME) platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_FULL, 100);
}

TEST(VocableImport, AnImportWhoseDurabilityCannotBeConfirmedIsReportedMade) {
    TempDirectory directory;
    directory.writeFile("VOCABLE.DAT", recordBytes(1, "eins", "", "one", ""));
    directory.writeFile("in.tsv", "zwei\ttwo\n");
    const std::string errors = (directory.path() / "errors").string();
    const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    platform::clearFaults();
    platform::observeSeam(fillTheDiskAtTheRename);
    const int status = cli::run({"import", "in.tsv"}, cli::Streams{0, 1, error});
    platform::clearFaults();
    ::close(error);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(directory.readFile("errors"),
              "lingotraxer: VOCABLE.DAT: Disk full while making the import durable; the vocables are imported\n"
              "imported 1 vocables into VOCABLE.DAT (now 2)\n");
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"),
              recordBytes(1, "eins", "", "one", "") + recordBytes(1, "zwei", "", "two", ""));
}

TEST(VocableImport, TheImportKeepsTheDataFileModeAndALinkToIt) {
    TempDirectory directory;
    fs::create_directory(directory.path() / "real");
    directory.writeFile("real/WORDS.DAT", recordBytes(1, "eins", "", "one", ""));
    ASSERT_EQ(::chmod((directory.path() / "real" / "WORDS.DAT").c_str(), 0600), 0);
    fs::create_symlink("real/WORDS.DAT", directory.path() / "VOCABLE.DAT");
    directory.writeFile("in.tsv", "zwei\ttwo\n");
    const cli_test::CommandResult result = cli_test::runCommand({"import", "in.tsv"});
    ASSERT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(fs::read_symlink(directory.path() / "VOCABLE.DAT"), "real/WORDS.DAT");
    EXPECT_EQ(directory.readFile("real/WORDS.DAT"),
              recordBytes(1, "eins", "", "one", "") + recordBytes(1, "zwei", "", "two", ""));
    EXPECT_EQ(fs::status(directory.path() / "real" / "WORDS.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(directory.path() / "real" / "WORDS.TMP"));
    EXPECT_FALSE(fs::exists(directory.path() / "VOCABLE.TMP"));
}

}  // namespace
