// The field editor, which edits one line of text in place on the screen, and the
// four-field vocable entry form built on it; and the key codes both act on.
#pragma once

#include <string>

namespace ui {

// Key codes: an ordinary key is its character code, an extended key the negative
// of its scan code.
constexpr int BACKSPACE_KEY = 8;
constexpr int ENTER_KEY = 13;
constexpr int ESC_KEY = 27;
constexpr int FIRST_PRINTABLE = 32;   // lowest code a field takes as a character
constexpr int LAST_PRINTABLE = 254;   // highest code a field takes as a character
constexpr int HOME_KEY = -71;
constexpr int UP_KEY = -72;
constexpr int PGUP_KEY = -73;
constexpr int LEFT_KEY = -75;
constexpr int RIGHT_KEY = -77;
constexpr int END_KEY = -79;
constexpr int DOWN_KEY = -80;
constexpr int PGDN_KEY = -81;
constexpr int INS_KEY = -82;
constexpr int DEL_KEY = -83;

// The key code of a key text: one byte, or code 0 and a scan code.
int keyCode(const std::string& keyText);

// Edits text in the field from firstColumn to lastColumn of the cursor's row, in
// the current colours, starting at the cursor's column. On return text holds the
// edited line without trailing blanks and key the code of the key that ended it.
void editField(std::string& text, int firstColumn, int lastColumn, int& key);

// Paints the entry box and edits the four texts until the user leaves it by PgDn,
// or by Enter or Down arrow on the fourth field.
void entryForm(std::string& vocable1, std::string& affix1, std::string& vocable2, std::string& affix2);

}  // namespace ui
