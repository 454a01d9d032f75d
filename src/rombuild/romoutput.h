// The output image as it is written: a buffered binary file, the console
// address of the next byte appended to it and the file position of the next
// game table entry to fill.
//
// Addresses stored in the image come from romAddress, which the writers
// advance for every byte they append, never from the file position: the
// game table is filled in place behind the blocks, and the two must not be
// confused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>
#include <string>

namespace zemra {

// The cartridge is mapped at this console address; file offset f is 0x08000000 + f.
constexpr std::uint32_t kCartridgeBase = 0x08000000;
// The largest cartridge the console maps: 32 MB, ending before this address.
constexpr std::uint32_t kCartridgeEnd = 0x0A000000;

class RomOutput {
public:
    RomOutput();
    ~RomOutput();
    RomOutput(const RomOutput&) = delete;
    RomOutput& operator=(const RomOutput&) = delete;

    // Creates the file or truncates it to empty, for binary writing.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_.is_open(); }

    // Write at the current file position; romAddress is left alone.
    void WriteByte(std::uint8_t value) { file_.put(static_cast<char>(value)); }
    void WriteBytes(const std::uint8_t* data, std::size_t count);

    void Seek(std::streamoff position) { file_.seekp(position); }
    std::streamoff Tell() { return static_cast<std::streamoff>(file_.tellp()); }

    // Whether every write, seek and flush so far succeeded. A full disk may
    // only show when the buffer is flushed, so callers flush before asking
    // at the points where the answer must be final.
    bool Good() const { return file_.is_open() && !file_.fail(); }
    void Flush() { file_.flush(); }

    // Cuts the file back to `size` bytes and continues writing there; used
    // to take back a game block that does not fit into the cartridge.
    void Truncate(std::streamoff size);

    // Flushes and closes. False when a write, the flush or the close failed;
    // true when the file was not open at all.
    bool Close();

    std::uint32_t romAddress = 0;
    std::streamoff tableCursor = 0;

private:
    std::unique_ptr<char[]> buffer_;
    std::ofstream file_;
    std::string path_;
};

// Least significant byte first, at the current file position.
void PutLE16(std::uint16_t value, RomOutput& out);
void PutLE32(std::uint32_t value, RomOutput& out);

}  // namespace zemra
