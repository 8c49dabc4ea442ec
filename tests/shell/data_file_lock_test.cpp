// One trainer per data file, as the shell keeps it: a run holds the lock of its data
// file and lets it go when it quits, a second trainer ends before its intro, and a
// directory that cannot hold a lock file is said once and does not stop the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "data/vocable_record.h"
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
    EXPECT_FALSE(program.directory.exists(".VOCABLE.DAT.lock"));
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

TEST(DataFileLock, ADirectoryWithoutLockFilesIsSaidOnceAndTheRunGoesOn) {
    ProgramRun program;
    std::filesystem::create_directory(program.directory.path() / ".VOCABLE.DAT.lock");
    program.skipIntro();
    std::string notice;
    std::string lastRow;
    program.host.doAt([&] {
        notice = data::trimBlanks(program.row(23));
        lastRow = program.row(24);
    });
    program.host.type(" ");  // the notice's key, then the menu
    program.host.doAt([] { platform::injectFault(platform::FaultSite::LENGTH, platform::ERROR_DISK_FULL); });
    program.host.type("1");  // a restart opens the default file again: no second notice
    program.host.type("k");
    program.run();
    EXPECT_EQ(notice, "No lock file can be made beside data file <VOCABLE.DAT> !");
    EXPECT_EQ(lastRow, "  Another trainer could open this file too.     **** Go on with any key ****    ");
    EXPECT_EQ(program.text(22, 30, 37), PROMPT);
    EXPECT_TRUE(program.directory.exists("VOCABLE.DAT"));
}

}  // namespace
