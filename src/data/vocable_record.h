// The vocable record, the vocabulary data file of 122-byte records and the state of
// the active data file: the one shared record buffer, its name and whether start-up
// has opened it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace data {

constexpr int FIELD_WIDTH = 30;            // characters of each text field
constexpr int RECORD_SIZE = 122;           // bytes of one record
constexpr long MAX_RECORDS = 32767;        // record numbers are 16-bit signed integers
constexpr const char* DEFAULT_DATA_FILE = "VOCABLE.DAT";

// File numbers of the records' files.
constexpr int DATA_FILE = 1;     // the active vocabulary data file
constexpr int SECOND_FILE = 2;   // copy and output target, sort write-back
constexpr int TEMP_FILE = 3;     // temporary file of a deletion

// One vocable: the status level and four text fields of 30 code-page-437 bytes,
// left-aligned and padded with blanks.
struct VocableRecord {
    std::int16_t status = 1;
    std::array<char, FIELD_WIDTH> vocable1{};
    std::array<char, FIELD_WIDTH> affix1{};
    std::array<char, FIELD_WIDTH> vocable2{};
    std::array<char, FIELD_WIDTH> affix2{};

    VocableRecord();
    // The 122 bytes as stored: status little-endian, then the four fields.
    std::array<std::uint8_t, RECORD_SIZE> toBytes() const;
    static VocableRecord fromBytes(const std::uint8_t* bytes);
    // Replaces every field with the 122 stored bytes.
    void setFromBytes(const std::uint8_t* bytes);
};

// Stores a text into a field: its first 30 characters, the rest blanks.
void storeField(std::array<char, FIELD_WIDTH>& field, std::string_view text);
// The padded form: all 30 characters.
std::string paddedField(const std::array<char, FIELD_WIDTH>& field);
// The trimmed form: leading and trailing blanks removed.
std::string trimmedField(const std::array<char, FIELD_WIDTH>& field);
// A text with leading and trailing blanks removed.
std::string trimBlanks(std::string_view text);

// The shared state of the active data file.
extern VocableRecord record;     // the one record buffer of every read and write
extern std::string dataFileName; // name of the active data file, as opened
extern int dataFileOpen;         // 1 once start-up has opened the data file
extern bool unlockedFileTold;    // the user was told that a data file goes unlocked

// Sets the state to its start values (no file open, the default name).
void resetDataFileState();
// Opens dataFileName as file 1, creating an empty file when there is none.
void openDataFile();
// Records of file 1: its length divided by 122, at most 32767; asked afresh each time.
long recordCount();
// Records of any open file number, counted the same way.
long recordCountOf(int fileNumber);
// Reads record k of file 1 into `record`.
void readRecord(long k);
// Reads record k of file 1 only as far as its status level, leaving `record` as it is.
std::int16_t readRecordStatus(long k);
// Decodes into `record` the record whose status readRecordStatus gave last, k.
void takeStatusRecord(long k);
// Writes `record` as record k of file 1, durable before it returns; k = count + 1 appends.
void writeRecord(long k);
// The same for any open file number; bulk loops write BUFFERED and sync once at
// their end with syncRecords.
void readRecordOf(int fileNumber, long k);
void writeRecordOf(int fileNumber, long k, platform::Durability durability = platform::Durability::SYNCED);
// Makes every buffered record write of the file durable.
void syncRecords(int fileNumber);
// The same for records copied into a file: once written they are the change, so a
// failing sync is reported and tried again, but never undoes or repeats the copy.
void syncCopiedRecords(int fileNumber);

}  // namespace data
