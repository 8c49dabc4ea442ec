// Choosing the active data file: the correction of typed file names, the dialog
// that switches to another (possibly new) data file, and the listing of the file
// names in a directory.
#pragma once

#include <string>

#include "platform/file_lock.h"

namespace data {

// The letters that may stand before a colon at the start of a file name.
constexpr const char* DRIVE_LETTERS = "ABCDEFGH";

// Turns a typed name (upper-cased and trimmed by the caller) into an acceptable
// file name without extension; the result may be empty.
void correctFileName(std::string& name, const std::string& driveLetters);
// True when a corrected name counts as empty: nothing, or ending in ":", "\" or "/".
bool isRefusedFileName(const std::string& corrected);
// The dialog that makes another file the active data file.
void chooseDataFile();
// After a data file was opened as file 1: tells the user, once a run, that its file
// system keeps no locks, so that another trainer would not be kept from it.
void tellIfUnlocked(platform::LockOutcome outcome);
// Offers to list the file names of a directory, from the current cursor row on.
void listDataFileNames();

}  // namespace data
