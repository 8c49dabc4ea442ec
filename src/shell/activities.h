// The activities of main menu items 1 to 6.
#pragma once

namespace shell {

// Runs the activity of a main menu item 1 to 6.
void runActivity(int item);

}  // namespace shell
