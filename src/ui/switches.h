// The two switches of the utilities menu: sound effects on and off, and the colour
// scheme between its colour and black-and-white versions. Neither is stored.
#pragma once

namespace ui {

// Turns the sound effects off when they are on, and on (with a sample of them) when off.
void toggleSound();
// Changes the colour scheme to the other version and clears the screen.
void toggleColourMode();

}  // namespace ui
