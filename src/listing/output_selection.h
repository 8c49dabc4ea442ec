// The output dialog at the end of every listing: print the listed vocables or copy
// them into another data file.
#pragma once

#include "listing/selection_list.h"

namespace listing {

// Offers printing and copying of list entries 1 to list.n on rows 22 and 23 of
// whatever screen the caller left.
void outputSelection(const SelectionList& list);

}  // namespace listing
