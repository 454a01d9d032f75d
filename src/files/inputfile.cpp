/*
 * Reads files whole or in pieces, refusing anything but regular files except in the POSIX branch
 * of ReadStreamFile, which reads until the stream ends. InputFile::open goes through OpenRegular,
 * which looks at the name, opens it and looks again at what was opened; length_ and modified_ come
 * from that second look. Each system supplies its own Describe, OpenRegular, CloseFile and ReadAt,
 * so that the class above them is the same on both. ReadInputFile uses an InputFile for one
 * complete read, and its destructor closes the handle on each way out.
 */
#include "files/inputfile.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "files/filepath.h"
#include "files/systemerror.h"
#include "files/systemopen.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zemra {

namespace {

// What the system says of an opened or named file.
struct FileFacts {
    // Callers decide by this field and not by Describe's result, which is true in either version
    // whatever was found.
    bool regular = false;
    std::string notRegular;  // why not, for the user
    std::uint64_t length = 0;
    // The unit depends on the system: 100-nanosecond steps on Windows, nanoseconds elsewhere. It
    // serves to compare times taken on the same system, not as a date.
    std::uint64_t modified = 0;
};

#ifdef _WIN32
HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

int LastErrno() { return ErrnoFromWindowsError(GetLastError()); }

bool Describe(HANDLE handle, FileFacts& facts) {
    // The type comes first because size and attributes are only asked of something on a disk.
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_CHAR) {
        facts.notRegular = "not a regular file but a device";
        return true;
    }
    if (type == FILE_TYPE_PIPE) {
        facts.notRegular = "not a regular file but a pipe";
        return true;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) {
        facts.notRegular = "not a regular file";
        return true;
    }
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        facts.notRegular = "not a regular file but a folder";
        return true;
    }
    facts.regular = true;
    facts.length = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    facts.modified = (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32) |
                     information.ftLastWriteTime.dwLowDateTime;
    return true;
}

// Looks at the name without reading it, then opens it for reading only
// when it is a regular file.
std::intptr_t OpenRegular(const std::string& path, FileFacts& facts, int& error) {
    const std::wstring name = SystemPath(PathFromUtf8(path));
    if (name.empty()) {
        // Set by hand, since no system call has failed yet: with `error` left at 0,
        // InputFile::open would report a file of the wrong kind with no reason text.
        error = ENOENT;
        return -1;
    }
    HANDLE asked = OpenForQuery(name);
    if (asked == INVALID_HANDLE_VALUE) {
        error = LastErrno();
        return -1;
    }
    Describe(asked, facts);
    CloseHandle(asked);
    // `error` stays 0 here, which tells InputFile::open that the kind of file was refused and that
    // facts.notRegular holds the reason.
    if (!facts.regular) return -1;
    HANDLE handle = OpenForReading(name);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastErrno();
        return -1;
    }
    // Checked again: something else may have been put in its place.
    facts = FileFacts{};
    Describe(handle, facts);
    if (!facts.regular) {
        CloseHandle(handle);
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

void CloseFile(std::intptr_t handle) { CloseHandle(AsHandle(handle)); }

long long ReadAt(std::intptr_t handle, std::uint64_t position, std::uint8_t* destination, std::size_t count) {
    OVERLAPPED at{};
    // The position travels in two halves: 0x100000005 becomes Offset 5 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD got = 0;
    // ReadFile takes a 32-bit count. Uncapped, a request of exactly 4 GiB would turn into 0 and
    // look like the end of the file; capped at 1 GiB, it is completed by the loop in
    // InputFile::readAt.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (ReadFile(AsHandle(handle), destination, wanted, &got, &at)) return got;
    // Reading at or past the end is an error here but plain 0 from pread, so it is turned into 0
    // to give both systems one meaning.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    // InputFile::readAt takes the reason from errno on both systems.
    errno = LastErrno();
    return -1;
}
#else
bool Describe(const struct stat& status, FileFacts& facts) {
    const mode_t mode = status.st_mode;
    facts.regular = S_ISREG(mode);
    if (S_ISDIR(mode))
        facts.notRegular = "not a regular file but a folder";
    else if (S_ISFIFO(mode))
        facts.notRegular = "not a regular file but a FIFO (named pipe)";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        facts.notRegular = "not a regular file but a device";
    else if (S_ISSOCK(mode))
        facts.notRegular = "not a regular file but a socket";
    else if (!facts.regular)
        facts.notRegular = "not a regular file";
    // A negative size would become a huge number in the unsigned type.
    facts.length = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    facts.modified = static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                     static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
    return true;
}

// Looked at before the open, since opening some devices already has
// effects; opened without waiting, so that a FIFO put in the file's place
// in between does not hold the open up until a writer comes.
std::intptr_t OpenRegular(const std::string& path, FileFacts& facts, int& error) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = errno;
        return -1;
    }
    Describe(status, facts);
    if (!facts.regular) return -1;
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int handle = OpenWithoutWaiting(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        error = errno;
        return -1;
    }
    // Cleared so that a failing fstat cannot leave `regular` true from the look at the name. fstat
    // asks about the opened file itself, whatever the name leads to by now.
    facts = FileFacts{};
    if (::fstat(handle, &status) != 0) {
        facts.notRegular = "not a regular file";
    } else {
        Describe(status, facts);
    }
    if (!facts.regular) {
        ::close(handle);
        return -1;
    }
    return handle;
}

void CloseFile(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

long long ReadAt(std::intptr_t handle, std::uint64_t position, std::uint8_t* destination, std::size_t count) {
    ssize_t got = -1;
    // A signal can interrupt the call before anything is read; that is no failure, so the read is
    // repeated.
    do {
        got = ::pread(static_cast<int>(handle), destination, count, static_cast<off_t>(position));
    } while (got < 0 && errno == EINTR);
    return got;
}
#endif

}  // namespace

InputFile::~InputFile() { close(); }

// May be called repeatedly, as open and the destructor both do. The fault and its reason are left
// alone, so they can still be read after closing.
void InputFile::close() {
    if (handle_ != kNoHandle) CloseFile(handle_);
    handle_ = kNoHandle;
    length_ = 0;
    modified_ = 0;
}

void InputFile::fail(InputFault fault, std::string reason) {
    fault_ = fault;
    reason_ = std::move(reason);
}

bool InputFile::open(const std::string& path) {
    close();
    fail(InputFault::NONE, {});
    FileFacts facts;
    int error = 0;
    const std::intptr_t handle = OpenRegular(path, facts, error);
    // OpenRegular signals failure with -1, so kNoHandle has to be that value.
    if (handle == kNoHandle) {
        if (error != 0)
            fail(InputFault::CANNOT_OPEN, SystemReason(error));
        else
            fail(InputFault::NOT_REGULAR, facts.notRegular);
        return false;
    }
    handle_ = handle;
    length_ = facts.length;
    modified_ = facts.modified;
    return true;
}

std::size_t InputFile::readAt(std::uint64_t position, std::uint8_t* destination, std::size_t count) {
    std::size_t done = 0;
    // One call may deliver less than asked, so reading goes on until the count is met, the file
    // ends or an error comes. Asking for 16 bytes at position 4 of a 10-byte file gets 6, then 0,
    // and returns 6. A short result with an unchanged fault thus means the end; without an open
    // file the result is 0.
    while (handle_ != kNoHandle && done < count) {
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

InputFault ReadStreamFile(const std::string& path, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                          std::string* reason) {
#ifdef _WIN32
    // Windows has no FIFOs in its file system: a name is a file.
    return ReadInputFile(path, ceiling, bytes, reason);
#else
    bytes.clear();
    auto fail = [&](InputFault fault, const std::string& why) {
        bytes.clear();
        if (reason) *reason = why;
        return fault;
    };
    // Opened without O_NONBLOCK, since a stream is meant to be waited for: opening a FIFO for
    // reading normally blocks until a writer comes.
    const int handle = OpenRetrying(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) return fail(InputFault::CANNOT_OPEN, SystemReason(errno));
    std::uint8_t piece[1 << 16];
    for (;;) {
        const ssize_t got = ::read(handle, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Saved before close, which may overwrite errno.
            const int error = errno;
            ::close(handle);
            return fail(InputFault::CANNOT_READ, SystemReason(error));
        }
        if (got == 0) break;
        // Checked before the piece is added, so `bytes` does not grow past the ceiling. With a
        // ceiling of 100000, a first piece of 65536 is kept, and a second of 40000 is refused
        // because it would make 105536. Exactly the ceiling is accepted.
        if (bytes.size() + static_cast<std::size_t>(got) > ceiling) {
            ::close(handle);
            return fail(InputFault::TOO_LARGE,
                        "too large: more than the " + std::to_string(ceiling) + " bytes accepted");
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    ::close(handle);
    if (reason) reason->clear();
    return InputFault::NONE;
#endif
}

std::string TooLargeReason(std::uint64_t length, std::uint64_t ceiling) {
    return "too large: " + std::to_string(length) + " bytes, more than the " + std::to_string(ceiling) +
           " accepted";
}

InputFault ReadInputFile(const std::string& path, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                         std::string* reason, std::uint64_t* length) {
    bytes.clear();
    if (length) *length = 0;
    // On each failure `bytes` ends up empty, so no caller sees part of a file.
    auto fail = [&](InputFault fault, const std::string& why) {
        bytes.clear();
        if (reason) *reason = why;
        return fault;
    };
    InputFile file;
    if (!file.open(path)) return fail(file.fault(), file.reason());
    // Set before the ceiling is checked, so the caller learns the length of a file that is too
    // large as well.
    if (length) *length = file.length();
    // Compared before any memory is asked for, so an oversized file costs no allocation.
    if (file.length() > ceiling) return fail(InputFault::TOO_LARGE, TooLargeReason(file.length(), ceiling));
    try {
        bytes.resize(static_cast<std::size_t>(file.length()));
    } catch (const std::bad_alloc&) {
        return fail(InputFault::NO_MEMORY, "no memory for its " + std::to_string(file.length()) + " bytes");
    } catch (const std::length_error&) {
        // resize throws length_error, not bad_alloc, for a size beyond what a vector can ever
        // hold; both mean the same to the caller.
        return fail(InputFault::NO_MEMORY, "no memory for its " + std::to_string(file.length()) + " bytes");
    }
    // The length found at opening decides how much is read: bytes appended since are left out, and
    // an empty file succeeds with 0 of 0.
    if (file.readAt(0, bytes.data(), bytes.size()) != bytes.size()) {
        if (file.fault() == InputFault::CANNOT_READ) return fail(InputFault::CANNOT_READ, file.reason());
        return fail(InputFault::CANNOT_READ, "the file became shorter while it was read");
    }
    if (reason) reason->clear();
    return InputFault::NONE;
}

}  // namespace zemra
