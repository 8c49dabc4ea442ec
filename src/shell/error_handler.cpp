// The error handler: every numbered condition shows its fixed message on the
// bottom rows of the current screen, waits for its key and continues by its
// recovery. An Esc pressed meanwhile waits until the recovery has begun.
#include <initializer_list>
#include <string>

#include "platform/conditions.h"
#include "platform/console.h"
#include "shell/shell.h"
#include "ui/screen_kit.h"

namespace shell {

namespace {

enum class Keys { ANY_ONE, DRIVE_CHOICE, WAIT_ANY };

struct ErrorRow {
    std::initializer_list<int> numbers;
    const char* message;  // null for the three-line write-protect message
    Keys keys;
    Recovery recovery;
};

const ErrorRow ERROR_TABLE[] = {
    {{24, 25}, "    Printer not ready ! **** Switch on printer - then, push any key ! ", Keys::ANY_ONE,
     Recovery::RETRY},
    {{6}, "The chosen number was too high for your computer ** Go on with <ENTER> ** ", Keys::ANY_ONE,
     Recovery::MAIN_MENU},
    {{7, 14}, "         OUT of MEMORY !          >>>>>> Task cancelled <<<<<<<  ", Keys::ANY_ONE,
     Recovery::RESTART},
    {{27}, " Printer without paper  *** PAPIER NEEDED ! ***  Hit any key when ready ***", Keys::ANY_ONE,
     Recovery::RETRY},
    {{61}, "   DISK FULL  !  >>>>>>>>  change diskette >>>>>>>    Any key to resume ", Keys::ANY_ONE,
     Recovery::RESTART},
    {{70}, nullptr, Keys::ANY_ONE, Recovery::RETRY},
    {{52, 53, 54, 55, 64}, "    File name not accepted !  **** Program cancelled **** Hit any key **** ",
     Keys::ANY_ONE, Recovery::RESTART},
    {{58, 75, 81}, "   PATH/FILE error  ****  Task cancelled  ****  Hit any key to continue !", Keys::ANY_ONE,
     Recovery::RESTART},
    {{71, 72, 68}, "   Drive/Disk not ready !  <A> to ABORT - <C> to CONTINUE   Your input: ",
     Keys::DRIVE_CHOICE, Recovery::RETRY},
    {{76}, "   PATH not found for this file ! - Program cancelled -  HIT ANY KEY ", Keys::ANY_ONE,
     Recovery::RESTART},
    {{9}, "  Number of vocables to big for sorting !  *** Hit any key to continue *** ", Keys::ANY_ONE,
     Recovery::RESTART},
};

const ErrorRow OTHER_ERROR = {{}, nullptr, Keys::WAIT_ANY, Recovery::RESTART};

const char* const WRITE_PROTECT_LINES[] = {
    "                     WRITE PROTECTED DISKETTE !                               ",
    "    Always put a writable disk with enough space in the active drive          ",
    "    in order not to loose data !      >>>>>     Hit any key ........         ",
};

const ErrorRow& rowFor(int number) {
    for (const ErrorRow& row : ERROR_TABLE)
        for (int listed : row.numbers)
            if (listed == number) return row;
    return OTHER_ERROR;
}

void showMessage(const ErrorRow& row, int number) {
    if (row.message != nullptr) {
        platform::writeText(row.message);
    } else if (row.keys == Keys::WAIT_ANY) {
        platform::writeText("   **** ERROR number");
        platform::writeInteger(number);
        platform::writeText("  **** Hit any key to continue **** ");
    } else {
        for (int line = 0; line < 3; ++line) ui::writeAt(21 + line, 2, WRITE_PROTECT_LINES[line]);
    }
}

// "C" continues with the failed step, "A" gives up; other keys only sound.
Recovery readDriveChoice() {
    for (;;) {
        const std::string key = ui::readKeyUpper();
        if (key == "C") return Recovery::RETRY;
        if (key == "A") return Recovery::RESTART;
        ui::soundUp();
    }
}

Recovery waitForKeys(const ErrorRow& row) {
    switch (row.keys) {
        case Keys::DRIVE_CHOICE: return readDriveChoice();
        case Keys::WAIT_ANY: ui::waitAnyKey(); break;
        case Keys::ANY_ONE: platform::waitKey(); break;
    }
    return row.recovery;
}

// Counts the condition, shows its message and waits for its keys: the recovery that
// its row and the keys give.
Recovery showCondition(int number) {
    const platform::EscapeHold hold;  // a pending Esc waits for the recovery
    ++errorCount;
    ui::clearInside(22);
    platform::locate(22, 4);
    ui::soundUp();
    const ErrorRow& row = rowFor(number);
    showMessage(row, number);
    return waitForKeys(row);
}

}  // namespace

void handleError(int number) {
    const Recovery recovery = showCondition(number);
    if (recovery == Recovery::MAIN_MENU) showMainMenuAfterReset();
    if (recovery == Recovery::RESTART) restartFromDefaultFile();
}

platform::AfterChange handleErrorAfterChange(int number) {
    // The change is done, so no row abandons the task: the step runs again, unless
    // the user gives it up at the drive question.
    const bool givenUp = showCondition(number) != Recovery::RETRY && rowFor(number).keys == Keys::DRIVE_CHOICE;
    return givenUp ? platform::AfterChange::GIVE_UP : platform::AfterChange::RETRY;
}

}  // namespace shell
