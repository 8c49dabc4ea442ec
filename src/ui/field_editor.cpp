// The field editor and the vocable entry form. The editor keeps a work buffer as
// wide as the field, reprints only what a key changed, and ends on the keys that
// leave the field; the form calls it for one field after the other.
#include "ui/field_editor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/console.h"
#include "ui/screen_kit.h"

namespace ui {

namespace {

constexpr int MONOCHROME_BOTTOM_LINE = 12;
constexpr int COLOUR_BOTTOM_LINE = 7;

// One call's editing state.
struct Editor {
    std::string buffer;  // exactly as wide as the field, padded with blanks
    int firstColumn;
    int width;
    int position;        // 1-based index of the character under the cursor
    bool insertMode;
    int bottomLine;      // last scan line of the cursor cell
    bool filled = false; // the field's last place was just typed into: a paste stops there
};

int columnOf(const Editor& editor) { return editor.firstColumn + editor.position - 1; }

// Waits for a key without taking a trapped Esc into it, so that an Esc acts at once.
int waitKeyCode() { return keyCode(pollForKey()); }

void printFrom(const Editor& editor, int position) {
    platform::locate(0, editor.firstColumn + position - 1);
    platform::writeText(std::string_view(editor.buffer).substr(static_cast<std::size_t>(position - 1)));
}

// The characters after the position move one place left; a blank enters at the end.
void closeGapAt(Editor& editor, int position) {
    editor.buffer.erase(static_cast<std::size_t>(position - 1), 1);
    editor.buffer.push_back(' ');
}

void backspace(Editor& editor) {
    --editor.position;
    platform::locate(0, columnOf(editor));
    platform::showCursor(false);
    if (editor.position < 1) return;
    if (editor.insertMode)
        closeGapAt(editor, editor.position);
    else
        editor.buffer[static_cast<std::size_t>(editor.position - 1)] = ' ';
    printFrom(editor, editor.position);
}

void typeCharacter(Editor& editor, char ch) {
    platform::showCursor(false);
    const auto at = static_cast<std::size_t>(editor.position - 1);
    if (editor.insertMode) {
        editor.buffer.insert(at, 1, ch);
        editor.buffer.pop_back();
        printFrom(editor, editor.position);
    } else {
        editor.buffer[at] = ch;
        platform::writeText(std::string_view(&ch, 1));
    }
    ++editor.position;
}

void deleteCharacter(Editor& editor) {
    closeGapAt(editor, editor.position);
    platform::showCursor(false);
    printFrom(editor, editor.position);
}

// Just after the last character that is not a blank, but inside the field.
int endPosition(const Editor& editor) {
    const std::size_t last = editor.buffer.find_last_not_of(' ');
    if (last == std::string::npos) return 1;
    return std::min(static_cast<int>(last) + 2, editor.width);
}

void setModeShape(const Editor& editor) {
    const int bottom = editor.bottomLine;
    if (editor.insertMode)
        platform::setCursorShape(bottom / 2, bottom);
    else
        platform::setCursorShape(bottom - 1, bottom);
}

// Acts on one key; false when the key ends the editing.
bool actOnKey(Editor& editor, int key) {
    if (key >= FIRST_PRINTABLE && key <= LAST_PRINTABLE) {
        typeCharacter(editor, static_cast<char>(key));
        return true;
    }
    switch (key) {
        case BACKSPACE_KEY: backspace(editor); return true;
        case LEFT_KEY: --editor.position; return true;
        case RIGHT_KEY: ++editor.position; return true;
        case HOME_KEY: editor.position = 1; return true;
        case END_KEY: editor.position = endPosition(editor); return true;
        case INS_KEY:
            editor.insertMode = !editor.insertMode;
            setModeShape(editor);
            return true;
        case DEL_KEY: deleteCharacter(editor); return true;
        default: return false;  // Enter, Esc and every other key
    }
}

// A pasted character after the field is full is cut off, where a typed one takes
// the last place.
bool pastedPastTheEnd(const Editor& editor, int key) {
    return editor.filled && key >= FIRST_PRINTABLE && key <= LAST_PRINTABLE && platform::lastKeyPasted();
}

Editor startEditor(const std::string& text, int firstColumn, int lastColumn) {
    Editor editor{std::string(), firstColumn, lastColumn - firstColumn + 1, 1, false, COLOUR_BOTTOM_LINE};
    if (platform::monochromeAdapter()) editor.bottomLine = MONOCHROME_BOTTOM_LINE;
    editor.buffer = text.substr(0, static_cast<std::size_t>(editor.width));
    editor.buffer.resize(static_cast<std::size_t>(editor.width), ' ');
    editor.position = platform::cursorColumn() - firstColumn + 1;
    editor.filled = editor.position > editor.width;
    if (editor.position < 1) editor.position = 1;
    if (editor.position > editor.width) editor.position = editor.width;
    return editor;
}

// The entry box: labels and where the four fields lie.
struct Label {
    int row;
    const char* text;
};
constexpr int BOX_TOP = 7;
constexpr int BOX_BOTTOM = 19;
constexpr int LABEL_COLUMN = 5;
constexpr int FIELD_FIRST_COLUMN = 30;
constexpr int FIELD_LAST_COLUMN = 59;
constexpr int FIELD_COUNT = 4;
constexpr std::array<int, FIELD_COUNT> FIELD_ROWS = {10, 12, 16, 18};

void paintBox() {
    platform::setColours(brightWhite, cyan);
    for (int row = BOX_TOP; row <= BOX_BOTTOM; ++row) writeAt(row, 2, std::string(78, ' '));
    platform::setColours(white, black);
    writeAt(8, LABEL_COLUMN, "Language 1");
    writeAt(14, LABEL_COLUMN, "Language 2");
    platform::setColours(bright + cyan, magenta);
    writeAt(10, LABEL_COLUMN, "Vocable 1");
    writeAt(12, LABEL_COLUMN, "  Affix 1");
    platform::setColours(bright + green, magenta);
    writeAt(16, LABEL_COLUMN, "Vocable 2");
    writeAt(18, LABEL_COLUMN, "  Affix 2");
}

bool leavesField(int key) {
    return key == ENTER_KEY || key == PGDN_KEY || key == PGUP_KEY || key == UP_KEY || key == DOWN_KEY;
}

// Edits one field until a key leaves it; the editor is called anew after every
// other key that ended it, carrying on at the cursor's column.
int editUntilLeft(std::string& text, int row) {
    int key = 0;
    do {
        std::string work = text;
        platform::locate(row, 0);
        editField(work, FIELD_FIRST_COLUMN, FIELD_LAST_COLUMN, key);
        text = work;
    } while (!leavesField(key));
    return key;
}

}  // namespace

int keyCode(const std::string& keyText) {
    if (keyText.size() == 2 && keyText[0] == '\0') return -static_cast<unsigned char>(keyText[1]);
    if (keyText.size() == 1) return static_cast<unsigned char>(keyText[0]);
    return 0;
}

void editField(std::string& text, int firstColumn, int lastColumn, int& key) {
    const platform::TextInput typing;  // a paste types into the field
    Editor editor = startEditor(text, firstColumn, lastColumn);
    // Every call starts in overwrite mode, so the cursor shows that shape from the start.
    setModeShape(editor);
    printFrom(editor, 1);
    for (;;) {
        platform::locate(0, columnOf(editor));
        platform::showCursor(true);
        key = waitKeyCode();
        if (pastedPastTheEnd(editor, key)) continue;
        editor.filled = false;
        if (!actOnKey(editor, key)) break;
        if (editor.position < 1 || editor.position > editor.width) break;
    }
    const std::size_t last = editor.buffer.find_last_not_of(' ');
    text = last == std::string::npos ? std::string() : editor.buffer.substr(0, last + 1);
}

void entryForm(std::string& vocable1, std::string& affix1, std::string& vocable2, std::string& affix2) {
    const std::array<std::string*, FIELD_COUNT> fields = {&vocable1, &affix1, &vocable2, &affix2};
    paintBox();
    platform::setColours(black, white);
    int field = 1;
    for (;;) {
        const int key = editUntilLeft(*fields[field - 1], FIELD_ROWS[field - 1]);
        if (key == PGDN_KEY) return;
        platform::locate(0, FIELD_FIRST_COLUMN);
        if (key == PGUP_KEY)
            field = 1;
        else if (key == UP_KEY)
            field = std::max(1, field - 1);
        else
            ++field;  // Enter and Down arrow
        if (field > FIELD_COUNT) return;
    }
}

}  // namespace ui
