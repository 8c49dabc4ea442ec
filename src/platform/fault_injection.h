// A seam for failures that cannot be made for real on this machine: the next call
// of an operation kind fails with a given condition number, as often as asked, or
// the Nth file operation from now fails or kills the process. Every file operation
// passes the seam, which counts it and keeps a log of it for the tests.
#pragma once

#include <vector>

namespace platform {

enum class FaultSite { OPEN, READ, WRITE, SYNC, LENGTH, CLOSE, DELETE, RENAME, SEARCH, PRINT, LOCK };

// One file operation as the seam saw it: its site and the record it concerns
// (0 where there is none).
struct FileOperation {
    FaultSite site;
    long record;
    bool operator==(const FileOperation&) const = default;
};

// The next `times` calls at the site fail with the condition number.
void injectFault(FaultSite site, int conditionNumber, int times = 1);
// The file operation `ordinal` operations from now (1: the next one), whatever its
// site, fails with the condition number.
void injectFaultAt(long ordinal, int conditionNumber);
// The process kills itself with SIGKILL as that file operation begins.
void killAt(long ordinal);
// Forgets every planned failure, the count and the log, and stops the logging.
void clearFaults();
// Keeps a log of every file operation from now on (off in a normal run).
void logFileOperations();
// File operations since the last clearFaults, and the failures handed out.
long fileOperationCount();
long faultsTaken();
const std::vector<FileOperation>& fileOperationLog();
// Called at every file operation that passes the seam, before its planned failure
// is taken: crash tests end a process at a chosen operation with it. Null for none;
// clearFaults forgets it too.
using SeamObserver = void (*)(FaultSite site);
void observeSeam(SeamObserver observer);

namespace detail {
extern long seamCount;   // file operations since the last clearFaults
extern bool seamArmed;   // a failure or a kill planned, a log kept or an observer set
int takeArmedFault(FaultSite site, long record);
}  // namespace detail

// Marks the start of a file operation: counts and logs it, and gives the planned
// condition number for this call, or 0. Inline, as every record read passes it: with
// nothing planned it only counts.
inline int takeFault(FaultSite site, long record = 0) {
    if (!detail::seamArmed) {
        ++detail::seamCount;
        return 0;
    }
    return detail::takeArmedFault(site, record);
}

}  // namespace platform
