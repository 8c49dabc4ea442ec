// The main menu: its screen, the choice and the activities it calls.
#pragma once

namespace shell {

// Draws the main menu, reads choices and runs activities until item 7 is chosen.
void showMainMenu();

}  // namespace shell
