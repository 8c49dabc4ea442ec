// A list of vocable numbers in the order they are shown, made by the search, the
// range selection and the numbered listing, shown by the browser and printed or
// copied by the output dialog.
#pragma once

#include <cstdint>
#include <vector>

namespace listing {

// Largest list: one block of 65,536 bytes of 16-bit record numbers.
constexpr long SELECTION_MAX_ENTRIES = 32768;

// Record numbers indexed from 1 (entry 0 unused), with their count n.
struct SelectionList {
    std::vector<std::int16_t> entries;  // entries[1] .. entries[n] are in use
    int n = 0;                          // entries in use

    // The record number of entry i (1 <= i <= n).
    long at(int i) const { return entries[static_cast<std::size_t>(i)]; }
};

// A list with room for `capacity` entries, none in use; a capacity beyond
// SELECTION_MAX_ENTRIES raises "Subscript out of range".
SelectionList makeSelectionList(long capacity);
// Appends a record number as entry n + 1.
void appendEntry(SelectionList& list, long recordNumber);

}  // namespace listing
