// Planned failures for the operations that cannot be made to fail for real, and the
// count and log of the file operations that passed the seam.
#include "platform/fault_injection.h"

#include <signal.h>

#include <array>

namespace platform {

namespace {

constexpr std::size_t SITES = static_cast<std::size_t>(FaultSite::LOCK) + 1;

struct PlannedFault {
    int number = 0;
    int times = 0;
};

struct Seam {
    std::array<PlannedFault, SITES> planned{};
    long failAt = 0;  // operation ordinal of the planned failure, 0 for none
    int failNumber = 0;
    long killAt = 0;
    long taken = 0;
    bool logging = false;
    SeamObserver observer = nullptr;
    std::vector<FileOperation> log;
};

Seam& seam() {
    static Seam state;
    return state;
}

// Whether an operation must look at the plans at all.
void rearm() {
    const Seam& state = seam();
    bool planned = false;
    for (const PlannedFault& fault : state.planned) planned = planned || fault.times > 0;
    detail::seamArmed = planned || state.failAt != 0 || state.killAt != 0 || state.logging || state.observer != nullptr;
}

// The planned condition of this operation, counting one of the site's failures.
int plannedFor(FaultSite site) {
    Seam& state = seam();
    if (state.failAt != 0 && detail::seamCount == state.failAt) return state.failNumber;
    PlannedFault& fault = state.planned[static_cast<std::size_t>(site)];
    if (fault.times <= 0) return 0;
    --fault.times;
    return fault.number;
}

}  // namespace

long detail::seamCount = 0;
bool detail::seamArmed = false;

void injectFault(FaultSite site, int conditionNumber, int times) {
    seam().planned[static_cast<std::size_t>(site)] = PlannedFault{conditionNumber, times};
    rearm();
}

void injectFaultAt(long ordinal, int conditionNumber) {
    seam().failAt = detail::seamCount + ordinal;
    seam().failNumber = conditionNumber;
    rearm();
}

void killAt(long ordinal) {
    seam().killAt = detail::seamCount + ordinal;
    rearm();
}

void clearFaults() {
    seam() = Seam{};
    detail::seamCount = 0;
    rearm();
}

void logFileOperations() {
    seam().logging = true;
    rearm();
}

void observeSeam(SeamObserver observer) {
    seam().observer = observer;
    rearm();
}

long fileOperationCount() { return detail::seamCount; }

long faultsTaken() { return seam().taken; }

const std::vector<FileOperation>& fileOperationLog() { return seam().log; }

int detail::takeArmedFault(FaultSite site, long record) {
    Seam& state = seam();
    ++seamCount;
    if (seamCount == state.killAt) ::raise(SIGKILL);
    if (state.observer != nullptr) state.observer(site);
    if (state.logging) state.log.push_back(FileOperation{site, record});
    const int number = plannedFor(site);
    if (number != 0) ++state.taken;
    return number;
}

}  // namespace platform
