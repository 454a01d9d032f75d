#include "cli/pngencode.h"

#include <array>
#include <string_view>

#include "cli/pngwrite.h"
#include "picdraw/picdraw.h"

namespace zemra {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> out{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            out[n] = c;
        }
        return out;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// PNG stores its numbers most significant byte first.
void PutBE32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, Crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored deflate blocks: at most 65535 bytes each, the
// last one marked final.
Bytes StoreInZlib(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t size = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(size & 0xFF));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
        out.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    PutBE32(out, Adler32(raw));
    return out;
}

}  // namespace

Bytes EncodePicturePng(const std::uint8_t* pixels) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBE32(header, kPngWidth);
    PutBE32(header, kPngHeight);
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits a pixel, paletted, no interlace
    PutChunk(out, "IHDR", header);
    Bytes palette;
    for (const PictureColour& colour : kEgaPalette) palette.insert(palette.end(), {colour.red, colour.green, colour.blue});
    PutChunk(out, "PLTE", palette);
    // Each row: filter type 0, then one byte a picture pixel, which holds the
    // two PNG pixels it is shown as.
    Bytes raw;
    raw.reserve(kPngHeight * (1 + kPictureWidth));
    for (int y = 0; y < kPngHeight; ++y) {
        raw.push_back(0);
        for (int x = 0; x < kPictureWidth; ++x)
            raw.push_back(static_cast<std::uint8_t>((pixels[y * kPictureWidth + x] & 0x0F) * 0x11));
    }
    PutChunk(out, "IDAT", StoreInZlib(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace zemra
