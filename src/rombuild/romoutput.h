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
// goes through an OutputFile (files/outputfile.h), put in the output's
// place only when the build succeeded (Close); a build that fails or is
// interrupted removes it (Discard, or the file layer's signal handler), so
// that the previous output, or no file, stays where it was.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <ios>
#include <memory>
#include <string>

#include "files/outputfile.h"
#include "rombuild/imagelayout.h"

namespace zemra {

class RomOutput {
public:
    RomOutput();
    // An output neither closed nor discarded is discarded.
    ~RomOutput();
    RomOutput(const RomOutput&) = delete;
    RomOutput& operator=(const RomOutput&) = delete;

    // Opens `path` (UTF-8) for binary writing as OutputFile::Open does.
    // False when it cannot be opened, with problem() saying why; nothing is
    // changed then.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_.IsOpen(); }

    // Write at the current file position; romAddress is left alone.
    void WriteByte(std::uint8_t value) {
        if (used_ == kBufferSize) FlushBuffer();
        buffer_[used_++] = value;
    }
    void WriteBytes(const std::uint8_t* data, std::size_t count);

    void Seek(std::streamoff position);
    std::streamoff Tell() const { return position_ + static_cast<std::streamoff>(used_); }
    // How long the image is: the end of the furthest byte written.
    std::streamoff Length() const { return std::max(end_, Tell()); }

    // Whether every write, seek and flush so far succeeded. A full disk may
    // only show when the buffer is flushed, so callers flush before asking
    // at the points where the answer must be final.
    bool Good() const { return file_.Good(); }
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
    const std::string& problem() const { return file_.problem(); }

    std::uint32_t romAddress = 0;
    std::streamoff tableCursor = 0;

private:
    // The image is written byte by byte and in small pieces; a large buffer
    // keeps that from turning into one system call per piece.
    static constexpr std::size_t kBufferSize = 1 << 16;

    void FlushBuffer();
    void WriteThrough(const std::uint8_t* data, std::size_t count);

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    std::streamoff position_ = 0;  // file position of the buffer's first byte
    std::streamoff end_ = 0;       // end of the furthest byte flushed
    OutputFile file_;
};

// Least significant byte first, at the current file position.
void PutLE16(std::uint16_t value, RomOutput& out);
void PutLE32(std::uint32_t value, RomOutput& out);

}  // namespace zemra
