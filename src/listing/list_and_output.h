// The range activity: a range of vocable numbers, looked at in the browser first or
// printed at once in three lines per vocable.
#pragma once

namespace listing {

// Main menu item 5.
void listAndOutput();

}  // namespace listing
