// The vocable record's byte layout and the record operations on the open files,
// whose reads go through the record cache.
#include "data/vocable_record.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "data/record_cache.h"
#include "platform/conditions.h"
#include "platform/disk.h"

namespace data {

VocableRecord record;
std::string dataFileName = DEFAULT_DATA_FILE;
int dataFileOpen = 0;
bool unlockedFileTold = false;

static_assert(RECORD_SIZE == static_cast<int>(platform::RECORD_LENGTH));

VocableRecord::VocableRecord() {
    vocable1.fill(' ');
    affix1.fill(' ');
    vocable2.fill(' ');
    affix2.fill(' ');
}

// The record in memory is laid out as it is stored (the status first, then the four
// fields, with no padding), so that on a little-endian machine turning it to bytes
// and back, once for every record of a pass over a whole file, is one copy.
constexpr bool STORED_AS_IN_MEMORY = std::endian::native == std::endian::little;
static_assert(sizeof(VocableRecord) == RECORD_SIZE && offsetof(VocableRecord, vocable1) == 2 &&
              offsetof(VocableRecord, affix1) == 2 + FIELD_WIDTH && offsetof(VocableRecord, vocable2) == 2 + 2 * FIELD_WIDTH &&
              offsetof(VocableRecord, affix2) == 2 + 3 * FIELD_WIDTH);

std::array<std::uint8_t, RECORD_SIZE> VocableRecord::toBytes() const {
    std::array<std::uint8_t, RECORD_SIZE> bytes;
    std::memcpy(bytes.data(), this, RECORD_SIZE);
    if constexpr (!STORED_AS_IN_MEMORY) {
        const auto level = static_cast<std::uint16_t>(status);
        bytes[0] = static_cast<std::uint8_t>(level & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(level >> 8);
    }
    return bytes;
}

VocableRecord VocableRecord::fromBytes(const std::uint8_t* bytes) {
    VocableRecord read;
    read.setFromBytes(bytes);
    return read;
}

void VocableRecord::setFromBytes(const std::uint8_t* bytes) {
    std::memcpy(static_cast<void*>(this), bytes, RECORD_SIZE);
    if constexpr (!STORED_AS_IN_MEMORY) status = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

void storeField(std::array<char, FIELD_WIDTH>& field, std::string_view text) {
    field.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), FIELD_WIDTH), field.begin());
}

std::string paddedField(const std::array<char, FIELD_WIDTH>& field) {
    return std::string(field.begin(), field.end());
}

std::string trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string trimmedField(const std::array<char, FIELD_WIDTH>& field) {
    return trimBlanks(std::string_view(field.data(), field.size()));
}

void resetDataFileState() {
    record = VocableRecord();
    dataFileName = DEFAULT_DATA_FILE;
    dataFileOpen = 0;
    unlockedFileTold = false;
    dropRecordCache();
}

void openDataFile() { platform::openFile(DATA_FILE, dataFileName); }

long recordCountOf(int fileNumber) {
    const std::int64_t length = platform::fileLength(fileNumber);
    noteFileLength(fileNumber, length);
    return std::min<long>(length / RECORD_SIZE, MAX_RECORDS);
}

long recordCount() { return recordCountOf(DATA_FILE); }

void readRecordOf(int fileNumber, long k) { record.setFromBytes(cachedRecordBytes(fileNumber, k)); }

void writeRecordOf(int fileNumber, long k, platform::Durability durability) {
    // Record numbers are 16-bit: a file holding 32767 vocables cannot grow, and the
    // records beyond that number in a longer file are never overwritten.
    while (k > MAX_RECORDS) platform::raiseCondition(platform::ERROR_OVERFLOW);
    const auto bytes = record.toBytes();
    writeThroughCache(fileNumber, k, bytes.data(), durability);
}

void syncRecords(int fileNumber) { platform::syncFile(fileNumber); }

void syncCopiedRecords(int fileNumber) { platform::syncAfterChange(fileNumber); }

void readRecord(long k) { readRecordOf(DATA_FILE, k); }

std::int16_t readRecordStatus(long k) { return cachedRecordStatus(DATA_FILE, k); }

void takeStatusRecord(long k) { record.setFromBytes(lookedAtRecordBytes(DATA_FILE, k)); }

void writeRecord(long k) { writeRecordOf(DATA_FILE, k); }

}  // namespace data
