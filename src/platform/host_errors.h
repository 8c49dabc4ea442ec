// The one table from host error codes to the program's numbered conditions.
#pragma once

namespace platform {

// What was being done when the host refused: some errors mean different things.
enum class HostOperation { OPEN, READ_WRITE, DELETE, RENAME, SEARCH };

// The condition number for an errno value met during an operation.
int conditionForErrno(int error, HostOperation operation);

}  // namespace platform
