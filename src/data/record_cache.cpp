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

// Records of one block (about 250 KB): a pass over a full file takes 16 reads, and a
// single record read from a block not yet read costs some tens of microseconds.
constexpr long BLOCK_RECORDS = 2048;
constexpr std::int64_t BLOCK_BYTES = BLOCK_RECORDS * RECORD_SIZE;
// Blocks held at most, of all files together: the least recently used one makes room
// for the next, so that a full file never sits in memory whole. The status levels of
// every block read stay known (two bytes a record), for the draws that look at
// nothing else. A buffered write into a block lends the block to the disk until the
// file's next sync, so the unsynced records are held once, here: a bulk change syncs
// once for about each of these many blocks.
constexpr std::size_t HELD_BLOCKS = 8;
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
    std::vector<std::uint64_t> lastUse;  // by block number, the use count when last read
    std::vector<std::int16_t> statuses;  // by record, for the blocks with statusKnown
    std::vector<char> statusKnown;
    std::vector<std::uint64_t> lentAt;  // by block number, the disk's lending round it was last lent in
};

std::array<FileCache, platform::FILE_NUMBERS + 1> caches;  // index 0 unused
std::uint64_t uses = 0;  // block uses of all files, for the least recently used

// True while the disk holds buffered writes in the block's memory.
bool lent(const FileCache& cache, int fileNumber, std::size_t index) {
    return index < cache.lentAt.size() && cache.lentAt[index] != 0 &&
           cache.lentAt[index] == platform::lendingRound(fileNumber);
}

// True while the disk holds buffered writes in any block of the file.
bool anyLent(const FileCache& cache, int fileNumber) {
    for (std::size_t i = 0; i < cache.lentAt.size(); ++i)
        if (lent(cache, fileNumber, i)) return true;
    return false;
}

// Has the disk copy what it holds in the blocks: their memory may be read over.
void takeBack(FileCache& cache, int fileNumber) {
    if (anyLent(cache, fileNumber)) platform::takeBackLentBytes(fileNumber);
}

// Forgets the blocks. Writes the disk holds in them are made durable first, so that
// their memory is free again without another copy of them (after a bulk change that
// was broken off, or an error message in one).
void forget(FileCache& cache, int fileNumber) {
    if (anyLent(cache, fileNumber)) platform::syncFile(fileNumber);
    cache.change = 0;
    cache.checkedAt = NOT_CHECKED;
    cache.seenChanges = 0;
    cache.state = platform::FileState{};
    std::fill(cache.loaded.begin(), cache.loaded.end(), 0);
    std::fill(cache.statusKnown.begin(), cache.statusKnown.end(), 0);
}

// Starts afresh on the file as it is now.
void adopt(FileCache& cache, int fileNumber) {
    forget(cache, fileNumber);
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

std::int16_t statusIn(const std::uint8_t* bytes) { return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8)); }

// A block in memory: the file number of its cache and its block number.
struct HeldBlock {
    int fileNumber = 0;
    std::size_t index = 0;
};

// The least recently used block held by any file, among those lent to the disk or
// those not: fileNumber 0 for none. Also counts the blocks held.
HeldBlock leastRecentlyUsed(bool lentOnes, std::size_t& held) {
    HeldBlock oldest;
    std::uint64_t oldestUse = 0;
    held = 0;
    for (int number = 1; number <= platform::FILE_NUMBERS; ++number) {
        const FileCache& cache = caches[static_cast<std::size_t>(number)];
        for (std::size_t i = 0; i < cache.blocks.size(); ++i) {
            if (!cache.blocks[i]) continue;
            ++held;
            if (lent(cache, number, i) != lentOnes) continue;
            if (oldest.fileNumber == 0 || cache.lastUse[i] < oldestUse) {
                oldest = HeldBlock{number, i};
                oldestUse = cache.lastUse[i];
            }
        }
    }
    return oldest;
}

// The memory for a block about to be read: new, or the least recently used block's
// once HELD_BLOCKS are held, preferring one not lent to the disk. When every block is
// lent, the writes of the file of the oldest are made durable first, which frees its
// blocks.
Block takeBlockMemory() {
    std::size_t held = 0;
    HeldBlock oldest = leastRecentlyUsed(false, held);
    if (held < HELD_BLOCKS) return Block(new std::uint8_t[static_cast<std::size_t>(BLOCK_BYTES)]);
    if (oldest.fileNumber == 0) {
        oldest = leastRecentlyUsed(true, held);
        platform::syncFile(oldest.fileNumber);
    }
    FileCache& owner = caches[static_cast<std::size_t>(oldest.fileNumber)];
    owner.loaded[oldest.index] = 0;
    return std::move(owner.blocks[oldest.index]);
}

// Notes the status levels of a block just read.
void learnStatuses(FileCache& cache, std::size_t index, const std::uint8_t* block) {
    const std::size_t first = index * static_cast<std::size_t>(BLOCK_RECORDS);
    if (cache.statuses.size() < first + BLOCK_RECORDS) cache.statuses.resize(first + BLOCK_RECORDS);
    for (long i = 0; i < BLOCK_RECORDS; ++i) cache.statuses[first + static_cast<std::size_t>(i)] = statusIn(block + i * RECORD_SIZE);
    cache.statusKnown[index] = 1;
}

// The block holding record k, read from the file when it is not yet; null when the
// file turned out shorter than it was at the check.
const std::uint8_t* blockOf(FileCache& cache, int fileNumber, long k) {
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    if (index >= cache.blocks.size()) {
        cache.blocks.resize(index + 1);
        cache.loaded.resize(index + 1, 0);
        cache.lastUse.resize(index + 1, 0);
        cache.statusKnown.resize(index + 1, 0);
        cache.lentAt.resize(index + 1, 0);
    }
    cache.lastUse[index] = ++uses;
    if (!cache.loaded[index]) {
        platform::stepBoundary();  // a read from the disk is a step of its own
        if (lent(cache, fileNumber, index)) takeBack(cache, fileNumber);
        Block block = cache.blocks[index] ? std::move(cache.blocks[index]) : takeBlockMemory();
        const std::int64_t start = static_cast<std::int64_t>(index) * BLOCK_BYTES;
        // A block from the end on, which a buffered append takes, reads as far as the file goes.
        const auto wanted = static_cast<std::size_t>(std::clamp(cache.state.length - start, std::int64_t{0}, BLOCK_BYTES));
        const std::size_t got = platform::readFileBytes(fileNumber, start, block.get(), wanted);
        cache.blocks[index] = std::move(block);
        if (got < wanted) return nullptr;
        // Beyond the end, as far as an own append may reach into the block: zeros, as the file reads.
        std::memset(cache.blocks[index].get() + wanted, 0, static_cast<std::size_t>(BLOCK_BYTES) - wanted);
        cache.loaded[index] = 1;
        learnStatuses(cache, index, cache.blocks[index].get());
    }
    return cache.blocks[index].get();
}

std::array<std::uint8_t, RECORD_SIZE> direct{};  // a record read past the cache

// A record read from the file itself; zeros beyond its end.
const std::uint8_t* readUncached(int fileNumber, long k) {
    platform::stepBoundary();  // a read from the disk is a step of its own
    direct.fill(0);
    platform::readFileBytes(fileNumber, static_cast<std::int64_t>(k - 1) * RECORD_SIZE, direct.data(), direct.size());
    return direct.data();
}

// Each record read is one read for a planned failure, as it is without the cache.
void passReadSeam() {
    while (const int fault = platform::takeFault(platform::FaultSite::READ)) platform::raiseCondition(fault);
}

// Record k from a current cache, read already as far as the seam goes.
const std::uint8_t* bytesOf(FileCache& cache, int fileNumber, long k) {
    const std::int64_t end = static_cast<std::int64_t>(k) * RECORD_SIZE;
    // A record beyond the length found at the check is read from the file itself.
    if (end > cache.state.length) return readUncached(fileNumber, k);
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    const std::size_t at = static_cast<std::size_t>((k - 1) % BLOCK_RECORDS) * RECORD_SIZE;
    if (index < cache.loaded.size() && cache.loaded[index]) {
        cache.lastUse[index] = ++uses;
        return cache.blocks[index].get() + at;
    }
    const std::uint8_t* block = blockOf(cache, fileNumber, k);
    if (block == nullptr) {
        forget(cache, fileNumber);
        return readUncached(fileNumber, k);
    }
    return block + at;
}

// Record k from a current cache.
const std::uint8_t* cachedBytes(FileCache& cache, int fileNumber, long k) {
    passReadSeam();
    return bytesOf(cache, fileNumber, k);
}

// The status level of record k from a current cache.
std::int16_t cachedStatus(FileCache& cache, int fileNumber, long k) {
    passReadSeam();
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    const bool inFile = static_cast<std::int64_t>(k) * RECORD_SIZE <= cache.state.length;
    if (inFile && index < cache.statusKnown.size() && cache.statusKnown[index])
        return cache.statuses[static_cast<std::size_t>(k - 1)];
    return statusIn(bytesOf(cache, fileNumber, k));
}

// True when neither a wait for input nor any change to any file has come since the
// cache was last made current: the path of every read in a pass.
bool stillCurrent(const FileCache& cache) {
    return cache.change != 0 && cache.checkedAt == platform::inputWaits() &&
           cache.seenChanges == platform::lastFileChange();
}

}  // namespace

namespace {

// The cache of a file number made current for a read of record k; null where the
// read goes past it (a number that is not open, a record number below 1).
FileCache* cacheForRead(int fileNumber, long k) {
    if (fileNumber >= 1 && fileNumber <= platform::FILE_NUMBERS && k >= 1) {
        FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
        if (stillCurrent(cache)) return &cache;
    }
    const std::uint64_t change = changeOf(fileNumber);
    if (change == 0 || k < 1) return nullptr;
    return &currentCache(fileNumber, change);
}

// A record read past the cache: a step of its own, raising as a read does.
const std::uint8_t* readPastCache(int fileNumber, long k) {
    platform::stepBoundary();
    platform::readFileRecord(fileNumber, k, direct.data());
    return direct.data();
}

}  // namespace

// Every record read is a step of its own, cached or not: a pending Esc acts there.
const std::uint8_t* cachedRecordBytes(int fileNumber, long k) {
    platform::smallStepBoundary();
    if (FileCache* cache = cacheForRead(fileNumber, k)) return cachedBytes(*cache, fileNumber, k);
    return readPastCache(fileNumber, k);
}

std::int16_t cachedRecordStatus(int fileNumber, long k) {
    platform::smallStepBoundary();
    if (FileCache* cache = cacheForRead(fileNumber, k)) return cachedStatus(*cache, fileNumber, k);
    return statusIn(readPastCache(fileNumber, k));
}

const std::uint8_t* lookedAtRecordBytes(int fileNumber, long k) {
    if (FileCache* cache = cacheForRead(fileNumber, k)) return bytesOf(*cache, fileNumber, k);
    return direct.data();
}

void writeThroughCache(int fileNumber, long k, const std::uint8_t* bytes, platform::Durability durability) {
    const std::uint64_t change = changeOf(fileNumber);
    if (change == 0 || k < 1) {
        platform::writeFileRecord(fileNumber, k, bytes, durability);
        return;
    }
    FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
    // A write after a wait first learns whether someone else changed the file.
    if (!stillCurrent(cache)) currentCache(fileNumber, change);
    const auto index = static_cast<std::size_t>((k - 1) / BLOCK_RECORDS);
    // A buffered write is held in its block, which an append (a copy) reads first.
    if (durability == platform::Durability::BUFFERED && (index >= cache.loaded.size() || !cache.loaded[index]) &&
        blockOf(cache, fileNumber, k) == nullptr)
        forget(cache, fileNumber);
    const bool inBlock = index < cache.loaded.size() && cache.loaded[index];
    std::uint8_t* place = inBlock ? cache.blocks[index].get() + ((k - 1) % BLOCK_RECORDS) * RECORD_SIZE : nullptr;
    const std::uint64_t waitsBefore = platform::inputWaits();
    if (inBlock && durability == platform::Durability::BUFFERED) {
        platform::lendFileRecord(fileNumber, k, bytes, place);
        cache.lentAt[index] = platform::lendingRound(fileNumber);
    } else {
        platform::writeFileRecord(fileNumber, k, bytes, durability);
        if (inBlock) std::memcpy(place, bytes, RECORD_SIZE);
    }
    // An error message waited for a key meanwhile: anything may have happened to the file.
    if (platform::inputWaits() != waitsBefore) {
        adopt(cache, fileNumber);
        return;
    }
    cache.change = platform::fileChangeCount(fileNumber);
    cache.seenChanges = platform::lastFileChange();
    // A buffered write reaches the file with the ones gathered with it: the check
    // after the next wait finds the file changed since and starts afresh.
    if (durability == platform::Durability::SYNCED) cache.state = platform::fileState(fileNumber);
    if (index < cache.statusKnown.size() && cache.statusKnown[index])
        cache.statuses[static_cast<std::size_t>(k - 1)] = statusIn(bytes);
}

void noteFileLength(int fileNumber, std::int64_t length) {
    if (fileNumber < 1 || fileNumber > platform::FILE_NUMBERS) return;
    FileCache& cache = caches[static_cast<std::size_t>(fileNumber)];
    if (cache.change != 0 && length != cache.state.length) cache.checkedAt = NOT_CHECKED;
}

void dropRecordCache() {
    for (int number = 1; number <= platform::FILE_NUMBERS; ++number)
        takeBack(caches[static_cast<std::size_t>(number)], number);
    for (FileCache& cache : caches) cache = FileCache{};
}

}  // namespace data
