#include "rombuild/romoutput.h"

#include <filesystem>
#include <system_error>

#include "agiread/filepath.h"

namespace zemra {

namespace {

// The image is written byte by byte and in small pieces; a large buffer
// keeps that from turning into one system call per piece.
constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

RomOutput::RomOutput() : buffer_(new char[kBufferSize]) {}

RomOutput::~RomOutput() { Close(); }

bool RomOutput::Open(const std::string& path) {
    Close();
    file_.clear();
    file_.rdbuf()->pubsetbuf(buffer_.get(), kBufferSize);
    file_.open(PathFromUtf8(path), std::ios::out | std::ios::binary | std::ios::trunc);
    path_ = path;
    return file_.is_open();
}

void RomOutput::WriteBytes(const std::uint8_t* data, std::size_t count) {
    if (count > 0) file_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count));
}

void RomOutput::Truncate(std::streamoff size) {
    file_.flush();
    std::error_code error;
    // Only a regular file can be cut; for anything else the bytes stay where
    // they went, which is all such an output can offer.
    if (std::filesystem::is_regular_file(PathFromUtf8(path_), error))
        std::filesystem::resize_file(PathFromUtf8(path_), static_cast<std::uintmax_t>(size), error);
    file_.seekp(size);
}

bool RomOutput::Close() {
    if (!file_.is_open()) return true;
    file_.flush();
    file_.close();
    bool ok = !file_.fail();
    file_.clear();
    return ok;
}

// Both go to the stream as one piece: the tables of a game block are
// thousands of 32-bit values.
void PutLE16(std::uint16_t value, RomOutput& out) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    out.WriteBytes(bytes, sizeof bytes);
}

void PutLE32(std::uint32_t value, RomOutput& out) {
    std::uint8_t bytes[4];
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    out.WriteBytes(bytes, sizeof bytes);
}

}  // namespace zemra
