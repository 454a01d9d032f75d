// The output image as it is written: a buffered binary file, the console
// address of the next byte appended to it and the file position of the next
// game table entry to fill.
//
// Addresses stored in the image come from romAddress, which the writers
// advance for every byte they append, never from the file position: the
// game table is filled in place behind the blocks, and the two must not be
// confused.
//
// A build that fails must not cost the user the image they had: the image
// is written to a new file beside the output and put in its place only when
// the build succeeded (Close); a build that fails or is interrupted removes
// that file (Discard, or the signal handler below), so that the previous
// output, or no file, stays where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ios>
#include <memory>
#include <string>

#include "rombuild/imagelayout.h"

namespace zemra {

class RomOutput {
public:
    RomOutput();
    // An output neither closed nor discarded is discarded.
    ~RomOutput();
    RomOutput(const RomOutput&) = delete;
    RomOutput& operator=(const RomOutput&) = delete;

    // Opens `path` (UTF-8) for binary writing. Where it names a regular
    // file, or no file yet, the bytes go to a new temporary file in the
    // same folder (through symbolic links, the folder of the file they lead
    // to), created with the permissions a new file gets, or with those of
    // the file it will replace. Anything else, such as a device, is opened
    // in place and truncated, the only way to write it. False when it
    // cannot be opened, with problem() saying why; nothing is changed then.
    bool Open(const std::string& path);
    bool IsOpen() const { return handle_ >= 0; }

    // Write at the current file position; romAddress is left alone.
    void WriteByte(std::uint8_t value) {
        if (used_ == kBufferSize) FlushBuffer();
        buffer_[used_++] = value;
    }
    void WriteBytes(const std::uint8_t* data, std::size_t count);

    void Seek(std::streamoff position);
    std::streamoff Tell() const { return position_ + static_cast<std::streamoff>(used_); }

    // Whether every write, seek and flush so far succeeded. A full disk may
    // only show when the buffer is flushed, so callers flush before asking
    // at the points where the answer must be final.
    bool Good() const { return IsOpen() && error_ == 0; }
    void Flush() { FlushBuffer(); }

    // Cuts the file back to `size` bytes and continues writing there; used
    // to take back a game block that does not fit into the cartridge.
    void Truncate(std::streamoff size);

    // Finishes the output: flushes and closes it and puts the temporary
    // file in the output's place. False when a write, the flush, the close
    // or that replacement failed; the temporary file is then removed and
    // the previous output stays. True when nothing was open.
    bool Close();

    // Gives the output up: closes it and removes the temporary file, so
    // that the previous output, or no file, is what stays. An output
    // written in place keeps what was written to it.
    void Discard();

    // Why Open, a write or Close failed: the output's name and the
    // system's reason, e.g. "out.gba: No space left on device".
    const std::string& problem() const { return problem_; }

    std::uint32_t romAddress = 0;
    std::streamoff tableCursor = 0;

private:
    // The image is written byte by byte and in small pieces; a large buffer
    // keeps that from turning into one system call per piece.
    static constexpr std::size_t kBufferSize = 1 << 16;

    void FlushBuffer();
    void WriteThrough(const std::uint8_t* data, std::size_t count);
    void Fail(int error, const std::string& what = {});
    bool OpenTemporary(const std::filesystem::path& target, bool replacing);
    void CloseHandle();
    void RemoveTemporary();

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    std::streamoff position_ = 0;  // file position of the buffer's first byte
    int handle_ = -1;
    int error_ = 0;                      // the first failure's system error number
    std::string path_;                   // as the caller named it, for messages
    std::filesystem::path target_;       // the file that is replaced on success
    std::filesystem::path temporary_;    // empty when written in place
    std::string problem_;
};

// Least significant byte first, at the current file position.
void PutLE16(std::uint16_t value, RomOutput& out);
void PutLE32(std::uint32_t value, RomOutput& out);

// For the command line: when SIGINT, SIGTERM, SIGHUP or SIGPIPE arrives
// while an output is being written, its temporary file is removed and the
// signal then ends the process as it would have. Signals that were being
// ignored stay ignored. Call once, early.
void RemoveTemporaryOutputOnSignals();

}  // namespace zemra
