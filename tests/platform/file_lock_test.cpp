// The data file lock against real lock files: another holder refuses, the same file
// under another spelling is no conflict, a switch lets the old file go, and a place
// where no lock file can be made leaves the file unlocked instead of refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/disk.h"
#include "platform/file_lock.h"
#include "support/foreign_lock.h"
#include "support/program_run.h"

namespace {

using platform::LockOutcome;
using testing_support::ForeignLock;
using testing_support::TempDirectory;

class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::releaseDataFileLock(); }
    void TearDown() override { platform::releaseDataFileLock(); }
    TempDirectory directory;
};

TEST_F(FileLockTest, TheLockFileSitsBesideTheDataFileAndIsGoneOnRelease) {
    std::filesystem::create_directory(directory.path() / "SUB");
    const std::string path = platform::lockFilePath("SUB\\X.DAT");
    EXPECT_EQ(path, std::filesystem::canonical(directory.path() / "SUB").string() + "/.X.DAT.lock");
    EXPECT_EQ(platform::lockDataFile("SUB\\X.DAT"), LockOutcome::LOCKED);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(ForeignLock("SUB\\X.DAT").lock());
    platform::releaseDataFileLock();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileLockTest, AFileLockedElsewhereIsRefusedAndTheHeldLockIsKept) {
    ASSERT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    ForeignLock other("OTHER.DAT");
    ASSERT_TRUE(other.lock());
    EXPECT_EQ(platform::lockDataFile("OTHER.DAT"), LockOutcome::IN_USE);
    EXPECT_FALSE(ForeignLock("VOCABLE.DAT").lock());
}

TEST_F(FileLockTest, TheLockedFileUnderAnotherSpellingIsNoConflict) {
    directory.writeFile("vocable.dat", "");
    ASSERT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    const std::string absolute = directory.path().string() + "/VOCABLE.DAT";
    EXPECT_EQ(platform::lockDataFile(absolute), LockOutcome::LOCKED);
    EXPECT_EQ(platform::lockDataFile("A:vocable.dat"), LockOutcome::LOCKED);
    EXPECT_FALSE(ForeignLock("VOCABLE.DAT").lock());
}

TEST_F(FileLockTest, LockingAnotherFileLetsTheFirstGo) {
    ASSERT_EQ(platform::lockDataFile("ONE.DAT"), LockOutcome::LOCKED);
    const std::string first = platform::lockFilePath("ONE.DAT");
    ASSERT_EQ(platform::lockDataFile("TWO.DAT"), LockOutcome::LOCKED);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(ForeignLock("ONE.DAT").lock());
}

TEST_F(FileLockTest, AStaleLockFileIsTakenOver) {
    directory.writeFile(".VOCABLE.DAT.lock", "");
    EXPECT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
}

TEST_F(FileLockTest, WhereNoLockFileCanBeMadeTheFileGoesUnlocked) {
    ASSERT_EQ(platform::lockDataFile("ONE.DAT"), LockOutcome::LOCKED);
    std::filesystem::create_directory(directory.path() / ".TWO.DAT.lock");
    EXPECT_EQ(platform::lockDataFile("TWO.DAT"), LockOutcome::NO_LOCK_FILE);
    EXPECT_TRUE(ForeignLock("ONE.DAT").lock());  // nothing is held now
    EXPECT_EQ(platform::lockDataFile("NODIR\\X.DAT"), LockOutcome::NO_LOCK_FILE);
}

TEST_F(FileLockTest, ListingsLeaveLockFilesOut) {
    directory.writeFile("VOCABLE.DAT", "");
    ASSERT_EQ(platform::lockDataFile("VOCABLE.DAT"), LockOutcome::LOCKED);
    EXPECT_EQ(platform::findFirstFile("*.*"), "VOCABLE.DAT");
    EXPECT_EQ(platform::findNextFile(), "");
    EXPECT_EQ(platform::findFirstFile("*.LOCK"), "");
}

}  // namespace
