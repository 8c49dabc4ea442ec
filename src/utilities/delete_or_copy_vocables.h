// Deleting single vocables from the active data file or copying them to the end of
// another data file, one vocable at a time chosen by number.
#pragma once

namespace utilities {

// The dialog: names the target file, then copies or deletes vocables by number.
void deleteOrCopyVocables();
// Removes record k (1 to the record count) from file 1: the file's last record takes
// its place and the file is one record shorter; file 1 is open again afterwards.
void deleteRecord(long k);

}  // namespace utilities
