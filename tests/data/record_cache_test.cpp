// Records read through the cache are what the file holds at each operation: after
// the program's own writes, after another process wrote to the file meanwhile, and
// after the data file was replaced and opened again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

class RecordCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(&host);
        platform::resetDisk();
        data::resetDataFileState();
        directory.writeFile("VOCABLE.DAT", recordBytes(1, "eins", "", "one", "") + recordBytes(1, "zwei", "", "two", "") +
                                               recordBytes(1, "drei", "", "three", ""));
        data::openDataFile();
        for (long k = 1; k <= data::recordCount(); ++k) data::readRecord(k);  // every record in the cache
    }
    void TearDown() override { platform::resetDisk(); }

    // The user presses a key: the next operation begins.
    void nextOperation() {
        host.type("k");
        platform::waitKey();
    }
    std::string vocable1Of(long k) {
        data::readRecord(k);
        return data::trimmedField(data::record.vocable1);
    }
    // Another process does something to the data file and ends.
    void otherProcess(const std::function<void(int fd)>& work) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open("VOCABLE.DAT", O_RDWR);
            if (fd < 0) ::_exit(1);
            work(fd);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    static void writeRecordAt(int fd, long k, const std::string& bytes) {
        (void)!::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>((k - 1) * 122));
    }

    testing_support::VirtualHost host;
    TempDirectory directory;
};

TEST_F(RecordCacheTest, OwnWriteAndAnotherProcessesAppendAreBothSeenByTheNextOperation) {
    data::record = data::VocableRecord();
    data::storeField(data::record.vocable1, "mine");
    data::writeRecord(2);
    otherProcess([](int fd) {
        writeRecordAt(fd, 1, recordBytes(1, "theirs", "", "", ""));
        writeRecordAt(fd, 4, recordBytes(1, "added", "", "", ""));
    });
    nextOperation();
    EXPECT_EQ(data::recordCount(), 4);
    EXPECT_EQ(vocable1Of(1), "theirs");
    EXPECT_EQ(vocable1Of(2), "mine");
    EXPECT_EQ(vocable1Of(3), "drei");
    EXPECT_EQ(vocable1Of(4), "added");
}

TEST_F(RecordCacheTest, AnotherProcessesLaterOverwriteOfTheSameLengthIsSeenByTheNextOperation) {
    data::record = data::VocableRecord();
    data::storeField(data::record.vocable1, "mine");
    data::writeRecord(1);
    otherProcess([](int fd) {
        writeRecordAt(fd, 3, recordBytes(1, "theirs", "", "", ""));
        // Its write comes a moment later than the program's, as a user's would.
        struct stat info {};
        ::fstat(fd, &info);
        timespec times[2] = {info.st_atim, info.st_mtim};
        times[1].tv_sec += 1;
        ::futimens(fd, times);
    });
    nextOperation();
    EXPECT_EQ(vocable1Of(1), "mine");
    EXPECT_EQ(vocable1Of(3), "theirs");
}

TEST_F(RecordCacheTest, FileShortenedByAnotherProcessIsReadAsItIsNow) {
    otherProcess([](int fd) {
        (void)!::ftruncate(fd, 122);
        writeRecordAt(fd, 2, recordBytes(1, "new", "", "", ""));
    });
    nextOperation();
    EXPECT_EQ(data::recordCount(), 2);
    EXPECT_EQ(vocable1Of(1), "eins");
    EXPECT_EQ(vocable1Of(2), "new");
}

TEST_F(RecordCacheTest, DataFileReplacedAndOpenedAgainIsReadAfreshAtOnce) {
    directory.writeFile("VOCABLE.TMP", recordBytes(1, "sorted", "", "", ""));
    platform::replaceFile(platform::Replacement{"VOCABLE.DAT", "VOCABLE.TMP"});
    platform::closeFile(data::DATA_FILE);
    data::openDataFile();
    EXPECT_EQ(data::recordCount(), 1);
    EXPECT_EQ(vocable1Of(1), "sorted");
}

// A receiver of conditions that counts them and has the failed step run again.
int conditionsRetried = 0;
void retryCondition(int) { ++conditionsRetried; }

constexpr long BULK_RECORDS = 24000;  // twelve blocks of records, more than the cache holds

// The records of a bulk file, each with its number in vocable 1 after the prefix.
std::string bulkRecords(const std::string& prefix) {
    std::string bytes;
    for (long k = 1; k <= BULK_RECORDS; ++k)
        bytes += recordBytes(static_cast<int>(1 + k % 9), prefix + std::to_string(k), "", "", "");
    return bytes;
}

// A fresh run on a data file of the bytes, every condition counted and retried.
void openAfresh(TempDirectory& directory, const std::string& bytes) {
    platform::resetDisk();
    data::resetDataFileState();
    platform::clearFaults();
    conditionsRetried = 0;
    platform::installConditionHandler(retryCondition);
    directory.writeFile("VOCABLE.DAT", bytes);
    data::openDataFile();
}

// A file of more blocks than the cache holds: a bulk change of every record written
// buffered, read back in another order (blocks read again after others pushed them
// out) and looked at as far as the status level, before and after its sync. The
// writes are held in the cache's blocks until a sync, so a sync that fails (when the
// blocks are needed for others, and at the end) must be written again from blocks
// that still hold those records.
TEST_F(RecordCacheTest, ABulkChangeOverMoreBlocksThanTheCacheHoldsReadsBackAsWritten) {
    constexpr long RECORDS = BULK_RECORDS;
    const std::string bytes = bulkRecords("w");
    for (const bool failingSyncs : {false, true}) {
        SCOPED_TRACE(failingSyncs ? "every sync failing once" : "no sync failing");
        openAfresh(directory, bytes);
        if (failingSyncs) platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
        for (long k = 1; k <= RECORDS; ++k) {
            data::readRecord(k);
            data::record.status = static_cast<std::int16_t>(10 + k % 7);
            data::writeRecordOf(data::DATA_FILE, k, platform::Durability::BUFFERED);
        }
        EXPECT_EQ(conditionsRetried, failingSyncs ? 1 : 0) << "a sync while the change goes on";
        for (const bool synced : {false, true}) {
            SCOPED_TRACE(synced ? "after the sync" : "before the sync");
            if (synced && failingSyncs) platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
            if (synced) data::syncRecords(data::DATA_FILE);
            for (long k = RECORDS; k >= 1; k -= 997) {
                EXPECT_EQ(data::readRecordStatus(k), 10 + k % 7) << k;
                data::takeStatusRecord(k);
                EXPECT_EQ(data::trimmedField(data::record.vocable1), "w" + std::to_string(k));
                EXPECT_EQ(vocable1Of(RECORDS + 1 - k), "w" + std::to_string(RECORDS + 1 - k));
                EXPECT_EQ(data::record.status, 10 + (RECORDS + 1 - k) % 7);
            }
        }
        EXPECT_EQ(conditionsRetried, failingSyncs ? 2 : 0);
        const std::string file = directory.readFile("VOCABLE.DAT");
        ASSERT_EQ(file.size(), bytes.size());
        for (long k = 1; k <= RECORDS; ++k) {
            const std::string expected =
                recordBytes(static_cast<int>(10 + k % 7), "w" + std::to_string(k), "", "", "");
            ASSERT_EQ(file.substr(static_cast<std::size_t>((k - 1) * 122), 122), expected) << k;
        }
    }
    platform::clearFaults();
    platform::installConditionHandler(nullptr);
}

// A copy appends buffered records to a second file, held in blocks of the cache
// too, while it looks for a key after every record: more records than the cache
// holds, with a sync failing once when the blocks are needed, reach the new file
// whole and in order.
TEST_F(RecordCacheTest, BufferedAppendsToASecondFileReachItWholeThroughAFailedSync) {
    const std::string bytes = bulkRecords("c");
    openAfresh(directory, bytes);
    platform::openFile(data::SECOND_FILE, "COPY.DAT");
    platform::injectFault(platform::FaultSite::SYNC, platform::ERROR_DISK_MEDIA);
    const long before = data::recordCountOf(data::SECOND_FILE);
    for (long k = 1; k <= BULK_RECORDS; ++k) {
        data::readRecord(k);
        data::writeRecordOf(data::SECOND_FILE, before + k, platform::Durability::BUFFERED);
        EXPECT_EQ(platform::pollKey(), "");
    }
    data::syncCopiedRecords(data::SECOND_FILE);
    platform::closeFile(data::SECOND_FILE);
    EXPECT_EQ(conditionsRetried, 1);
    EXPECT_TRUE(directory.readFile("COPY.DAT") == bytes);
    platform::clearFaults();
    platform::installConditionHandler(nullptr);
}

}  // namespace
