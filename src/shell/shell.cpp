// Start-up and the shell's loop over its entry points. An abandoned activity
// unwinds to this loop, which continues at the entry point its recovery names.
#include "shell/shell.h"

#include <algorithm>
#include <string>

#include "data/data_file_selection.h"
#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "learning/learning_journal.h"
#include "platform/conditions.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/file_lock.h"
#include "shell/intro_farewell.h"
#include "shell/main_menu.h"
#include "ui/screen_kit.h"

namespace shell {

int errorCount = 0;

namespace {

// The data file that start-up and every restart open: VOCABLE.DAT unless the
// command line named another.
std::string runDataFileName = data::DEFAULT_DATA_FILE;

// True while the last open of that data file failed and nothing has opened it
// since: a second failure in a row leaves the run no way to go on.
bool defaultFileFailed = false;

// Start-up steps 1 and 2: the program-wide state takes its start values.
void setStartValues() {
    ui::setColourScheme(1);
    ui::soundOn = 1;
    errorCount = 0;
    data::resetDataFileState();
    platform::resetDisk();
    platform::releaseDataFileLock();
    platform::releaseLock(platform::LockHolder::TARGET);
    learning::resetJournal();
    defaultFileFailed = false;
}

// Takes this trainer's lock of the default data file: 0, or the condition of a failed
// look at it. When another trainer has that file open, the run ends.
int claimDefaultFile(platform::LockOutcome& lock) {
    lock = platform::tryLockFile(platform::LockHolder::DATA_FILE, runDataFileName);
    if (lock == platform::LockOutcome::IN_USE)
        endRun(1, "Data file " + platform::toUtf8(runDataFileName) +
                      " is open in another trainer !  **** Program cancelled ****");
    return lock == platform::LockOutcome::FAILED ? platform::lockFailure() : 0;
}

// A failed open or lock of the default data file goes to the error handler; when it
// fails again right after the recovery from that report, the run ends with the reason.
void reportDefaultFileFailure(int refusal, const char* what, const std::string& reason) {
    if (defaultFileFailed)
        endRun(1, what + platform::toUtf8(runDataFileName) + ": " +
                      (reason.empty() ? "error number " + std::to_string(refusal) : reason));
    defaultFileFailed = true;
    platform::raiseCondition(refusal);
}

// Opens the default data file as file 1 and locks it; the lock comes after the open,
// which creates a missing file.
platform::LockOutcome openDefaultDataFile() {
    platform::LockOutcome lock = platform::LockOutcome::ABSENT;
    for (;;) {
        platform::stepBoundary();
        const int refusal = platform::tryOpenFile(data::DATA_FILE, runDataFileName);
        const int lockRefusal = refusal == 0 ? claimDefaultFile(lock) : 0;
        if (refusal == 0 && lockRefusal == 0) break;
        if (refusal != 0) {
            reportDefaultFileFailure(refusal, "cannot open ", platform::openFailureReason());
        } else {
            platform::closeFile(data::DATA_FILE);
            reportDefaultFileFailure(lockRefusal, "cannot lock ", platform::lockFailureReason());
        }
    }
    defaultFileFailed = false;
    return lock;
}

// Before the intro: a second trainer is refused at once, and a failed look at the
// file is reported as the failure it is. A missing file is locked once it is made.
void claimBeforeIntro() {
    platform::LockOutcome lock = platform::LockOutcome::ABSENT;
    while (const int refusal = claimDefaultFile(lock))
        reportDefaultFileFailure(refusal, "cannot lock ", platform::lockFailureReason());
    defaultFileFailed = false;
}

// Start-up step 6: all files closed, the default data file opened as file 1.
void openDefaultFile() {
    platform::closeAllFiles();
    // The name comes back before the first step at which an Esc could act.
    data::dataFileName = runDataFileName;
    platform::clearScreen();
    const platform::LockOutcome lock = openDefaultDataFile();
    data::dataFileOpen = 1;
    data::tellIfUnlocked(lock);
}

// Tells which file is active after the chosen one could not be opened.
void tellFallback(const std::string& chosen) {
    platform::setColours(ui::white, ui::black);
    platform::clearScreen();
    platform::showCursor(false);
    const std::string lost = "The data file <" + chosen + "> cannot be opened.";
    ui::writeAt(11, std::max(1, 40 - static_cast<int>(lost.size()) / 2), lost);
    platform::endLine();
    platform::endLine();
    const std::string active = "Name of active DATA FILE <" + runDataFileName + "> ";
    ui::writeAt(0, 40 - static_cast<int>(active.size()) / 2, active);
    ui::writeAt(24, 1, "                              Continue with any key !                           ");
    ui::warningSound();
    ui::waitAnyKey();
}

// Start-up step 7, then the main menu.
void resetScreenAndShowMenu() {
    // A copy abandoned on its way holds its target no longer.
    platform::releaseLock(platform::LockHolder::TARGET);
    // The program always goes on with an open data file: an Esc at the farewell
    // screen comes back here after the files were closed, and an Esc at a failing
    // open of a chosen file leaves it unopened; the default file stands in then.
    if (!platform::isFileOpen(data::DATA_FILE)) {
        if (platform::tryOpenFile(data::DATA_FILE, data::dataFileName) != 0) {
            const std::string chosen = data::dataFileName;
            data::dataFileName = runDataFileName;
            const platform::LockOutcome lock = openDefaultDataFile();
            if (chosen != runDataFileName) tellFallback(chosen);
            data::tellIfUnlocked(lock);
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

// A typed character that cannot be entered is heard, never silently changed.
void refusedCharacter() {
    if (ui::soundOn == 1)
        ui::soundDown();
    else
        platform::bell();
}

// Carries endRun's status and message up to startUp.
struct RunEnded {
    RunEnd end;
};

enum class Entry { INTRO, DEFAULT_FILE, MENU_AFTER_RESET };

// Runs from an entry point until the quit sequence has ended.
void runFrom(Entry entry) {
    switch (entry) {
        case Entry::INTRO:
            claimBeforeIntro();
            introScreen();
            [[fallthrough]];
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
    platform::installAfterChangeHandler(handleErrorAfterChange);
    platform::installEscapeTrap(escapeHandler);
    platform::installRefusalSignal(refusedCharacter);
    Entry entry = Entry::INTRO;
    for (;;) {
        try {
            runFrom(entry);
            platform::releaseDataFileLock();
            platform::releaseLock(platform::LockHolder::TARGET);
            return RunEnd{0, "", learning::journalFailure()};
        } catch (const Abandon& abandon) {
            entry = abandon.to == Recovery::RESTART ? Entry::DEFAULT_FILE : Entry::MENU_AFTER_RESET;
        } catch (const RunEnded& ended) {
            platform::closeAllFiles();
            platform::releaseDataFileLock();
            platform::releaseLock(platform::LockHolder::TARGET);
            RunEnd end = ended.end;
            end.notice = learning::journalFailure();
            return end;
        }
    }
}

void endRun(int status, const std::string& message) { throw RunEnded{RunEnd{status, message, ""}}; }

void restartFromDefaultFile() { throw Abandon{Recovery::RESTART}; }

void showMainMenuAfterReset() { throw Abandon{Recovery::MAIN_MENU}; }

void escapeHandler() {
    if (data::dataFileOpen == 0) restartFromDefaultFile();
    showMainMenuAfterReset();
}

}  // namespace shell
