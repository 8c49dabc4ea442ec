// The dialog that sets every status level of a range to 1, or changes one level
// into another throughout the range, in the data file.
#pragma once

namespace learning {

// The dialog over the vocable numbers first to last (1 <= first <= last <= record count).
void changeStatusLevels(long first, long last);

}  // namespace learning
