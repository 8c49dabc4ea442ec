// The rewrite of the data file through a temporary file. The live file is only read
// until the new one is complete and durable; the rename over it is the one step
// that changes what the name holds.
#include "data/file_rewrite.h"

#include <algorithm>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/disk.h"

namespace data {

namespace {

constexpr std::size_t BLOCK_RECORDS = 512;
constexpr std::size_t BLOCK_BYTES = BLOCK_RECORDS * RECORD_SIZE;

std::int64_t recordOffset(long number) { return static_cast<std::int64_t>(number - 1) * RECORD_SIZE; }

// Collects the new file's bytes in blocks and writes each full block at once.
class BlockWriter {
public:
    explicit BlockWriter(int number)
        : number_(number), block_(platform::allocateOrRaise([] { return std::vector<std::uint8_t>(BLOCK_BYTES); })) {}

    // Copies `size` bytes of file 1 from a byte offset to the end of the new file.
    void copyFromDataFile(std::int64_t from, std::int64_t size) {
        while (size > 0) {
            const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(size, room()));
            platform::readFileBytes(DATA_FILE, from, block_.data() + used_, piece);
            used_ += piece;
            from += static_cast<std::int64_t>(piece);
            size -= static_cast<std::int64_t>(piece);
            if (room() == 0) flush();
        }
    }

    // Adds bytes from memory to the end of the new file.
    void append(const std::uint8_t* bytes, std::size_t size) {
        while (size > 0) {
            const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size), room()));
            std::copy_n(bytes, piece, block_.data() + used_);
            used_ += piece;
            bytes += piece;
            size -= piece;
            if (room() == 0) flush();
        }
    }

    void flush() {
        if (used_ == 0) return;
        platform::writeFileBytes(number_, written_, block_.data(), used_, platform::Durability::BUFFERED);
        written_ += static_cast<std::int64_t>(used_);
        used_ = 0;
    }

private:
    std::int64_t room() const { return static_cast<std::int64_t>(BLOCK_BYTES - used_); }

    int number_;
    std::vector<std::uint8_t> block_;
    std::size_t used_ = 0;
    std::int64_t written_ = 0;
};

// A file small enough is read at once and its records gathered in memory.
constexpr std::int64_t GATHERED_BYTES = 1 << 20;

// The ordered records, each run of consecutive numbers read at once.
void copyRuns(BlockWriter& writer, const std::vector<long>& order) {
    std::size_t i = 0;
    while (i < order.size()) {
        std::size_t end = i + 1;
        while (end < order.size() && order[end] == order[end - 1] + 1) ++end;
        writer.copyFromDataFile(recordOffset(order[i]), static_cast<std::int64_t>(end - i) * RECORD_SIZE);
        i = end;
    }
}

// The ordered records taken from records 1 to `highest`, read in one piece.
void copyGathered(BlockWriter& writer, const std::vector<long>& order, long highest) {
    const std::size_t size = static_cast<std::size_t>(highest) * RECORD_SIZE;
    std::vector<std::uint8_t> records = platform::allocateOrRaise([size] { return std::vector<std::uint8_t>(size); });
    platform::readFileBytes(DATA_FILE, 0, records.data(), size);
    for (long number : order) writer.append(records.data() + recordOffset(number), RECORD_SIZE);
}

void copyOrderedRecords(BlockWriter& writer, const std::vector<long>& order) {
    if (order.empty()) return;
    const long highest = *std::max_element(order.begin(), order.end());
    if (static_cast<std::int64_t>(highest) * RECORD_SIZE <= GATHERED_BYTES)
        copyGathered(writer, order, highest);
    else
        copyRuns(writer, order);
}

// The whole new file: the ordered records, then the kept bytes.
void writeNewFile(int temporaryNumber, const std::vector<long>& order, std::int64_t keptFrom, std::int64_t length) {
    BlockWriter writer(temporaryNumber);
    copyOrderedRecords(writer, order);
    writer.copyFromDataFile(keptFrom, std::max<std::int64_t>(0, length - keptFrom));
    writer.flush();
}

}  // namespace

void rewriteDataFile(const std::vector<long>& order, std::int64_t keptFrom, const std::string& alternative,
                     int temporaryNumber) {
    const std::int64_t length = platform::fileLength(DATA_FILE);
    // A file number that an abandoned activity left open is free again.
    platform::closeFile(temporaryNumber);
    const platform::Replacement replacement = platform::startReplacement(dataFileName, alternative, temporaryNumber);
    for (;;) {
        writeNewFile(temporaryNumber, order, keptFrom, length);
        const int refusal = platform::trySyncFile(temporaryNumber);
        if (refusal == 0) break;
        // The pages of a failed sync may be lost: a retry writes them again.
        platform::raiseCondition(refusal);
    }
    platform::closeFile(temporaryNumber);
    platform::replaceFile(replacement);
    platform::closeFile(DATA_FILE);
    openDataFile();
}

}  // namespace data
