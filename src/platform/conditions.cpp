// The single receiver of numbered conditions.
#include "platform/conditions.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
// One slot per kind: a later install replaces the earlier receiver, and null restores the
// fallback.
ConditionHandler installedHandler = nullptr;
AfterChangeHandler installedAfterChange = nullptr;
}

void installConditionHandler(ConditionHandler handler) { installedHandler = handler; }

void installAfterChangeHandler(AfterChangeHandler handler) { installedAfterChange = handler; }

AfterChange raiseAfterChange(int number) {
    return installedAfterChange != nullptr ? installedAfterChange(number) : AfterChange::GIVE_UP;
}

void raiseCondition(int number) {
    if (installedHandler != nullptr) {
        installedHandler(number);
        // Hands control back to a retry loop such as allocateOrRaise; falling through would end
        // the program.
        return;
    }
    std::fprintf(stderr, "lingotraxer: error number %d before start-up\n", number);
    // Returning here would mean "try again", so a lasting failure could loop forever.
    std::exit(1);
}

}  // namespace platform
