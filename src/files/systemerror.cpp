/*
 * Maps the many Win32 codes of failed file calls onto the few errno values whose texts
 * SystemReason gives, in one switch that keeps no state. Outside Windows nothing here is compiled.
 */
#ifdef _WIN32

#include "files/systemerror.h"

#include <windows.h>

#include <cerrno>

namespace zemra {

int ErrnoFromWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        // A file that another process holds open or locked is reported as a permission failure.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        default:
            // A code not listed still gives a nonzero errno, so the caller has a failure to
            // report, if only an input/output error.
            return EIO;
    }
}

}  // namespace zemra

#endif  // _WIN32
