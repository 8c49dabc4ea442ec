// The paged list browser: 18 vocables a window, paged and scrolled by key, then
// handed to the output dialog.
#pragma once

#include "listing/selection_list.h"

namespace listing {

// Shows list entries 1 to list.n, then calls outputSelection with the same list.
void browseSelection(const SelectionList& list);

}  // namespace listing
