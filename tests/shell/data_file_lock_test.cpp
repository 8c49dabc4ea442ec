// One trainer per data file, as the shell keeps it: a run holds the lock of its data
// file and lets it go when it quits, a second trainer ends before its intro, and a
// failed look at the lock is reported as the failure it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "cli/command_line.h"
#include "data/vocable_record.h"
#include "faults/fault_sessions.h"
#include "platform/conditions.h"
#include "platform/fault_injection.h"
#include "platform/file_lock.h"
#include "support/foreign_lock.h"
#include "support/program_run.h"

namespace {

using testing_support::ForeignLock;
using testing_support::ProgramRun;

const char* const PROMPT = " Your choice ( 1 - 7 ) ............. ";
const char* const IN_USE = "Data file VOCABLE.DAT is open in another trainer !  **** Program cancelled ****";

TEST(DataFileLock, ARunHoldsTheLockOfItsFileAndLetsGoWhenItQuits) {
    ProgramRun program;
    program.skipIntro();
    bool lockedDuringRun = false;
    program.host.doAt([&] { lockedDuringRun = !ForeignLock("VOCABLE.DAT").lock(); });
    program.host.type("7 ");
    EXPECT_TRUE(program.run());
    EXPECT_EQ(program.end.status, 0);
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_TRUE(ForeignLock("VOCABLE.DAT").lock());
}

TEST(DataFileLock, ASecondTrainerEndsBeforeItsIntroAndLeavesTheFileAlone) {
    ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", testing_support::recordBytes(3, "Katze", "die", "cat", "the"));
    ForeignLock firstTrainer("VOCABLE.DAT");
    ASSERT_TRUE(firstTrainer.lock());
    program.skipIntro();
    EXPECT_TRUE(program.run());
    EXPECT_EQ(program.end.status, 1);
    EXPECT_EQ(program.end.message, IN_USE);
    EXPECT_EQ(program.host.keysToCome(), 1u);  // no intro waited for its key
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"),
              testing_support::recordBytes(3, "Katze", "die", "cat", "the"));
}

TEST(DataFileLock, ARestartToADefaultFileInUseEndsTheRun) {
    ProgramRun program;
    program.skipIntro();
    std::optional<ForeignLock> otherTrainer;
    program.host.doAt([&] {
        // Another file was chosen, and then another trainer took the default file.
        program.directory.writeFile("OTHER.DAT", "");
        platform::lockDataFile("OTHER.DAT");
        data::dataFileName = "OTHER.DAT";
        otherTrainer.emplace("VOCABLE.DAT");
        ASSERT_TRUE(otherTrainer->lock());
        platform::injectFault(platform::FaultSite::LENGTH, platform::ERROR_DISK_FULL);
    });
    program.host.type("1");  // the entry screen meets the full disk: restart
    program.host.type("k");
    EXPECT_TRUE(program.run());
    EXPECT_EQ(program.end.status, 1);
    EXPECT_EQ(program.end.message, IN_USE);
}

// A failed look at the lock is the failure it is, never "in another trainer": the
// handler reports it, a retry goes on, and a failure that stays ends the run with it.
TEST(DataFileLock, AFailedLookAtTheLockIsReportedAsTheFailureItIs) {
    struct Case {
        int times;
        int status;
        const char* message;
    };
    for (const Case& c : {Case{1, 0, ""}, Case{3, 1, "cannot lock VOCABLE.DAT: error number 72"}}) {
        SCOPED_TRACE(c.times);
        ProgramRun program;
        program.directory.writeFile("VOCABLE.DAT", testing_support::recordBytes(3, "Katze", "die", "cat", "the"));
        platform::injectFault(platform::FaultSite::LOCK, platform::ERROR_DISK_MEDIA, c.times);
        std::string shown;
        program.host.doAt([&] { shown = program.text(22, 4, 72); });
        program.host.type("C");  // the disk error's "continue": the look again
        program.skipIntro();
        program.host.type("7 ");
        EXPECT_TRUE(program.run());
        EXPECT_EQ(shown, "   Drive/Disk not ready !  <A> to ABORT - <C> to CONTINUE   Your input: ");
        EXPECT_EQ(program.end.status, c.status);
        EXPECT_EQ(program.end.message, c.message);
        EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"),
                  testing_support::recordBytes(3, "Katze", "die", "cat", "the"));
    }
}

// The program's own rewrites rename a new file over the data file: the lock is on
// the new file before the name points to it, and stays there.
TEST(DataFileLock, TheLockStaysWithTheDataFileAcrossADeletionAndASortWriteBack) {
    for (const auto& keys : {fault_tests::deleteKeys, fault_tests::sortKeys}) {
        ProgramRun program;
        const std::string before = fault_tests::records({4, 1, 5, 2});
        program.directory.writeFile("VOCABLE.DAT", before);
        program.skipIntro();
        keys(program.host);
        bool lockedAfter = false;
        std::string after;
        program.host.doAt([&] {
            lockedAfter = !ForeignLock("VOCABLE.DAT").lock();
            after = program.directory.readFile("VOCABLE.DAT");
        });
        program.host.type("7 ");
        EXPECT_TRUE(program.run());
        EXPECT_EQ(program.end.status, 0);
        EXPECT_NE(after, before);  // the rewrite was made
        EXPECT_TRUE(lockedAfter);
        EXPECT_TRUE(ForeignLock("VOCABLE.DAT").lock());  // and let go at the end
    }
}

TEST(DataFileLock, AnImportWhoseLookAtTheLockFailsEndsWithThatFailure) {
    testing_support::TempDirectory directory;
    directory.writeFile("in.tsv", "Baum\ttree\n");
    const int error = ::open((directory.path() / "error.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(error, 0);
    platform::injectFault(platform::FaultSite::LOCK, platform::ERROR_DISK_MEDIA);
    const int status = cli::run({"import", "in.tsv"}, cli::Streams{0, 1, error});
    ::close(error);
    platform::clearFaults();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(directory.readFile("error.txt"), "lingotraxer: VOCABLE.DAT: Disk-media error\n");
    EXPECT_FALSE(directory.exists("VOCABLE.DAT"));  // the file it made for the import is gone again
}

}  // namespace
