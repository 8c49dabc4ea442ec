// The numbered error conditions that failing file, printer and number operations
// raise, and the one receiver they all go to.
#pragma once

#include <new>

namespace platform {

// Condition numbers the program distinguishes.
constexpr int ERROR_ILLEGAL_FUNCTION_CALL = 5;
constexpr int ERROR_OVERFLOW = 6;
constexpr int ERROR_OUT_OF_MEMORY = 7;
constexpr int ERROR_SUBSCRIPT_OUT_OF_RANGE = 9;
constexpr int ERROR_OUT_OF_STRING_SPACE = 14;
constexpr int ERROR_DEVICE_TIMEOUT = 24;
constexpr int ERROR_DEVICE_FAULT = 25;
constexpr int ERROR_OUT_OF_PAPER = 27;
constexpr int ERROR_BAD_FILE_NAME_OR_NUMBER = 52;
constexpr int ERROR_FILE_NOT_FOUND = 53;
constexpr int ERROR_BAD_FILE_MODE = 54;
constexpr int ERROR_FILE_ALREADY_OPEN = 55;
constexpr int ERROR_FILE_ALREADY_EXISTS = 58;
constexpr int ERROR_DISK_FULL = 61;
constexpr int ERROR_BAD_FILE_NAME = 64;
constexpr int ERROR_TOO_MANY_FILES = 67;
constexpr int ERROR_DEVICE_UNAVAILABLE = 68;
constexpr int ERROR_PERMISSION_DENIED = 70;
constexpr int ERROR_DISK_NOT_READY = 71;
constexpr int ERROR_DISK_MEDIA = 72;
constexpr int ERROR_PATH_FILE_ACCESS = 75;
constexpr int ERROR_PATH_NOT_FOUND = 76;

// The receiver of every condition. It returns only when the failed step is to be
// performed again; every other recovery leaves it by an exception.
using ConditionHandler = void (*)(int number);

// Installs the receiver; without one a condition ends the program with a message.
void installConditionHandler(ConditionHandler handler);

// Reports a condition. Returns only when the failed step is to run again, so the
// caller's loop around the step is its retry.
void raiseCondition(int number);

// How the receiver answers a condition raised after the change is already in the
// file, when only a step that follows it failed (making it durable, opening the
// file again): the step is run again, or the change stands as it is.
enum class AfterChange { RETRY, GIVE_UP };
using AfterChangeHandler = AfterChange (*)(int number);

// Installs the receiver of conditions raised after the change; without one such a
// condition is given up at once, since the change is made either way.
void installAfterChangeHandler(AfterChangeHandler handler);

// Reports a condition of a step that follows a change already in the file. The
// receiver never abandons the task for it: the task's change is done.
AfterChange raiseAfterChange(int number);

// How often a step after the change is tried before the change is let stand.
constexpr int AFTER_CHANGE_ATTEMPTS = 3;

// Runs a step that follows a change already in the file (it gives 0 or the condition
// number) until it succeeds, the receiver gives it up, or it has failed
// AFTER_CHANGE_ATTEMPTS times; every failure is reported. True when it succeeded.
template <typename Step>
bool finishAfterChange(Step step) {
    for (int attempt = 1;; ++attempt) {
        const int refusal = step();
        if (refusal == 0) return true;
        if (raiseAfterChange(refusal) == AfterChange::GIVE_UP || attempt == AFTER_CHANGE_ATTEMPTS) return false;
    }
}

// Runs an allocation; one the machine refuses raises "Out of memory", whose
// recovery abandons the task.
template <typename Allocate>
auto allocateOrRaise(Allocate allocate) -> decltype(allocate()) {
    for (;;) {
        try {
            return allocate();
        } catch (const std::bad_alloc&) {
            raiseCondition(ERROR_OUT_OF_MEMORY);
        }
    }
}

}  // namespace platform
