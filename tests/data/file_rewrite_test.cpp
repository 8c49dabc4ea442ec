// The rewrite of the data file through a temporary file: the new order of the
// records, everything beyond them kept byte for byte (records past 32,767, a partial
// last record), the temporary names, and a failed rewrite leaving the file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/file_rewrite.h"
#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/fault_injection.h"
#include "support/program_run.h"
#include "support/virtual_host.h"

namespace {

using testing_support::recordBytes;
using testing_support::TempDirectory;

// Thrown by the handler of the fixture, so a disk error leaves the rewrite at once and the test
// can read its number.
struct ConditionRaised {
    int number;
};

constexpr std::size_t RECORD = 122;

// Records that differ in every field, so that a misplaced one shows.
std::string numberedRecords(long first, long last) {
    // The number k goes into four text fields and, as k % 9 + 1, into the first: record 10 gets 2,
    // Wort10, a10, word10 and b10.
    std::string bytes;
    for (long k = first; k <= last; ++k) {
        const std::string n = std::to_string(k);
        bytes += recordBytes(static_cast<int>(k % 9) + 1, "Wort" + n, "a" + n, "word" + n, "b" + n);
    }
    return bytes;
}

// The bytes count down from 0xF0, so a lost, doubled or shifted byte in a tail shows. Sizes below
// 122 make a partial record.
std::string tailBytes(std::size_t size) {
    std::string tail;
    for (std::size_t i = 0; i < size; ++i) tail += static_cast<char>(0xF0 - i);
    return tail;
}

// Records count from 1: record 11 starts at byte 10 * 122 = 1220. The number must not be 0, as the
// subtraction would give an offset far outside the file.
std::string recordOf(const std::string& file, long k) { return file.substr(static_cast<std::size_t>(k - 1) * RECORD, RECORD); }

class FileRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(&host);
        platform::resetDisk();
        platform::clearFaults();
        platform::installConditionHandler([](int number) { throw ConditionRaised{number}; });
        data::resetDataFileState();
    }
    // Faults and handler are global and would reach into the next test. The host is a member of
    // the fixture, so its pointer is withdrawn before the object goes.
    void TearDown() override {
        platform::resetDisk();
        platform::clearFaults();
        platform::installConditionHandler(nullptr);
        platform::installHost(nullptr);
    }
    // The bytes are on disk before the file is opened, so the data file starts with this content.
    void openFile(const std::string& bytes) {
        directory.writeFile("VOCABLE.DAT", bytes);
        data::openDataFile();
    }

    testing_support::VirtualHost host;
    TempDirectory directory;
};

TEST_F(FileRewriteTest, NewOrderFirstThenRecordsPast32767AndThePartialTailUnchanged) {
    const std::string old = numberedRecords(1, 40000) + tailBytes(61);
    openFile(old);
    std::vector<long> order;
    for (long k = 100; k >= 1; --k) order.push_back(k);
    // Index 10 is new record 11 and held 90 before. Old record 90 thus drops out, and 39990
    // appears twice: here and at its own place in the part kept unchanged.
    order[10] = 39990;  // a record from beyond the numbers the program reaches

    // The order stands for the first 100 * 122 = 12,200 bytes of the old file. What lies behind
    // that offset is copied as it is, without regard to record borders.
    data::rewriteDataFile(order, 100 * RECORD, "TM~", data::SECOND_FILE);

    const std::string now = directory.readFile("VOCABLE.DAT");
    ASSERT_EQ(now.size(), old.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(recordOf(now, static_cast<long>(i) + 1), recordOf(old, order[i])) << "new record " << i + 1;
    EXPECT_TRUE(now.compare(100 * RECORD, std::string::npos, old, 100 * RECORD, std::string::npos) == 0)
        << "records 101 to 40,000 and the 61 tail bytes are kept";
    EXPECT_FALSE(directory.exists("VOCABLE.TMP"));
    EXPECT_FALSE(platform::isFileOpen(data::SECOND_FILE));
    data::readRecord(11);
    EXPECT_EQ(data::trimmedField(data::record.vocable1), "Wort39990") << "file 1 is open on the new file";
    // The count stops at 32,767 although the file holds 40,000 whole records, so it cannot be used
    // to tell how much has to be copied.
    EXPECT_EQ(data::recordCount(), 32767);
}

TEST_F(FileRewriteTest, AFileShorterThanOneRecordKeepsItsBytes) {
    openFile(tailBytes(61));
    // With an empty order and offset 0 the whole file counts as the rest to be kept.
    data::rewriteDataFile({}, 0, "T~P", data::TEMP_FILE);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), tailBytes(61));
}

TEST_F(FileRewriteTest, TemporaryNameAvoidsAnExistingTmpFileAndReplacesAnOldAlternative) {
    openFile(numberedRecords(1, 2));
    const std::filesystem::path here = std::filesystem::canonical(directory.path());
    // The temporary file a rewrite would make, taken away again.
    auto temporaryPath = [](const char* alternative) {
        // startReplacement creates the file and leaves it open under SECOND_FILE. It is closed and
        // removed here so that the next call finds the number and the name free.
        const platform::Replacement made = platform::startReplacement(data::dataFileName, alternative, data::SECOND_FILE);
        platform::closeFile(data::SECOND_FILE);
        std::filesystem::remove(made.temporary);
        return std::filesystem::path(made.temporary);
    };
    EXPECT_EQ(temporaryPath("T~P"), here / "VOCABLE.TMP");

    directory.writeFile("vocable.tmp", "kept");
    EXPECT_EQ(temporaryPath("TM~"), here / "VOCABLE.TM~") << "TMP is taken whatever its case";
    directory.writeFile("Vocable.T~p", "left over");
    EXPECT_EQ(temporaryPath("T~P"), here / "Vocable.T~p");
    EXPECT_FALSE(directory.exists("Vocable.T~p")) << "a leftover alternative is deleted first";
    EXPECT_EQ(directory.readFile("vocable.tmp"), "kept");

    // The temporary file is made beside the data file. SUB holds no TMP file, so the first choice
    // is free there, although the directory above has one.
    data::dataFileName = "SUB\\ENGLISH.DAT";
    std::filesystem::create_directory(directory.path() / "SUB");
    directory.writeFile("SUB/ENGLISH.DAT", "");
    EXPECT_EQ(temporaryPath("TM~"), here / "SUB" / "ENGLISH.TMP");
}

TEST_F(FileRewriteTest, AFailedWriteOfTheTemporaryFileLeavesTheDataFileAsItWas) {
    const std::string old = numberedRecords(1, 2000) + tailBytes(5);
    for (int condition : {platform::ERROR_DISK_FULL, platform::ERROR_PERMISSION_DENIED}) {
        // The file is still open from the first round and has to be released before it is written
        // and opened anew. The fault is set after the opening, so it meets a write of the rewrite.
        platform::resetDisk();
        openFile(old);
        platform::injectFault(platform::FaultSite::WRITE, condition);
        std::vector<long> order;
        for (long k = 2000; k >= 1; --k) order.push_back(k);
        int raised = 0;
        try {
            data::rewriteDataFile(order, 2000 * RECORD, "TM~", data::SECOND_FILE);
        } catch (const ConditionRaised& condition) {
            raised = condition.number;
        }
        EXPECT_EQ(raised, condition);
        EXPECT_EQ(directory.readFile("VOCABLE.DAT"), old);
        // The failed rewrite may leave its temporary file behind; with it gone, the next round
        // starts from the same directory. Removing a name that does not exist is no error.
        std::filesystem::remove(directory.path() / "VOCABLE.TMP");
    }
}

TEST_F(FileRewriteTest, AFailedRenameLeavesTheDataFileAsItWasAndTheNewFileUnderTheTemporaryName) {
    const std::string old = numberedRecords(1, 3);
    openFile(old);
    platform::injectFault(platform::FaultSite::RENAME, platform::ERROR_PERMISSION_DENIED);
    EXPECT_THROW(data::rewriteDataFile({3, 2, 1}, 3 * RECORD, "TM~", data::SECOND_FILE), ConditionRaised);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), old);
    // The rename comes after the new file has been written completely, so the records in their new
    // order survive under the temporary name.
    EXPECT_EQ(directory.readFile("VOCABLE.TMP"), recordOf(old, 3) + recordOf(old, 2) + recordOf(old, 1));
}

// The first sync of the written records (not of a directory) fails once.
int writesSeen = 0;
// Called before the operation itself, so a fault set here hits the sync just announced. At the
// first sync one write has been counted; the repeated write raises the count to 2, and later syncs
// pass.
void failTheFirstSync(platform::FaultSite site) {
    if (site == platform::FaultSite::WRITE) ++writesSeen;
    if (site == platform::FaultSite::SYNC && writesSeen == 1)
        platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
}

// The writes and syncs of the log, in order.
std::vector<platform::FaultSite> writesAndSyncs() {
    // Other operations in the log, such as the rename, are left out, so the list compares just the
    // order of writing and syncing.
    std::vector<platform::FaultSite> sites;
    for (const platform::FileOperation& operation : platform::fileOperationLog())
        if (operation.site == platform::FaultSite::WRITE || operation.site == platform::FaultSite::SYNC)
            sites.push_back(operation.site);
    return sites;
}

TEST_F(FileRewriteTest, AFailedSyncIsRetriedByWritingTheNewFileAgain) {
    const std::string old = numberedRecords(1, 3);
    openFile(old);
    writesSeen = 0;
    platform::logFileOperations();
    platform::observeSeam(failTheFirstSync);
    // Static, so the handler below can set it without capturing anything. The initialiser runs
    // once per process, hence the separate assignment after it.
    static int raised = 0;
    raised = 0;
    // Unlike the fixture's handler this one returns, which lets the rewrite go on and try again.
    platform::installConditionHandler([](int number) { raised = number; });  // the user retries
    data::rewriteDataFile({3, 2, 1}, 3 * RECORD, "TM~", data::SECOND_FILE);
    EXPECT_EQ(raised, platform::ERROR_DISK_MEDIA);
    using platform::FaultSite;
    // The write, the failed sync, the same write again, its sync, and the directory
    // after the replace.
    const std::vector<FaultSite> expected{FaultSite::WRITE, FaultSite::SYNC, FaultSite::WRITE, FaultSite::SYNC,
                                          FaultSite::SYNC};
    EXPECT_EQ(writesAndSyncs(), expected);
    // Three records and not six: the second writing replaces the first instead of being added to
    // it.
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), recordOf(old, 3) + recordOf(old, 2) + recordOf(old, 1));
}

}  // namespace
