// Planned failures for the operations that cannot be made to fail for real.
#include "platform/fault_injection.h"

#include <array>

namespace platform {

namespace {
struct PlannedFault {
    int number = 0;
    int times = 0;
};
std::array<PlannedFault, 9> planned{};
SeamObserver observer = nullptr;
}  // namespace

void injectFault(FaultSite site, int conditionNumber, int times) {
    planned[static_cast<std::size_t>(site)] = PlannedFault{conditionNumber, times};
}

void clearFaults() {
    planned.fill(PlannedFault{});
    observer = nullptr;
}

void observeSeam(SeamObserver seamObserver) { observer = seamObserver; }

int takeFault(FaultSite site) {
    if (observer != nullptr) observer(site);
    PlannedFault& fault = planned[static_cast<std::size_t>(site)];
    if (fault.times <= 0) return 0;
    --fault.times;
    return fault.number;
}

}  // namespace platform
