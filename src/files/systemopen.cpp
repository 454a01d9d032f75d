/*
 * Wraps the system's open calls: on Windows, CreateFileW with different access, sharing and
 * disposition for each purpose; elsewhere, open(2) in a retry loop, on which the open that does
 * not wait is built. Nothing is kept between calls, and closing the returned handle or descriptor
 * is left to the caller.
 */
#include "files/systemopen.h"

#ifndef _WIN32
#include <fcntl.h>

#include <cerrno>
#endif

namespace zemra {

#ifdef _WIN32
HANDLE OpenForQuery(const std::wstring& systemName) {
    return CreateFileW(systemName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE OpenForReading(const std::wstring& systemName) {
    return CreateFileW(systemName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenForWriting(const std::wstring& systemName, DWORD disposition) {
    return CreateFileW(systemName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
#else
int OpenRetrying(const std::string& path, int flags, int mode) {
    int handle = -1;
    do {
        handle = ::open(path.c_str(), flags, mode);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

int OpenWithoutWaiting(const std::string& path, int flags) {
    const int handle = OpenRetrying(path, flags | O_NONBLOCK);
    if (handle < 0) return -1;
    const int status = ::fcntl(handle, F_GETFL);
    // Masking out this one bit keeps the other status flags, such as O_APPEND, as the caller gave
    // them.
    if (status >= 0) ::fcntl(handle, F_SETFL, status & ~O_NONBLOCK);
    return handle;
}
#endif

}  // namespace zemra
