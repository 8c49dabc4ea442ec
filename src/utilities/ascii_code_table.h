// The code table of utilities item 4: the characters 32 to 255 with their codes,
// on the screen or on the printer.
#pragma once

namespace utilities {

// The start screen, then the table on the screen or the printer, or nothing.
void asciiCodeTable();

}  // namespace utilities
