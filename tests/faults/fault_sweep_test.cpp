// The fault sweeps: each session run once for every file operation it makes, with
// that operation failing, and once for every file operation with the process killed
// as it begins. Whatever the point, the file the session changes holds its old
// content, its new content, or for a bulk loop a prefix of the new records, and a
// data file the session only reads stays as it was; a failure is reported, success
// is claimed only for work that is in the file, and a retry completes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "faults/fault_sessions.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/fault_injection.h"
#include "shell/shell.h"
#include "support/program_run.h"

namespace {

using fault_tests::SessionKind;
using testing_support::ProgramRun;
using testing_support::ScriptEnded;
using testing_support::VirtualHost;

const std::string MAIN_MENU_PROMPT = " Your choice ( 1 - 7 ) ............. ";

// The whole screen as text, to look for a message anywhere on it.
std::string screenText() {
    std::string text;
    for (int row = 1; row <= platform::SCREEN_ROWS; ++row) text += platform::screen().rowText(row) + "\n";
    return text;
}

// The scripted host, with the user answering the error handler: when the program
// waits for a key after a planned failure, the screen is kept and a key given; with
// `stopAfterAnswer` the run then ends at the next wait, else the script goes on.
class AnsweringHost final : public platform::Host {
public:
    AnsweringHost(VirtualHost& script, bool stopAfterAnswer) : script_(script), stop_(stopAfterAnswer) {}

    std::string screenAtFailure;  // empty while no failure was answered
    std::string screenAtStop;     // where the run stopped after the answer
    std::string watched;          // a text to look for on the screen after an answer
    bool watchedShown = false;    // it showed while the program waited for a key

    void show(const platform::ScreenModel& screen) override { script_.show(screen); }
    std::optional<platform::KeyPress> pollKey() override {
        if (failureToAnswer()) return answer();
        if (stopped()) return std::nullopt;
        lookForWatched();
        return script_.pollKey();
    }
    platform::KeyPress waitKey() override {
        if (failureToAnswer()) return answer();
        if (stopped()) stopRun();
        lookForWatched();
        return script_.waitKey();
    }
    void waitForInput(double seconds) override {
        if (failureToAnswer()) return;
        if (stopped()) stopRun();
        lookForWatched();
        script_.waitForInput(seconds);
    }
    bool takeTrappedEscape() override { return !failureToAnswer() && !stopped() && script_.takeTrappedEscape(); }
    void startTone(double hertz, double seconds) override { script_.startTone(hertz, seconds); }
    void speak(const std::vector<platform::SpokenWords>& words) override { script_.speak(words); }
    void bell() override { script_.bell(); }
    double monotonicSeconds() override { return script_.monotonicSeconds(); }
    void sleepSeconds(double seconds) override { script_.sleepSeconds(seconds); }
    double secondsSinceMidnight() override { return script_.secondsSinceMidnight(); }
    void seedRandom(double seed) override { script_.seedRandom(seed); }
    double nextRandom() override { return script_.nextRandom(); }
    bool monochrome() override { return script_.monochrome(); }

private:
    bool failureToAnswer() const { return platform::faultsTaken() > answered_; }
    bool stopped() const { return stop_ && answered_ > 0; }
    platform::KeyPress answer() {
        ++answered_;
        screenAtFailure = screenText();
        return platform::KeyPress{" ", false};
    }
    void lookForWatched() {
        if (answered_ > 0 && !watched.empty() && screenText().find(watched) != std::string::npos) watchedShown = true;
    }
    [[noreturn]] void stopRun() {
        screenAtStop = screenText();
        throw ScriptEnded{};
    }

    VirtualHost& script_;
    bool stop_;
    long answered_ = 0;
};

// Runs the program on the host until its script ends.
void runOn(platform::Host& host) {
    platform::installHost(&host);
    try {
        shell::startUp();
    } catch (const ScriptEnded&) {
    }
}

// The data file of a session that writes another file must stay as it was.
void expectDataFileKept(const SessionKind& kind, const testing_support::TempDirectory& directory) {
    if (std::string(kind.file) != "VOCABLE.DAT") {
        EXPECT_EQ(directory.readFile("VOCABLE.DAT"), kind.fixture);
    }
}

// The file operations of a session run without failures; the run itself must give
// the row's result, or the row is wrong.
long countOperations(const SessionKind& kind) {
    ProgramRun program;
    fault_tests::prepareFiles(program.directory, kind);
    fault_tests::scriptSession(program.host, kind);
    program.run();
    EXPECT_EQ(program.directory.readFile(kind.file), kind.result) << kind.name;
    expectDataFileKept(kind, program.directory);
    EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT) << kind.name;
    return platform::fileOperationCount();
}

// The seconds a sweep has taken so far, for its report line.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How the sweep answers the failure, and what it expects of the run afterwards.
struct SweepRecovery {
    const char* name;
    int condition;
    int messageRow;
    int messageColumn;
    const char* message;
    bool completes;  // the failed step runs again and the session goes on to its end
};

const SweepRecovery RECOVERIES[] = {
    {"Restart", platform::ERROR_DISK_FULL, 22, 4,
     "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ", false},
    {"Retry", platform::ERROR_PERMISSION_DENIED, 21, 2,
     "                     WRITE PROTECTED DISKETTE !                               ", true},
};

std::string rowOf(const std::string& screen, int row) { return screen.substr(static_cast<std::size_t>(row - 1) * 81, 80); }

class FaultSweep : public ::testing::TestWithParam<SessionKind> {};

TEST_P(FaultSweep, EveryFailingOperationIsReportedAndLeavesAWholeFile) {
    const SessionKind& kind = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const long operations = countOperations(kind);
    ASSERT_GT(operations, 0);
    for (const SweepRecovery& recovery : RECOVERIES) {
        for (long point = 1; point <= operations; ++point) {
            SCOPED_TRACE(std::string(recovery.name) + " at file operation " + std::to_string(point));
            ProgramRun program;
            fault_tests::prepareFiles(program.directory, kind);
            fault_tests::scriptSession(program.host, kind);
            AnsweringHost host(program.host, !recovery.completes);
            platform::injectFaultAt(point, recovery.condition);
            runOn(host);
            const std::string file = program.directory.readFile(kind.file);
            ASSERT_FALSE(host.screenAtFailure.empty());
            const std::string shown = rowOf(host.screenAtFailure, recovery.messageRow);
            EXPECT_EQ(shown.substr(recovery.messageColumn - 1, std::string(recovery.message).size()),
                      recovery.message);
            for (const std::string& screen : {host.screenAtFailure, host.screenAtStop}) {
                if (screen.find(kind.successText) != std::string::npos) {
                    EXPECT_EQ(file, kind.result);
                }
            }
            expectDataFileKept(kind, program.directory);
            // A failure after the change is in the file does not abandon the task:
            // the run stops in it, once the change has been reported.
            if (recovery.completes || host.screenAtStop.find(kind.successText) == std::string::npos) {
                EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT);
            }
            if (recovery.completes) {
                EXPECT_EQ(file, kind.result);
            } else {
                EXPECT_TRUE(fault_tests::acceptable(kind, file));
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
    std::cout << "[ faults   ] " << kind.name << ": " << operations << " fault points, each answered "
              << std::size(RECOVERIES) << " ways, " << secondsSince(start) << " s" << std::endl;
}

// The step that follows the change of the activities that replace or append to a
// file: the directory sync after the rename, or the sync of the copied records.
struct AfterChangeRow {
    const char* session;
    platform::FaultSite arming;  // the change is in the file from the first operation of this site on
};

const AfterChangeRow AFTER_CHANGE_ROWS[] = {
    {"DeleteAVocable", platform::FaultSite::RENAME},
    {"SortWriteBack", platform::FaultSite::RENAME},
    {"CopyAVocable", platform::FaultSite::WRITE},
    {"OutputCopyIntoAnExistingFile", platform::FaultSite::WRITE},
};

const SessionKind& sessionNamed(const std::string& name) {
    for (const SessionKind& kind : fault_tests::sessionKinds())
        if (kind.name == name) return kind;
    throw std::invalid_argument(name);
}

// The disk is full for the sync after the change: once, or every time from then on.
platform::FaultSite armingSite;
bool armed = false;
bool failEverySync = false;
bool failedOnce = false;

void failTheSyncAfterTheChange(platform::FaultSite site) {
    if (site == armingSite) armed = true;
    if (!armed || site != platform::FaultSite::SYNC || (failedOnce && !failEverySync)) return;
    failedOnce = true;
    platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_FULL);
}

TEST(FaultSweepAfterTheChange, AFullDiskThereIsShownAndTheChangeReportedMadeOnce) {
    for (const AfterChangeRow& row : AFTER_CHANGE_ROWS) {
        const SessionKind& kind = sessionNamed(row.session);
        for (bool persistent : {false, true}) {
            SCOPED_TRACE(std::string(row.session) + (persistent ? ", the disk stays full" : ", the disk full once"));
            ProgramRun program;
            fault_tests::prepareFiles(program.directory, kind);
            fault_tests::scriptSession(program.host, kind);
            AnsweringHost host(program.host, false);
            host.watched = kind.successText;
            armingSite = row.arming;
            armed = false;
            failEverySync = persistent;
            failedOnce = false;
            platform::observeSeam(failTheSyncAfterTheChange);
            runOn(host);
            ASSERT_FALSE(host.screenAtFailure.empty());
            EXPECT_EQ(rowOf(host.screenAtFailure, 22).substr(3, 72),
                      "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ");
            EXPECT_TRUE(host.watchedShown) << "the change is reported made after the message";
            EXPECT_EQ(program.directory.readFile(kind.file), kind.result) << "and it is made once";
            expectDataFileKept(kind, program.directory);
            EXPECT_EQ(program.text(22, 30, 37), MAIN_MENU_PROMPT) << "the session goes on to its end";
        }
    }
}

// Runs the session in a child that kills itself as file operation `point` begins;
// the child's exit status, as waitpid gives it.
int killedRun(const SessionKind& kind, long point) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            VirtualHost host;
            fault_tests::scriptSession(host, kind);
            platform::clearFaults();
            platform::killAt(point);
            runOn(host);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_P(FaultSweep, AKillAtAnyFileOperationLeavesAWholeFile) {
    const SessionKind& kind = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const long operations = countOperations(kind);
    testing_support::TempDirectory directory;
    for (long point = 1; point <= operations; ++point) {
        SCOPED_TRACE("killed at file operation " + std::to_string(point));
        fault_tests::prepareFiles(directory, kind);
        const int status = killedRun(kind, point);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(fault_tests::acceptable(kind, directory.readFile(kind.file)));
        expectDataFileKept(kind, directory);
    }
    std::cout << "[ kills    ] " << kind.name << ": " << operations << " kill points, " << secondsSince(start)
              << " s" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Sessions, FaultSweep, ::testing::ValuesIn(fault_tests::sessionKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
