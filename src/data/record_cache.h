// The read cache of the record files: blocks of records read from an open file once
// and kept while the file stays as it was. It is checked against the file (which file,
// its length, its modification time) at the first record read after each wait for
// input, so that every operation of the user's sees what the file holds; the
// program's own writes keep it current, and opening or closing a file drops it.
#pragma once

#include <cstdint>

#include "platform/disk.h"

namespace data {

// The 122 bytes of record k (from 1) of an open file: from the cache, or read from
// the file into it. Bytes beyond the end of the file read as zeros. The bytes stay
// valid until the next call on the cache.
const std::uint8_t* cachedRecordBytes(int fileNumber, long k);
// The status level of record k, read as a record read is (the same checks and the
// same planned failures) but decoded no further.
std::int16_t cachedRecordStatus(int fileNumber, long k);
// The 122 bytes of the record whose status was the last looked at, without counting
// another read: call before anything else is asked of the cache.
const std::uint8_t* lookedAtRecordBytes(int fileNumber, long k);
// Writes record k through to the file as the disk services do, and keeps the cache
// current with it. A buffered write into a block in the cache is held by the disk
// in that block until the file's next sync: the record is held once.
void writeThroughCache(int fileNumber, long k, const std::uint8_t* bytes, platform::Durability durability);
// The file was found this long by someone asking its length: a change of length
// makes the next read check the file again.
void noteFileLength(int fileNumber, std::int64_t length);
// Forgets every cached record (a fresh run).
void dropRecordCache();

}  // namespace data
