// Start-up and the shell's loop over its entry points. An abandoned activity
// unwinds to this loop, which continues at the entry point its recovery names.
#include "shell/shell.h"

#include "data/vocable_record.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "shell/intro_farewell.h"
#include "shell/main_menu.h"
#include "ui/screen_kit.h"

namespace shell {

int errorCount = 0;

namespace {

// The data file that start-up and every restart open: VOCABLE.DAT unless the
// command line named another.
std::string runDataFileName = data::DEFAULT_DATA_FILE;

// Start-up steps 1 and 2: the program-wide state takes its start values.
void setStartValues() {
    ui::setColourScheme(1);
    ui::soundOn = 1;
    errorCount = 0;
    data::resetDataFileState();
    platform::resetDisk();
}

// Start-up step 6: all files closed, the default data file opened as file 1.
void openDefaultFile() {
    platform::closeAllFiles();
    // The name comes back before the first step at which an Esc could act.
    data::dataFileName = runDataFileName;
    platform::clearScreen();
    data::openDataFile();
    data::dataFileOpen = 1;
}

// Start-up step 7, then the main menu.
void resetScreenAndShowMenu() {
    // The program always goes on with an open data file: an Esc at the farewell
    // screen comes back here after the files were closed, and an Esc at a failing
    // open of a chosen file leaves it unopened; the default file stands in then.
    if (!platform::isFileOpen(data::DATA_FILE)) {
        if (platform::tryOpenFile(data::DATA_FILE, data::dataFileName) != 0) {
            data::dataFileName = runDataFileName;
            data::openDataFile();
        }
        data::dataFileOpen = 1;
    }
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    showMainMenu();
}

// The quit sequence after item 7.
void quit() {
    platform::closeAllFiles();
    exitScreen();
    ui::soundUp();
    platform::clearScreen();
    platform::setColours(ui::white, ui::blue);
    platform::clearScreen();
    platform::flushScreen();
}

// Carries endRun's status and message up to startUp.
struct RunEnded {
    RunEnd end;
};

enum class Entry { INTRO, DEFAULT_FILE, MENU_AFTER_RESET };

// Runs from an entry point until the quit sequence has ended.
void runFrom(Entry entry) {
    switch (entry) {
        case Entry::INTRO: introScreen(); [[fallthrough]];
        case Entry::DEFAULT_FILE: openDefaultFile(); [[fallthrough]];
        case Entry::MENU_AFTER_RESET: resetScreenAndShowMenu();
    }
    quit();
}

}  // namespace

RunEnd startUp() { return startUp(data::DEFAULT_DATA_FILE); }

RunEnd startUp(const std::string& runDataFile) {
    runDataFileName = runDataFile;
    setStartValues();
    platform::installConditionHandler(handleError);
    platform::installEscapeTrap(escapeHandler);
    Entry entry = Entry::INTRO;
    for (;;) {
        try {
            runFrom(entry);
            return RunEnd{};
        } catch (const Abandon& abandon) {
            entry = abandon.to == Recovery::RESTART ? Entry::DEFAULT_FILE : Entry::MENU_AFTER_RESET;
        } catch (const RunEnded& ended) {
            platform::closeAllFiles();
            return ended.end;
        }
    }
}

void endRun(int status, const std::string& message) { throw RunEnded{RunEnd{status, message}}; }

void restartFromDefaultFile() { throw Abandon{Recovery::RESTART}; }

void showMainMenuAfterReset() { throw Abandon{Recovery::MAIN_MENU}; }

void escapeHandler() {
    if (data::dataFileOpen == 0) restartFromDefaultFile();
    showMainMenuAfterReset();
}

}  // namespace shell
