#include "cli/pngencode.h"

#include <new>
#include <span>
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

// A paletted PNG of `rows` (each a filter type byte, then the row's
// pixels at `bitDepth` bits each) with no interlace.
Bytes EncodePalettedPng(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                        std::span<const PictureColour> palette, const Bytes& rows) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBE32(header, width);
    PutBE32(header, height);
    header.insert(header.end(), {bitDepth, 3, 0, 0, 0});  // paletted, no interlace
    PutChunk(out, "IHDR", header);
    Bytes colours;
    for (const PictureColour& colour : palette) colours.insert(colours.end(), {colour.red, colour.green, colour.blue});
    PutChunk(out, "PLTE", colours);
    PutChunk(out, "IDAT", CompressForPng(rows));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace

Bytes EncodePicturePng(const std::uint8_t* pixels) {
    // Each row: filter type 0, then one byte a picture pixel, which holds the
    // two PNG pixels of 4 bits it is shown as.
    Bytes raw;
    raw.reserve(kPngHeight * (1 + kPictureWidth));
    for (int y = 0; y < kPngHeight; ++y) {
        raw.push_back(0);
        for (int x = 0; x < kPictureWidth; ++x)
            raw.push_back(static_cast<std::uint8_t>((pixels[y * kPictureWidth + x] & 0x0F) * 0x11));
    }
    return EncodePalettedPng(kPngWidth, kPngHeight, 4, kEgaPalette, raw);
}

Bytes EncodeIndexedPng(int width, int height, const Bytes& pixels, const std::vector<PictureColour>& palette) {
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        raw.insert(raw.end(), row, row + width);
    }
    return EncodePalettedPng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8, palette, raw);
}

}  // namespace zemra
