// The browser of a sorted vocabulary: 18 vocables a window in the sorted order,
// paged and scrolled by key until Space, Esc or Alt+D ends it.
#pragma once

#include "utilities/sort_vocabulary.h"

namespace utilities {

// Shows the records numbered by sort table entries 1 to n, in that order.
void browseSortedList(const SortTable& table, long n);

}  // namespace utilities
