// The data file lock on real files: it is the file's, so every name of one file
// meets it, another holder refuses, a switch lets the old file go, a rename of a
// finished file over the locked one keeps the lock, and a failed look is told as
// the failure it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/conditions.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "platform/file_lock.h"
#include "support/foreign_lock.h"
#include "support/program_run.h"

namespace {

using platform::LockHolder;
using platform::LockOutcome;
using testing_support::ForeignLock;
using testing_support::TempDirectory;

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override { releaseAll(); }
    void TearDown() override {
        releaseAll();
        platform::clearFaults();
    }
    static void releaseAll() {
        platform::releaseDataFileLock();
        platform::releaseLock(LockHolder::TARGET);
    }
    TempDirectory directory;
};

// Every way of naming the one file DICT.DAT in the working directory.
TEST_F(FileLockTest, EveryNameOfTheLockedFileMeetsTheLock) {
    directory.writeFile("dict.dat", "x");
    std::filesystem::create_directory(directory.path() / "real");
    std::filesystem::create_symlink("dict.dat", directory.path() / "LINK.DAT");
    std::filesystem::create_hard_link(directory.path() / "dict.dat", directory.path() / "HARD.DAT");
    std::filesystem::create_directory_symlink(".", directory.path() / "VIA");
    ASSERT_EQ(platform::lockDataFile("DICT.DAT"), LockOutcome::LOCKED);
    const std::string absolute = directory.path().string() + "/DICT.DAT";
    for (const std::string& name : {std::string("DICT.DAT"), std::string("LINK.DAT"), std::string("HARD.DAT"),
                                    std::string("VIA\\DICT.DAT"), std::string("REAL\\..\\DICT.DAT"), absolute}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ForeignLock(name).lock());
        // The same process asking for the other holder meets it as well ...
        EXPECT_EQ(platform::tryLockFile(LockHolder::TARGET, name), LockOutcome::IN_USE);
        // ... and for the same holder finds the lock it has.
        EXPECT_EQ(platform::lockDataFile(name), LockOutcome::LOCKED);
    }
    EXPECT_EQ(directory.readFile("dict.dat"), "x");
}

TEST_F(FileLockTest, AFileLockedElsewhereIsRefusedAndTheHeldLockIsKept) {
    directory.writeFile("VOCABLE.DAT", "");
    ASSERT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    ForeignLock other("OTHER.DAT");
    ASSERT_TRUE(other.lock());
    EXPECT_EQ(platform::lockDataFile("OTHER.DAT"), LockOutcome::IN_USE);
    EXPECT_FALSE(ForeignLock("VOCABLE.DAT").lock());
}

TEST_F(FileLockTest, AMissingFileIsLockedOnlyOnceItIsMadeAndNoLockFileIsEver) {
    directory.writeFile("ONE.DAT", "");
    ASSERT_EQ(platform::lockDataFile("ONE.DAT"), LockOutcome::LOCKED);
    EXPECT_EQ(platform::lockDataFile("TWO.DAT"), LockOutcome::ABSENT);
    EXPECT_FALSE(ForeignLock("ONE.DAT").lock());  // still held
    EXPECT_FALSE(directory.exists("TWO.DAT"));
    directory.writeFile("TWO.DAT", "");
    ASSERT_EQ(platform::lockDataFile("TWO.DAT"), LockOutcome::LOCKED);
    EXPECT_TRUE(ForeignLock("ONE.DAT").lock());  // let go by the switch
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ONE.DAT", "TWO.DAT"}));
}

TEST_F(FileLockTest, TheLockMovesToAFinishedFileRenamedOverTheLockedOne) {
    directory.writeFile("VOCABLE.DAT", "old");
    directory.writeFile("VOCABLE.TMP", "new");
    ASSERT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    platform::replaceFile(platform::Replacement{platform::hostPath("VOCABLE.DAT"), platform::hostPath("VOCABLE.TMP")});
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), "new");
    EXPECT_FALSE(ForeignLock("VOCABLE.DAT").lock());
    EXPECT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    platform::releaseDataFileLock();
    EXPECT_TRUE(ForeignLock("VOCABLE.DAT").lock());
}

TEST_F(FileLockTest, ARenameThatFailsLeavesTheLockWhereItWas) {
    directory.writeFile("VOCABLE.DAT", "old");
    ASSERT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    const std::string target = platform::hostPath("VOCABLE.DAT");
    {
        directory.writeFile("VOCABLE.TMP", "new");
        platform::LockFollowsRename move(platform::hostPath("VOCABLE.TMP"), target);
        ASSERT_EQ(move.refusal(), 0);
        EXPECT_FALSE(ForeignLock("VOCABLE.TMP").lock());  // locked before any rename
    }
    EXPECT_TRUE(ForeignLock("VOCABLE.TMP").lock());  // not renamed: given up again
    EXPECT_FALSE(ForeignLock("VOCABLE.DAT").lock());
}

TEST_F(FileLockTest, AFailedLookIsTheFailureItIsAndKeepsTheHeldLock) {
    directory.writeFile("ONE.DAT", "");
    directory.writeFile("TWO.DAT", "");
    ASSERT_EQ(platform::lockDataFile("ONE.DAT"), LockOutcome::LOCKED);
    platform::injectFault(platform::FaultSite::LOCK, platform::ERROR_DISK_MEDIA);
    EXPECT_EQ(platform::tryLockFile(LockHolder::DATA_FILE, "TWO.DAT"), LockOutcome::FAILED);
    EXPECT_EQ(platform::lockFailure(), platform::ERROR_DISK_MEDIA);
    EXPECT_EQ(platform::lockFailureReason(), "");
    EXPECT_FALSE(ForeignLock("ONE.DAT").lock());
    // A real one: a path through a regular file.
    EXPECT_EQ(platform::tryLockFile(LockHolder::DATA_FILE, "ONE.DAT\\X.DAT"), LockOutcome::FAILED);
    EXPECT_EQ(platform::lockFailureReason(), "Not a directory");
}

}  // namespace
