#include "cli/pngencode.h"

#include <new>
#include <string_view>

#include "cli/pngwrite.h"
#include "picdraw/picdraw.h"

#include <zlib.h>

namespace zemra {

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores its numbers most significant byte first.
void PutBE32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The image data as one zlib stream, compressed with zlib itself.
Bytes CompressForPng(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();  // zlib fails only for want of memory here
    out.resize(size);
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
    PutChunk(out, "IDAT", CompressForPng(raw));
    PutChunk(out, "IEND", {});
    return out;
}

Bytes EncodeIndexedPng(int width, int height, const Bytes& pixels, const std::vector<PictureColour>& palette) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBE32(header, static_cast<std::uint32_t>(width));
    PutBE32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits a pixel, paletted, no interlace
    PutChunk(out, "IHDR", header);
    Bytes colours;
    for (const PictureColour& colour : palette) colours.insert(colours.end(), {colour.red, colour.green, colour.blue});
    PutChunk(out, "PLTE", colours);
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        raw.insert(raw.end(), row, row + width);
    }
    PutChunk(out, "IDAT", CompressForPng(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace zemra
