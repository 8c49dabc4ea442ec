// Main menu item 1: typing new vocables into the entry form and appending each
// confirmed one to the active data file, with an optional warning about doubles.
#pragma once

namespace editing {

// The input dialog: one vocable after another until the user quits or cancels.
// The answer to the duplicate warning question lives for one call, so each entry
// from the main menu asks the question afresh.
void inputNewVocables();

}  // namespace editing
