// The numbered listing: a range of vocables on the screen with all their fields,
// seven a page, then offered to the output dialog.
#pragma once

namespace listing {

// Asks for the limits, lists the range page by page and offers its output.
void listVocabulary();

}  // namespace listing
