// Host errors to numbered conditions, in one place.
#include "platform/host_errors.h"

#include <cerrno>

#include "platform/conditions.h"

namespace platform {

int conditionForErrno(int error, HostOperation operation) {
    switch (error) {
        case ENOENT:
            // A missing file on open is created, so a missing name there is its directory.
            return operation == HostOperation::OPEN || operation == HostOperation::SEARCH
                       ? ERROR_PATH_NOT_FOUND
                       : ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS: return ERROR_PERMISSION_DENIED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERROR_DISK_FULL;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_FILES;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return ERROR_BAD_FILE_NAME;
        case EEXIST:
        case ENOTEMPTY: return ERROR_FILE_ALREADY_EXISTS;
        case EIO: return ERROR_DISK_MEDIA;
        case ENXIO:
        case ENODEV: return ERROR_DEVICE_UNAVAILABLE;
        case EBADF: return ERROR_BAD_FILE_NAME_OR_NUMBER;
        case ENOMEM: return ERROR_OUT_OF_MEMORY;
        default: return ERROR_PATH_FILE_ACCESS;  // EISDIR, EBUSY, ELOOP, EXDEV and the rest
    }
}

}  // namespace platform
