/*
 * Reads regular files, and nothing else, through one set of small helpers written twice, for
 * Windows and for POSIX. InputFile::open checks the path, opens it, checks the handle again and
 * keeps the length found then; readAt works on that handle until close. A failure is kept as a
 * fault with a readable reason, taken from errno right after the failing call. ReadInputFile runs
 * the whole sequence for callers that want all bytes in memory.
 */
#include "agiread/inputfile.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "agiread/filepath.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zemra {

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

#ifdef _WIN32
using FileStatus = struct _stat64;
constexpr unsigned kTypeMask = _S_IFMT;
constexpr unsigned kRegular = _S_IFREG;

bool StatPath(const std::string& path, FileStatus& status) {
    const std::filesystem::path named = PathFromUtf8(path);
    if (_wstat64(named.c_str(), &status) == 0) return true;
    // Saved because the device check below may itself change errno, which open turns into the
    // reason.
    const int error = errno;
    if (path.empty() || !IsWindowsDevice(named)) {
        errno = error;
        return false;
    }
    // A device name that cannot be stat'ed is reported as a character device, so open refuses it
    // as not regular instead of as a file it cannot open.
    status = FileStatus{};
    status.st_mode = _S_IFCHR;
    return true;
}

int OpenWithoutWaiting(const std::string& path) {
    int handle = -1;
    // Binary mode keeps the runtime from translating line ends and from taking a 0x1A byte as the
    // end, either of which would make reads disagree with the length.
    if (_wsopen_s(&handle, PathFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0)
        return -1;
    return handle;
}

bool StatOpen(int handle, FileStatus& status) { return _fstat64(handle, &status) == 0; }

void CloseFile(int handle) { _close(handle); }

long long ReadAt(int handle, std::uint64_t position, std::uint8_t* destination, std::size_t count) {
    if (_lseeki64(handle, static_cast<long long>(position), SEEK_SET) < 0) return -1;
    // _read returns an int, so one call asks for at most 1 GiB; for 3 GiB the loop in
    // InputFile::readAt comes back for the rest.
    return _read(handle, destination, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}

std::string TypeReason(unsigned mode) {
    if ((mode & kTypeMask) == _S_IFDIR) return "not a regular file but a folder";
    if ((mode & kTypeMask) == _S_IFIFO) return "not a regular file but a pipe";
    if ((mode & kTypeMask) == _S_IFCHR) return "not a regular file but a device";
    return "not a regular file";
}
#else
using FileStatus = struct stat;
constexpr unsigned kTypeMask = S_IFMT;
constexpr unsigned kRegular = S_IFREG;

bool StatPath(const std::string& path, FileStatus& status) { return ::stat(path.c_str(), &status) == 0; }

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer, should one
// have been put in the file's place after it was checked.
int OpenWithoutWaiting(const std::string& path) {
    int handle = -1;
    do {
        // A signal can interrupt the open before it is done; only that error is tried again.
        handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    return handle;
}

bool StatOpen(int handle, FileStatus& status) { return ::fstat(handle, &status) == 0; }

void CloseFile(int handle) { ::close(handle); }

long long ReadAt(int handle, std::uint64_t position, std::uint8_t* destination, std::size_t count) {
    ssize_t got = -1;
    do {
        got = ::pread(handle, destination, count, static_cast<off_t>(position));
    } while (got < 0 && errno == EINTR);
    return got;
}

std::string TypeReason(unsigned mode) {
    if (S_ISDIR(mode)) return "not a regular file but a folder";
    if (S_ISFIFO(mode)) return "not a regular file but a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file but a device";
    if (S_ISSOCK(mode)) return "not a regular file but a socket";
    return "not a regular file";
}
#endif

// The type is a number within the mode, not a set of flags, so it is masked and compared whole: on
// Linux a socket, 0140000, contains the bit of a regular file, 0100000.
bool IsRegular(const FileStatus& status) { return (static_cast<unsigned>(status.st_mode) & kTypeMask) == kRegular; }

}  // namespace

InputFile::~InputFile() { close(); }

// Can be called repeatedly. The fault and reason stay, and with the handle at -1 readAt gives 0
// bytes.
void InputFile::close() {
    if (handle_ >= 0) CloseFile(handle_);
    handle_ = -1;
    length_ = 0;
}

void InputFile::fail(InputFault fault, std::string reason) {
    fault_ = fault;
    reason_ = std::move(reason);
}

bool InputFile::open(const std::string& path) {
    close();
    fail(InputFault::NONE, {});
    // Looked at before the open: opening some devices already has effects.
    FileStatus status{};
    if (!StatPath(path, status)) {
        fail(InputFault::CANNOT_OPEN, SystemReason(errno));
        return false;
    }
    if (!IsRegular(status)) {
        fail(InputFault::NOT_REGULAR, TypeReason(static_cast<unsigned>(status.st_mode)));
        return false;
    }
    int handle = OpenWithoutWaiting(path);
    if (handle < 0) {
        fail(InputFault::CANNOT_OPEN, SystemReason(errno));
        return false;
    }
    // The path may name something else since the first check, so the type and the length are taken
    // from the opened handle itself.
    if (!StatOpen(handle, status) || !IsRegular(status)) {
        fail(InputFault::NOT_REGULAR, TypeReason(static_cast<unsigned>(status.st_mode)));
        CloseFile(handle);
        return false;
    }
#ifndef _WIN32
    // Reads of a regular file never wait; the flag was only for the open.
    int flags = ::fcntl(handle, F_GETFL);
    if (flags >= 0) ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
#endif
    handle_ = handle;
    length_ = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

// One read may give less than asked, so it goes on until `count` bytes, the end of the file or an
// error. Asking for 10 bytes where 6 remain gives 6, then 0, and returns 6 without setting a
// fault.
std::size_t InputFile::readAt(std::uint64_t position, std::uint8_t* destination, std::size_t count) {
    std::size_t done = 0;
    while (handle_ >= 0 && done < count) {
        long long got = ReadAt(handle_, position + done, destination + done, count - done);
        if (got < 0) {
            fail(InputFault::CANNOT_READ, SystemReason(errno));
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::string TooLargeReason(std::uint64_t length, std::uint64_t ceiling) {
    return "too large: " + std::to_string(length) + " bytes, more than the " + std::to_string(ceiling) +
           " accepted";
}

// On every failure returned here `bytes` is left empty; `reason` may be null. A file of exactly
// `ceiling` bytes is accepted, and an empty one succeeds with no bytes.
InputFault ReadInputFile(const std::string& path, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                         std::string* reason) {
    bytes.clear();
    auto fail = [&](InputFault fault, const std::string& why) {
        bytes.clear();
        if (reason) *reason = why;
        return fault;
    };
    InputFile file;
    if (!file.open(path)) return fail(file.fault(), file.reason());
    // Checked before the resize, so an oversized file costs no memory.
    if (file.length() > ceiling) return fail(InputFault::TOO_LARGE, TooLargeReason(file.length(), ceiling));
    try {
        bytes.resize(static_cast<std::size_t>(file.length()));
    } catch (const std::bad_alloc&) {
        return fail(InputFault::NO_MEMORY, "no memory for its " + std::to_string(file.length()) + " bytes");
    } catch (const std::length_error&) {
        return fail(InputFault::NO_MEMORY, "no memory for its " + std::to_string(file.length()) + " bytes");
    }
    if (file.readAt(0, bytes.data(), bytes.size()) != bytes.size()) {
        // A short count alone does not tell an error from an early end; the fault does, since a
        // successful open has reset it.
        if (file.fault() == InputFault::CANNOT_READ) return fail(InputFault::CANNOT_READ, file.reason());
        return fail(InputFault::CANNOT_READ, "the file became shorter while it was read");
    }
    if (reason) reason->clear();
    return InputFault::NONE;
}

}  // namespace zemra
