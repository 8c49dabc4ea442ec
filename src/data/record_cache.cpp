// The read cache of the record files: per file number, the state of the file when
// it was last checked and the blocks of records read since.
#include "data/record_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/fault_injection.h"

namespace data {

namespace {

// Records of one block (about 500 KB): a pass over a full file takes 8 reads, and a
// single record read from a block not yet read costs some tens of microseconds.
constexpr long BLOCK_RECORDS = 4096;
constexpr std::int64_t BLOCK_BYTES = BLOCK_RECORDS * RECORD_SIZE;
// Never matches a count of input waits.
constexpr std::uint64_t NOT_CHECKED = ~0ULL;

using Block = std::unique_ptr<std::uint8_t[]>;

struct FileCache {
    std::uint64_t change = 0;             // the disk's change count the blocks belong to; 0: none
    std::uint64_t checkedAt = NOT_CHECKED;  // input waits at the last check against the file
    std::uint64_t seenChanges = 0;        // the disk's latest change count when the cache was last made current
    platform::FileState state;            // the file at that check
    // By block number: the memory of the block, kept when the cache is dropped so that
    // the next pass reuses it, and whether it holds the file's bytes.
    std::vector<Block> blocks;
    std::vector<char> loaded;
};

std::array<FileCache, platform::FILE_NUMBERS + 1> caches;  // index 0 unused

void forget(FileCache& cache) {
    cache.change = 0;
    cache.checkedAt = NOT_CHECKED;
    cache.seenChanges = 0;
    cache.state = platform::FileState{};
    std::fill(cache.loaded.begin(), cache.loaded.end(), 0);
}

// Starts afresh on the file as it is now.
void adopt(FileCache& cache, int fileNumber) {
    forget(cache);
    cache.state = platform::fileState(fileNumber);
    cache.change = platform::fileChangeCount(fileNumber);
    cache.checkedAt = platform::inputWaits();
}

// Makes the cache hold only what the file holds: a file opened, closed or written
// by other means since is dropped at once; after a wait for input, the file is
// asked whether it is still the same.
FileCache& currentCache(int fileNumber, std::uint64_t change) {
    FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
    if (cache.change != change) {
        adopt(cache, fileNumber);
    } else if (cache.checkedAt != platform::inputWaits()) {
        const platform::FileState now = platform::fileState(fileNumber);
        if (!(now == cache.state)) {
            adopt(cache, fileNumber);
        } else {
            cache.checkedAt = platform::inputWaits();
        }
    }
    cache.seenChanges = platform::lastFileChange();
    return cache;
}

// The disk's change count of an open file number; 0 for a number that is not open.
std::uint64_t changeOf(int fileNumber) {
    if (fileNumber < 1 || fileNumber > platform::FILE_NUMBERS) return 0;
    return platform::fileChangeCount(fileNumber);
}

// The block holding record k, read from the file when it is not yet; null when the
// file turned out shorter than it was at the check.
const std::uint8_t* blockOf(FileCache& cache, int fileNumber, long k) {
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    if (index >= cache.blocks.size()) {
        cache.blocks.resize(index + 1);
        cache.loaded.resize(index + 1, 0);
    }
    Block& block = cache.blocks[index];
    if (!cache.loaded[index]) {
        platform::stepBoundary();  // a read from the disk is a step of its own
        if (!block) block.reset(new std::uint8_t[static_cast<std::size_t>(BLOCK_BYTES)]);
        const std::int64_t start = static_cast<std::int64_t>(index) * BLOCK_BYTES;
        const auto wanted = static_cast<std::size_t>(std::min(BLOCK_BYTES, cache.state.length - start));
        if (platform::readFileBytes(fileNumber, start, block.get(), wanted) < wanted) return nullptr;
        // Beyond the end, as far as an own append may reach into the block: zeros, as the file reads.
        std::memset(block.get() + wanted, 0, static_cast<std::size_t>(BLOCK_BYTES) - wanted);
        cache.loaded[index] = 1;
    }
    return block.get();
}

std::array<std::uint8_t, RECORD_SIZE> direct{};  // a record read past the cache

// A record read from the file itself; zeros beyond its end.
const std::uint8_t* readUncached(int fileNumber, long k) {
    platform::stepBoundary();  // a read from the disk is a step of its own
    direct.fill(0);
    platform::readFileBytes(fileNumber, static_cast<std::int64_t>(k - 1) * RECORD_SIZE, direct.data(), direct.size());
    return direct.data();
}

// Record k from a current cache.
const std::uint8_t* cachedBytes(FileCache& cache, int fileNumber, long k) {
    // Each record read is one read for a planned failure, as it is without the cache.
    while (const int fault = platform::takeFault(platform::FaultSite::READ)) platform::raiseCondition(fault);
    const std::int64_t end = static_cast<std::int64_t>(k) * RECORD_SIZE;
    // A record beyond the length found at the check is read from the file itself.
    if (end > cache.state.length) return readUncached(fileNumber, k);
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    const std::size_t at = static_cast<std::size_t>((k - 1) % BLOCK_RECORDS) * RECORD_SIZE;
    if (index < cache.loaded.size() && cache.loaded[index]) return cache.blocks[index].get() + at;
    const std::uint8_t* block = blockOf(cache, fileNumber, k);
    if (block == nullptr) {
        forget(cache);
        return readUncached(fileNumber, k);
    }
    return block + at;
}

// True when neither a wait for input nor any change to any file has come since the
// cache was last made current: the path of every read in a pass.
bool stillCurrent(const FileCache& cache) {
    return cache.change != 0 && cache.checkedAt == platform::inputWaits() &&
           cache.seenChanges == platform::lastFileChange();
}

}  // namespace

const std::uint8_t* cachedRecordBytes(int fileNumber, long k) {
    // Every record read is a step of its own, cached or not: a pending Esc acts here.
    platform::smallStepBoundary();
    if (fileNumber >= 1 && fileNumber <= platform::FILE_NUMBERS && k >= 1) {
        FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
        if (stillCurrent(cache)) return cachedBytes(cache, fileNumber, k);
    }
    const std::uint64_t change = changeOf(fileNumber);
    if (change == 0 || k < 1) {
        platform::stepBoundary();
        platform::readFileRecord(fileNumber, k, direct.data());  // raises as a read does
        return direct.data();
    }
    return cachedBytes(currentCache(fileNumber, change), fileNumber, k);
}

void writeThroughCache(int fileNumber, long k, const std::uint8_t* bytes, platform::Durability durability) {
    const bool cacheable = changeOf(fileNumber) != 0 && k >= 1;
    // A write after a wait first learns whether someone else changed the file.
    if (cacheable) currentCache(fileNumber, changeOf(fileNumber));
    const std::uint64_t waitsBefore = platform::inputWaits();
    platform::writeFileRecord(fileNumber, k, bytes, durability);
    if (!cacheable) return;
    FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
    // An error message waited for a key meanwhile: anything may have happened to the file.
    if (platform::inputWaits() != waitsBefore) {
        adopt(cache, fileNumber);
        return;
    }
    cache.change = platform::fileChangeCount(fileNumber);
    cache.seenChanges = platform::lastFileChange();
    cache.state = platform::fileState(fileNumber);
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    if (index < cache.loaded.size() && cache.loaded[index])
        std::memcpy(cache.blocks[index].get() + ((k - 1) % BLOCK_RECORDS) * RECORD_SIZE, bytes, RECORD_SIZE);
}

void noteFileLength(int fileNumber, std::int64_t length) {
    if (fileNumber < 1 || fileNumber > platform::FILE_NUMBERS) return;
    FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
    if (cache.change != 0 && length != cache.state.length) cache.checkedAt = NOT_CHECKED;
}

void dropRecordCache() {
    for (FileCache& cache : caches) cache = FileCache{};
}

}  // namespace data
