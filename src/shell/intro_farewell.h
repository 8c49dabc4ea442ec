// The animated intro screen before the data file is opened, and the farewell screen.
#pragma once

namespace shell {

// Five passes of the animated title, then the blinking prompt until a key.
void introScreen();
// The farewell screen, with the saved-file line when no error happened.
void exitScreen();

}  // namespace shell
