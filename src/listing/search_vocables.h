// The search: every vocable whose text in the chosen language begins with or
// contains a typed text (a letter in either case, accented ones too), listed in
// file order in the browser and offered to the output dialog.
#pragma once

#include <string>

#include "listing/selection_list.h"

namespace listing {

// Where the search text must stand in the compared field.
enum class MatchMode { AT_BEGINNING, WITHIN, ALL };

// Main menu item 4: searches as often as the user wants, then returns.
void searchVocables();

// Appends to `hits`, in file order, the number of every record of the data file
// whose vocable in `language` (1 or 2) matches the search text, case aside.
void collectHits(int language, const std::string& searchText, MatchMode mode, SelectionList& hits);

}  // namespace listing
