#include "rombuild/romoutput.h"

#include <filesystem>
#include <system_error>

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
    file_.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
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
    if (std::filesystem::is_regular_file(path_, error))
        std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(size), error);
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

void PutLE16(std::uint16_t value, RomOutput& out) {
    out.WriteByte(static_cast<std::uint8_t>(value & 0xFF));
    out.WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void PutLE32(std::uint32_t value, RomOutput& out) {
    for (int shift = 0; shift < 32; shift += 8) out.WriteByte(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

}  // namespace zemra
