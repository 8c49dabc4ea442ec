// The field editor and the entry form, driven through the forms of main menu items
// 1 and 2: the editing keys, insert and overwrite with their cursor shapes, what is
// reprinted, and the moves between the four fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/scripted_keys.h"
#include "platform/console.h"
#include "support/program_run.h"
#include "support/virtual_host.h"
#include "ui/field_editor.h"

namespace {

using editing_tests::padded;
using editing_tests::typeAll;
using testing_support::BACKSPACE;
using testing_support::DEL;
using testing_support::DOWN;
using testing_support::END;
using testing_support::ENTER;
using testing_support::F1;
using testing_support::HOME;
using testing_support::INS;
using testing_support::LEFT;
using testing_support::PGDN;
using testing_support::PGUP;
using testing_support::ProgramRun;
using testing_support::RIGHT;
using testing_support::UNTRAPPED_ESC;
using testing_support::UP;

// The field covers columns 30 to 59, so 59 is the last place the cursor can take.
constexpr int FIELD_COLUMN = 30;
constexpr int FIELD_WIDTH = 30;
const std::string THIRTY = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";

// Main menu item 1 with the duplicate warning declined: the editor waits in field 1.
void openInputForm(ProgramRun& program) {
    // These calls only queue keys. Nothing happens until run(), so a test can add its own keys
    // after them.
    program.skipIntro();
    program.host.type("1");
    program.host.type("N");
}

std::string fieldOnRow(const ProgramRun& program, int row) { return program.text(row, FIELD_COLUMN, FIELD_WIDTH); }

struct EditCase {
    const char* name;
    std::vector<std::string> keys;
    std::string text;  // what the first field shows afterwards
    // An absolute screen column: three characters typed from column 30 leave the cursor on 33,
    // while a full field holds it on 59.
    int column;        // where the cursor waits afterwards
};

// In "left then overwrite" the cursor goes from 33 back to 31, X replaces the b and the cursor
// ends on 32. Backspace from column 32 lands on 31 in both modes, but overwrite leaves a blank ("a
// c") and insert closes up ("ac"). In the case with F1 after INS, a mode that was kept would give
// "Xabc" instead of "Xbc". The literal after \x84 is split because the d that follows would be
// read as another hex digit.
const EditCase EDIT_CASES[] = {
    {"typing moves on", {"abc"}, "abc", 33},
    {"left then overwrite", {"abc", LEFT, LEFT, "X"}, "aXc", 32},
    {"right then overwrite", {"abc", HOME, RIGHT, RIGHT, "X"}, "abX", 33},
    {"home then overwrite", {"abc", HOME, "X"}, "Xbc", 31},
    {"backspace in overwrite blanks the character before", {"abc", LEFT, BACKSPACE}, "a c", 31},
    {"backspace at the end in overwrite", {"abc", BACKSPACE}, "ab", 32},
    {"backspace in insert closes the gap", {"abc", LEFT, INS, BACKSPACE}, "ac", 31},
    {"backspace at the first position changes nothing", {"ab", HOME, BACKSPACE}, "ab", 30},
    {"left at the first position changes nothing", {"ab", HOME, LEFT}, "ab", 30},
    {"del pulls the rest left", {"abcd", HOME, RIGHT, DEL}, "acd", 31},
    {"del on the last character", {"abc", LEFT, DEL}, "ab", 32},
    {"insert pushes the rest right", {"abc", HOME, INS, "XY"}, "XYabc", 32},
    {"end after the last character", {"abc", HOME, END}, "abc", 33},
    {"end on inner blanks", {"a  b c", HOME, END}, "a  b c", 36},
    {"end on an empty field", {END}, "", 30},
    {"end on a full field stays on the last position", {THIRTY, HOME, END}, THIRTY, 59},
    {"thirty characters fill the field", {THIRTY}, THIRTY, 59},
    {"a 31st character replaces the 30th", {THIRTY, "z"}, THIRTY.substr(0, 29) + "z", 59},
    {"right at the last position changes nothing", {THIRTY, RIGHT}, THIRTY, 59},
    {"insert into a full field pushes the last character out", {THIRTY, HOME, INS, "x"},
     "x" + THIRTY.substr(0, 29), 31},
    {"leading blanks stay", {"  ab"}, "  ab", 34},
    {"an untrapped Esc changes nothing", {"ab", UNTRAPPED_ESC, "c"}, "abc", 33},
    {"a function key changes nothing", {"ab", F1, "c"}, "abc", 33},
    {"tab and code 255 change nothing", {"a", "\t", "\xff", "b"}, "ab", 32},
    {"a new call after a key that ended it is in overwrite mode", {"abc", HOME, INS, F1, "X"}, "Xbc", 31},
    {"code-page-437 letters are typed as their bytes", {"M\x84" "dchen \xe1"}, "M\x84" "dchen \xe1", 39},
};

// Each case gets its own program, so no text or insert mode carries over. The script runs out
// while the editor waits for a key, and that stops the run with the cursor where the user would
// see it. The comparison takes in all 30 columns, so remains of old text to the right would fail
// too.
TEST(FieldEditor, KeysEditTheFieldAndPlaceTheCursor) {
    for (const EditCase& edit : EDIT_CASES) {
        ProgramRun program;
        openInputForm(program);
        typeAll(program, edit.keys);
        program.run();
        EXPECT_EQ(fieldOnRow(program, 10), padded(edit.text)) << edit.name;
        EXPECT_EQ(program.cursor().row, 10) << edit.name;
        EXPECT_EQ(program.cursor().column, edit.column) << edit.name;
        EXPECT_TRUE(program.cursor().visible) << edit.name;
        // The whole field must keep its entry colours, blanks included, not just the cells that
        // were typed on.
        EXPECT_TRUE(program.coloured(10, FIELD_COLUMN, FIELD_WIDTH, 0, 7)) << edit.name;
    }
}

// The two lines are the top and bottom scan lines of the cursor. Insert raises the top line and
// leaves the bottom one: 6 to 7 becomes 3 to 7 in colour, 11 to 12 becomes 6 to 12 in monochrome.
struct ShapeCase {
    const char* name;
    bool monochrome;
    std::vector<std::string> keys;
    int firstLine;
    int lastLine;
};

// INS is a toggle, so pressing it twice restores the first shape. F1 after INS ends the editor
// call, and the next call starts with the overwrite shape again.
const ShapeCase SHAPE_CASES[] = {
    {"overwrite on entry, colour", false, {}, 6, 7},
    {"insert, colour", false, {INS}, 3, 7},
    {"insert and back, colour", false, {INS, INS}, 6, 7},
    {"overwrite on entry, monochrome", true, {}, 11, 12},
    {"insert, monochrome", true, {INS}, 6, 12},
    {"insert and back, monochrome", true, {INS, INS}, 11, 12},
    {"a new call shows overwrite again", false, {INS, F1}, 6, 7},
};

TEST(FieldEditor, CursorShapeShowsTheMode) {
    for (const ShapeCase& shape : SHAPE_CASES) {
        ProgramRun program;
        // Set before run(), so that the program finds the same kind of screen from its start-up
        // on.
        program.host.setMonochrome(shape.monochrome);
        openInputForm(program);
        typeAll(program, shape.keys);
        program.run();
        EXPECT_EQ(program.cursor().firstLine, shape.firstLine) << shape.name;
        EXPECT_EQ(program.cursor().lastLine, shape.lastLine) << shape.name;
    }
}

struct ReprintCase {
    const char* name;
    std::vector<std::string> keys;
    // Column 31 holds the b of "abcdef", so this mark is lost when printing starts at or before
    // the second position.
    bool markBeforeKept;  // the mark over column 31
    // Column 45 lies beyond the text, which ends on 35, so this mark is lost only when the blanks
    // after the text are printed too.
    bool markAfterKept;   // the mark over column 45
};

// After "abcdef" is typed, marks are put on the screen over the field; a mark that
// is still there afterwards was not reprinted.
const ReprintCase REPRINT_CASES[] = {
    {"cursor keys reprint nothing", {HOME, RIGHT, RIGHT, LEFT, END}, true, true},
    {"overwrite reprints only its character", {HOME, "X"}, true, true},
    {"insert reprints the rest of the line", {HOME, INS, "X"}, false, false},
    {"del reprints from the cursor on", {HOME, RIGHT, RIGHT, DEL}, true, false},
    {"backspace reprints from the new position on", {HOME, RIGHT, RIGHT, RIGHT, BACKSPACE}, true, false},
};

// The del case shows how the marks tell the places apart: the cursor stands on column 32, so
// printing from there spares the mark on 31 and wipes the one on 45. Reprinting the whole field
// would wipe both.
TEST(FieldEditor, ReprintsOnlyWhatChanged) {
    for (const ReprintCase& reprint : REPRINT_CASES) {
        ProgramRun program;
        openInputForm(program);
        program.host.type("abcdef");
        // This moment comes a second after the f, when the editor has shown the text and waits.
        // The marks go straight into the screen model, so the text being edited does not contain
        // them.
        program.host.doAt([] {
            platform::ScreenModel& screen = platform::screen();
            // A copy, not a reference: locate and write move the cursor, and the old place is
            // needed to put it back afterwards.
            const platform::Cursor cursor = screen.cursor();
            screen.locate(10, 31);
            screen.write("#");
            screen.locate(10, 45);
            screen.write("#");
            screen.locate(cursor.row, cursor.column);
        });
        typeAll(program, reprint.keys);
        program.run();
        // Comparing two truth values makes a case fail both when a mark is wrongly wiped and when
        // it wrongly survives.
        EXPECT_EQ(program.text(10, 31, 1) == "#", reprint.markBeforeKept) << reprint.name;
        EXPECT_EQ(program.text(10, 45, 1) == "#", reprint.markAfterKept) << reprint.name;
    }
}

struct EscapeActed {};

// Calls the editor directly, without the form. The a comes at 1.0, the trapped Esc at 31.0 and the
// b would come at 32.0. The trap throws, so the exception leaves editField at the very moment the
// Esc acts.
TEST(FieldEditor, SleepsUntilTheNextKeyAndActsOnEscTheMomentItComes) {
    testing_support::VirtualHost host;
    platform::installHost(&host);
    platform::installEscapeTrap([] { throw EscapeActed{}; });
    host.type("a");
    host.pressEscape(30.0);
    host.type("b");
    std::string text;
    int key = 0;
    platform::locate(10, 0);
    // The editor takes its first and last column, both inclusive, here 30 and 59.
    EXPECT_THROW(ui::editField(text, FIELD_COLUMN, FIELD_COLUMN + FIELD_WIDTH - 1, key), EscapeActed);
    EXPECT_DOUBLE_EQ(host.now(), 31.0);
    // Each wait is counted by the host, so an editor that woke at intervals during the 30 idle
    // seconds would go far over this limit.
    EXPECT_LE(host.waits(), 3) << "the editor woke while no key came";
    // The b is still in the script, which proves that the Esc did not need another key to act.
    EXPECT_EQ(host.keysToCome(), 1u);
    EXPECT_EQ(platform::screen().rowText(10).substr(FIELD_COLUMN - 1, 1), "a");
}

// One-byte texts give the byte as an unsigned value, so "\xfe" is 254 and not -2. Extended keys
// give the negated scan code, which keeps HOME (-71) apart from the letter G (71). Scan code 133
// shows that the second byte must be read as unsigned too.
TEST(FieldEditor, KeyCodesOfKeyTexts) {
    EXPECT_EQ(ui::keyCode("a"), 97);
    EXPECT_EQ(ui::keyCode("\xfe"), 254);
    EXPECT_EQ(ui::keyCode(ENTER), ui::ENTER_KEY);
    EXPECT_EQ(ui::keyCode(BACKSPACE), ui::BACKSPACE_KEY);
    EXPECT_EQ(ui::keyCode(UNTRAPPED_ESC), ui::ESC_KEY);
    EXPECT_EQ(ui::keyCode(HOME), -71);
    EXPECT_EQ(ui::keyCode(DEL), -83);
    EXPECT_EQ(ui::keyCode(testing_support::extendedKey(133)), -133);  // F11
}

TEST(EntryForm, PaintsTheBoxAndLabelsAndShowsFieldsAsTheyAreEntered) {
    ProgramRun program;
    openInputForm(program);
    program.run();
    // Columns 2 to 4 lie left of the labels, so they show the bare box on each of its rows checked
    // here.
    for (int row = 7; row <= 19; ++row) {
        EXPECT_EQ(program.text(row, 2, 3), "   ") << row;
        EXPECT_TRUE(program.coloured(row, 2, 3, 15, 3)) << row;
    }
    EXPECT_EQ(program.text(8, 5, 10), "Language 1");
    EXPECT_TRUE(program.coloured(8, 5, 10, 7, 0));
    EXPECT_EQ(program.text(10, 5, 9), "Vocable 1");
    EXPECT_TRUE(program.coloured(10, 5, 9, 11, 5));
    EXPECT_EQ(program.text(12, 5, 9), "  Affix 1");
    EXPECT_TRUE(program.coloured(12, 5, 9, 11, 5));
    EXPECT_EQ(program.text(14, 5, 10), "Language 2");
    EXPECT_TRUE(program.coloured(14, 5, 10, 7, 0));
    EXPECT_EQ(program.text(16, 5, 9), "Vocable 2");
    EXPECT_TRUE(program.coloured(16, 5, 9, 10, 5));
    EXPECT_EQ(program.text(18, 5, 9), "  Affix 2");
    EXPECT_TRUE(program.coloured(18, 5, 9, 10, 5));
    // Only the first field has been entered: the others still show the box.
    EXPECT_TRUE(program.coloured(10, 30, 30, 0, 7));
    // Rows 12, 16 and 18 are the other three fields; a form that painted all its fields at the
    // start would fail here.
    for (int row : {12, 16, 18}) EXPECT_TRUE(program.coloured(row, 30, 30, 15, 3)) << row;
    EXPECT_EQ(program.cursor().row, 10);
    EXPECT_EQ(program.cursor().column, 30);
}

// Main menu item 2 on vocable 1, answering that it is to be changed.
void openModifyForm(ProgramRun& program) {
    // The record must be on disk before run(), since item 2 needs a vocable to change. Its four
    // texts differ, so a test can tell which field it sees.
    program.directory.writeFile("VOCABLE.DAT", testing_support::recordBytes(4, "Hund", "der", "dog", "the"));
    program.skipIntro();
    program.host.type("2");
    program.host.typeKey(ENTER);
    program.host.type("Y");
}

struct MoveCase {
    const char* name;
    std::vector<std::string> keys;
    // The fields stand on rows 10, 12, 16 and 18, so two moves down from the first lead to 16,
    // past the Language 2 label on 14.
    int row;  // the field row the cursor waits on; 0 when the form has ended
};

// PGUP goes from field 4 straight to field 1, where UP would reach only field 3. In the case with
// two RIGHT keys the cursor leaves "Hund" on column 32 and must arrive on column 30, not 32.
const MoveCase MOVE_CASES[] = {
    {"enter goes to the next field", {ENTER}, 12},
    {"enter twice", {ENTER, ENTER}, 16},
    {"down three times", {DOWN, DOWN, DOWN}, 18},
    {"up on field 1 stays", {UP}, 10},
    {"up from field 3", {ENTER, ENTER, UP}, 12},
    {"pgup from field 4", {ENTER, ENTER, ENTER, PGUP}, 10},
    {"a move from the middle of a field enters the next at its start", {RIGHT, RIGHT, DOWN}, 12},
    {"enter on field 4 ends the form", {ENTER, ENTER, ENTER, ENTER}, 0},
    {"down on field 4 ends the form", {DOWN, DOWN, DOWN, DOWN}, 0},
    {"pgdn on field 1 ends the form", {PGDN}, 0},
    {"pgdn on field 3 ends the form", {ENTER, ENTER, PGDN}, 0},
};

TEST(EntryForm, MovesBetweenFieldsAndEnds) {
    for (const MoveCase& move : MOVE_CASES) {
        ProgramRun program;
        openModifyForm(program);
        typeAll(program, move.keys);
        program.run();
        // The question on row 21 is the sign that the form has ended. A case that stays in the
        // form must therefore not show it, besides having its cursor in the right field.
        const std::string question = program.text(21, 2, 78);
        if (move.row == 0) {
            EXPECT_EQ(question, "                    INPUT CORRECT  (Yes/No)  ?                                ")
                << move.name;
        } else {
            EXPECT_EQ(program.cursor().row, move.row) << move.name;
            EXPECT_EQ(program.cursor().column, 30) << move.name;
            EXPECT_EQ(question.find("INPUT CORRECT"), std::string::npos) << move.name;
        }
    }
}

// The first checks run inside run(), a second after the form was opened and a second before ENTER.
// Field 2 must still be blank in box colours although the record holds "der". After ENTER the same
// holds for field 3 and "dog".
TEST(EntryForm, FieldTextAppearsWhenTheCursorFirstEntersIt) {
    ProgramRun program;
    openModifyForm(program);
    program.host.doAt([&] {
        EXPECT_EQ(fieldOnRow(program, 10), padded("Hund"));
        EXPECT_EQ(fieldOnRow(program, 12), padded(""));
        EXPECT_TRUE(program.coloured(12, 30, 30, 15, 3));
    });
    program.host.typeKey(ENTER);
    program.run();
    EXPECT_EQ(fieldOnRow(program, 12), padded("der"));
    EXPECT_TRUE(program.coloured(12, 30, 30, 0, 7));
    EXPECT_EQ(fieldOnRow(program, 16), padded(""));
    EXPECT_TRUE(program.coloured(16, 30, 30, 15, 3));
}

TEST(EntryForm, EditsMadeInEarlierFieldsSurviveMovingAround) {
    ProgramRun program;
    openModifyForm(program);
    // K turns "Hund" into "Kund", two moves down reach "dog", and c makes it "cog". Two moves up
    // and END put the cursor after "Kund", where e completes "Kunde". PGDN ends the form and Y
    // confirms it.
    typeAll(program, {"K", DOWN, DOWN, "c", UP, UP, END, "e", PGDN, "Y"});
    program.run();
    // Field 4 was never entered, yet its "the" must be saved unchanged. The stored status goes
    // from 4 to 1.
    EXPECT_EQ(program.directory.readFile("VOCABLE.DAT"),
              testing_support::recordBytes(1, "Kunde", "der", "cog", "the"));
}

}  // namespace
