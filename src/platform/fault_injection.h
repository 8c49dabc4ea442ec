// A seam for failures that cannot be made for real on this machine: the next call
// of an operation kind fails with a given condition number, as often as asked.
#pragma once

namespace platform {

enum class FaultSite { OPEN, READ, WRITE, LENGTH, CLOSE, DELETE, RENAME, SEARCH, PRINT };

// The next `times` calls at the site fail with the condition number.
void injectFault(FaultSite site, int conditionNumber, int times = 1);
// Forgets every planned failure.
void clearFaults();
// The planned condition number for this call at the site, or 0.
int takeFault(FaultSite site);

// Called at every operation that passes the seam, before its planned failure is
// taken: crash tests end a process at a chosen operation with it. Null for none;
// clearFaults forgets it too.
using SeamObserver = void (*)(FaultSite site);
void observeSeam(SeamObserver observer);

}  // namespace platform
