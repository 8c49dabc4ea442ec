// The utilities menu: the file and display utilities, the sound and colour
// switches and the change of the active data file.
#pragma once

namespace shell {

// Draws the utilities menu and runs its items until item 8 leads back.
void utilitiesMenu();

}  // namespace shell
