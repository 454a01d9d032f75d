// Opening the files the tool reads: game files, the vocabulary file, the
// interpreter image, an image to inspect. Every one of them must be a
// regular file. A FIFO blocks the open, or the first read, until another
// program writes to it, and a device may never end; either would hang the
// build. So the type is checked before the file is opened, and the file is
// opened in a way that cannot block and checked again, in case something
// else was put in its place in between.
//
// Sizes are known before anything is read: callers name the most they
// will read of a file, and a whole-file read of a larger one is refused
// rather than allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zemra {

// Why a file could not be read.
enum class InputFault {
    NONE,
    CANNOT_OPEN,  // missing, no permission, ...: the system's reason says which
    NOT_REGULAR,  // a folder, a FIFO, a device or a socket
    TOO_LARGE,    // larger than the caller's ceiling
    CANNOT_READ,  // a read failed
    NO_MEMORY,    // no buffer for it
};

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` (UTF-8) for reading when it is a regular file; never
    // waits for another program. False otherwise, with fault() and reason()
    // saying why.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return handle_ != kNoHandle; }

    // The file's length when it was opened.
    std::uint64_t length() const { return length_; }
    // When the file was last written, in the system's own units: equal
    // stamps of one file mean it did not change in between.
    std::uint64_t modified() const { return modified_; }

    // Copies up to `count` bytes from `position` to `destination` and
    // returns how many there were: fewer only at the end of the file or
    // when a read fails (fault() is then CANNOT_READ).
    std::size_t readAt(std::uint64_t position, std::uint8_t* destination, std::size_t count);

    InputFault fault() const { return fault_; }
    // What went wrong, for the user: the system's reason ("No such file or
    // directory"), "is a FIFO, not a regular file", ...
    const std::string& reason() const { return reason_; }

private:
    void fail(InputFault fault, std::string reason);

    // A file descriptor, or on Windows the file's HANDLE.
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;
    std::uint64_t length_ = 0;
    std::uint64_t modified_ = 0;
    InputFault fault_ = InputFault::NONE;
    std::string reason_;
};

// Reads the whole of `path` when it is a regular file of at most `ceiling`
// bytes. On failure `bytes` is empty and `reason`, when given, says why;
// for a file that is too large it names its size and the ceiling.
// `length`, when given, gets the file's length once it is open (0 when it
// cannot be opened), so that a caller can name it without opening the
// file again.
InputFault ReadInputFile(const std::string& path, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                         std::string* reason = nullptr, std::uint64_t* length = nullptr);

// Reads `path` to its end as a stream, for a FIFO that another program
// writes: opened in the ordinary way, which waits for the writer, and read
// until it ends or passes `ceiling` bytes (TOO_LARGE).
InputFault ReadStreamFile(const std::string& path, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                          std::string* reason = nullptr);

// The text for a file larger than the most that is read of it.
std::string TooLargeReason(std::uint64_t length, std::uint64_t ceiling);

}  // namespace zemra
