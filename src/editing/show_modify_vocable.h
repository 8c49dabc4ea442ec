// Main menu item 2: choosing a vocable by its number, showing it and changing it
// in place through the entry form.
#pragma once

namespace editing {

// The show and modify dialog: one vocable per pass until the user quits.
void showModifyVocable();

}  // namespace editing
