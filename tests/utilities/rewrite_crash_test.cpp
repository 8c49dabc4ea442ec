// A deletion and a sort write-back killed at every file operation in turn: at the
// moment before the keystroke that starts the rewrite, the test forks one child for
// each operation; the child goes on with the program and is killed when it reaches
// its operation. After every kill the data file must hold exactly the old or exactly
// the new bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "utilities/utility_script.h"

namespace {

using testing_support::ProgramRun;
using utilities_tests::numberedFile;
using utilities_tests::numberedRecord;
using utilities_tests::openUtility;
using utilities_tests::typeLine;

constexpr long RECORDS = 2000;
const std::string TAIL = "partial record";

long killAt = 0;
long operationsSeen = 0;
bool inChild = false;

void killAtItsOperation(platform::FaultSite) {
    if (++operationsSeen == killAt) ::raise(SIGKILL);
}

struct CrashCount {
    int killPoints = 0;
    int oldFound = 0;
    int newFound = 0;
    int failures = 0;
    bool completed = false;
};

// Forks a child per operation until one runs to its end; each child returns into the
// program with its kill point set. The parent checks and restores the file each time.
void crashAtEveryOperation(const ProgramRun& program, const std::string& old, const std::string& expected,
                           CrashCount& count) {
    for (long point = 1;; ++point) {
        const pid_t child = ::fork();
        if (child < 0) return;
        if (child == 0) {
            inChild = true;
            killAt = point;
            operationsSeen = 0;
            platform::observeSeam(killAtItsOperation);
            return;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = program.directory.readFile("VOCABLE.DAT");
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++count.killPoints;
            if (now == old) ++count.oldFound;
            else if (now == expected) ++count.newFound;
            else ++count.failures;
        } else {
            count.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && now == expected;
            break;
        }
        program.directory.writeFile("VOCABLE.DAT", old);
        for (const char* name : {"VOCABLE.TMP", "VOCABLE.T~P", "VOCABLE.TM~"})
            std::filesystem::remove(program.directory.path() / name);
    }
    program.directory.writeFile("VOCABLE.DAT", old);
}

// The script around the rewrite's keystroke: the children at the moment before it,
// and a child that was not killed leaving once the rewrite is done.
void crashAroundKey(ProgramRun& program, const std::string& key, const std::string& old, const std::string& expected,
                    CrashCount& count) {
    program.host.doAt([&program, &old, &expected, &count] { crashAtEveryOperation(program, old, expected, count); });
    program.host.type(key);
    program.host.doAt([] {
        if (inChild) ::_exit(0);
    });
}

void report(const char* what, const CrashCount& count) {
    std::cout << "[ crash    ] " << what << ": " << count.killPoints << " kill points, " << count.oldFound
              << " old, " << count.newFound << " new, " << count.failures << " failures" << std::endl;
    EXPECT_EQ(count.failures, 0);
    EXPECT_TRUE(count.completed) << "a run past the last operation ends with the new file";
    EXPECT_GT(count.oldFound, 0);
    EXPECT_GT(count.newFound, 0);
}

TEST(RewriteCrash, ADeletionKilledAtAnyOperationLeavesTheOldFileOrTheNew) {
    const std::string old = numberedFile(RECORDS) + TAIL;
    std::string expected;
    for (long k = 1; k < RECORDS; ++k) expected += numberedRecord(k == 7 ? RECORDS : k);
    expected += TAIL;

    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", old);
    openUtility(program, "1");
    typeLine(program, "copy");
    program.host.type(" ");
    typeLine(program, "7");
    CrashCount count;
    crashAroundKey(program, "d", old, expected, count);
    program.run();
    report("deletion", count);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), expected);
}

TEST(RewriteCrash, AWriteBackKilledAtAnyOperationLeavesTheOldFileOrTheNew) {
    const std::string old = numberedFile(RECORDS) + TAIL;
    // By language 2 the keys are "WORD<k>", all different: their text order.
    std::vector<std::string> words;
    for (long k = 1; k <= RECORDS; ++k) words.push_back(std::to_string(k));
    std::sort(words.begin(), words.end());
    std::string expected;
    for (const std::string& k : words) expected += numberedRecord(std::stol(k));
    expected += TAIL;

    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", old);
    openUtility(program, "3");
    program.host.type("2 n");
    CrashCount count;
    crashAroundKey(program, "y", old, expected, count);
    program.run();
    report("write-back", count);
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"), expected);
}

}  // namespace
