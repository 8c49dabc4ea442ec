// Sorting the active data file in memory by language 1, language 2 or status level,
// showing the sorted order and, if wanted, writing the file back in that order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/vocable_record.h"

namespace utilities {

// What the sort orders by; QUIT sorts nothing.
enum SortMode { QUIT = 0, BY_VOCABLE1 = 1, BY_VOCABLE2 = 2, BY_STATUS = 3 };

// One entry of the sort table: a record number and its key of 30 characters.
struct SortEntry {
    std::int16_t recordNumber = 0;
    std::array<char, data::FIELD_WIDTH> key{};
};

// The table is one block of at most this many bytes, with this many spare entries
// beyond the records: a file of more than 2,028 vocables cannot be sorted.
constexpr std::size_t SORT_TABLE_MAX_BYTES = 65536;
constexpr long SORT_TABLE_SPARE = 20;

// Entries indexed from 1 (entry 0 unused).
using SortTable = std::vector<SortEntry>;

// A table with room for n + 20 entries; one that does not fit in its block raises
// "Subscript out of range", memory that cannot be had "Out of memory".
SortTable makeSortTable(long n);
// The key of a record by the mode: the padded field, or the status in number form
// padded with blanks; then a to z upper-cased.
std::array<char, data::FIELD_WIDTH> sortKey(const data::VocableRecord& vocable, int mode);
// Sorts entries 1 to n by the diminishing-gap exchange sort.
void sortEntries(SortTable& table, long n);

// The sort activity of the utilities menu.
void sortVocabulary();

}  // namespace utilities
