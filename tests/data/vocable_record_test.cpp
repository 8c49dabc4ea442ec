// The data file: the record's bytes, the count of a file of any length, reads and
// writes at record positions, and untrusted contents kept as they are.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "support/program_run.h"
#include "support/virtual_host.h"

namespace {

using testing_support::recordBytes;
using testing_support::TempDirectory;

// Checks the data file at byte level: how a record is laid out, how records are counted, and what
// reads and writes at a position leave on disk. Each test starts from reset disk and data file
// state, and a raised condition becomes a C++ exception carrying its number, so an unexpected one
// fails the test. Tests that need contents put them in the file before opening it, work through
// the shared buffer data::record, and compare the resulting bytes.
struct ConditionRaised {
    int number;
};

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::installHost(&host);
        platform::resetDisk();
        data::resetDataFileState();
        platform::installConditionHandler([](int number) { throw ConditionRaised{number}; });
    }
    // The condition handler is shared by the whole process, so it is taken out again; otherwise
    // later tests would get this exception too.
    void TearDown() override {
        platform::resetDisk();
        platform::installConditionHandler(nullptr);
    }
    // The bytes must be on disk before the open, which creates an empty file when it finds none.
    void open(const std::string& bytes) {
        directory.writeFile("VOCABLE.DAT", bytes);
        data::openDataFile();
    }

    testing_support::VirtualHost host;
    TempDirectory directory;
};

TEST_F(DataFileTest, EmptyRecordIsStatusOneAndBlanks) {
    data::record = data::VocableRecord();
    const auto bytes = data::record.toBytes();
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    for (std::size_t i = 2; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 32) << i;
}

TEST_F(DataFileTest, RecordLayoutIsStatusLittleEndianThenFourFieldsOf30) {
    data::VocableRecord written;
    // The two bytes differ, so a swapped order would show: the low byte 0x02 must come first, then
    // 0x01.
    written.status = 0x0102;
    data::storeField(written.vocable1, "house");
    data::storeField(written.affix1, "the");
    data::storeField(written.vocable2, "Haus");
    data::storeField(written.affix2, std::string("das ") + static_cast<char>(132));
    const auto bytes = written.toBytes();
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_EQ(stored, recordBytes(0x0102, "house", "the", "Haus", std::string("das ") + static_cast<char>(132)));
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(stored.substr(2, 5), "house");
    EXPECT_EQ(stored.substr(32, 3), "the");
    EXPECT_EQ(stored.substr(62, 4), "Haus");
    // Fields start at offsets 2, 32, 62 and 92, so the character after the four of "das " lies at
    // 96. Without the cast, a signed char would give -124 instead of 132.
    EXPECT_EQ(static_cast<unsigned char>(stored[96]), 132);
}

TEST_F(DataFileTest, FieldsKeepTheFirst30CharactersAndTrimBack) {
    data::VocableRecord buffer;
    data::storeField(buffer.vocable1, std::string(31, 'x'));
    EXPECT_EQ(data::paddedField(buffer.vocable1), std::string(30, 'x'));
    data::storeField(buffer.affix1, "  a b  ");
    EXPECT_EQ(data::paddedField(buffer.affix1).size(), 30u);
    EXPECT_EQ(data::trimmedField(buffer.affix1), "a b");
    data::storeField(buffer.affix2, "");
    EXPECT_EQ(data::trimmedField(buffer.affix2), "");
}

TEST_F(DataFileTest, PartialLastRecordIsNotCountedAndAnAppendOverwritesIt) {
    // 245 bytes hold two records of 122 and one stray byte. Record 3 starts at offset 244, on top
    // of that byte, so the file ends at 3 * 122 = 366.
    open(recordBytes(1, "a", "", "b", "") + recordBytes(2, "c", "", "d", "") + "X");
    EXPECT_EQ(data::recordCount(), 2);
    data::record = data::VocableRecord();
    data::storeField(data::record.vocable1, "new");
    data::writeRecord(data::recordCount() + 1);
    const std::string file = directory.readFile("VOCABLE.DAT");
    EXPECT_EQ(file.size(), 366u);
    EXPECT_EQ(file.substr(244), recordBytes(1, "new", "", "", ""));
    EXPECT_EQ(data::recordCount(), 3);
}

TEST_F(DataFileTest, ReadReplacesTheWholeBufferAndWriteReplacesInPlace) {
    open(recordBytes(3, "one", "x", "eins", "y") + recordBytes(9, "two", "", "zwei", ""));
    data::readRecord(2);
    EXPECT_EQ(data::record.status, 9);
    EXPECT_EQ(data::trimmedField(data::record.vocable1), "two");
    EXPECT_EQ(data::trimmedField(data::record.affix1), "");
    // The buffer still holds record 2, so writing it to position 1 stores "two" there with status
    // 4, while record 2 keeps its 9.
    data::record.status = 4;
    data::writeRecord(1);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"),
              recordBytes(4, "two", "", "zwei", "") + recordBytes(9, "two", "", "zwei", ""));
}

TEST_F(DataFileTest, UntrustedStatusAndControlBytesAreKeptAsTheyAre) {
    std::string odd = recordBytes(-5, std::string("a\x1b\x01z"), "", "b", "");
    open(odd);
    data::readRecord(1);
    EXPECT_EQ(data::record.status, -5);
    data::writeRecord(1);
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), odd);
}

TEST_F(DataFileTest, MissingFileIsCreatedEmpty) {
    data::openDataFile();
    EXPECT_TRUE(directory.exists("VOCABLE.DAT"));
    EXPECT_EQ(data::recordCount(), 0);
}

TEST_F(DataFileTest, ExistingNameIsFoundWithoutRegardToCase) {
    directory.writeFile("vocable.dat", recordBytes(1, "a", "", "b", ""));
    data::openDataFile();
    EXPECT_EQ(data::recordCount(), 1);
    // Fails only if the lower-case name gave way to the upper-case one; where the file system
    // ignores case, both names exist.
    EXPECT_FALSE(directory.exists("VOCABLE.DAT") && !directory.exists("vocable.dat"));
}

TEST_F(DataFileTest, FileBeyond32767RecordsCountsTheLimitAndKeepsItsRemainder) {
    // Two records more than the largest signed 16-bit number. The count stops at 32767, so the
    // append asks for position 32768 and must raise the overflow before any byte changes.
    const std::size_t records = 32767 + 2;
    std::string big(records * 122, ' ');
    open(big);
    EXPECT_EQ(data::recordCount(), 32767);
    try {
        data::writeRecord(data::recordCount() + 1);
        FAIL() << "an append beyond the limit was written";
    } catch (const ConditionRaised& raised) {
        EXPECT_EQ(raised.number, platform::ERROR_OVERFLOW);
    }
    EXPECT_EQ(directory.readFile("VOCABLE.DAT"), big);
}

}  // namespace
