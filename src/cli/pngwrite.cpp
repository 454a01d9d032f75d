#include "cli/pngwrite.h"

#ifdef _WIN32
#include "cli/pngencode.h"
#else
#include <png.h>
#endif

#include <cstdio>
#include <new>
#include <vector>

#include "files/outputfile.h"
#include "picdraw/picdraw.h"

namespace zemra {

namespace {

// Each byte of a 4-bit row holds two PNG pixels: one picture pixel doubled.
constexpr int kRowBytes = kPngWidth / 2;
static_assert(kRowBytes == kPictureWidth);

#ifndef _WIN32
// libpng hands the encoded file over piece by piece; it goes into memory,
// and the file layer writes it whole.
void AppendPiece(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    if (bytes->capacity() - bytes->size() < length) {
        // A picture fits the room reserved; more would be libpng's fault,
        // and an exception must not cross its C frames.
        bool grown = true;
        try {
            bytes->reserve(bytes->size() + length + (1 << 15));
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        if (!grown) png_error(png, "no memory for the PNG file");
    }
    bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng reports errors by longjmp, so this function holds nothing that
// needs a destructor; `rows` are ready before it starts. Returns false
// after a libpng error, whose text is in `message`.
bool EncodePng(std::vector<std::uint8_t>& bytes, png_bytep* rows, char* message, std::size_t messageSize,
               int width = kPngWidth, int height = kPngHeight, int depth = 4,
               const std::vector<PictureColour>& colours = std::vector<PictureColour>(kEgaPalette, kEgaPalette + 16)) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        std::snprintf(message, messageSize, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        std::snprintf(message, messageSize, "libpng failed to write the image");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &bytes, AppendPiece, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    const int count = static_cast<int>(colours.size());
    for (int i = 0; i < count; ++i) palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
    png_set_PLTE(png, info, palette, count);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
#endif

}  // namespace

std::string EncodePictureFile(const std::uint8_t* pixels, std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
    // No libpng for this system: the file is encoded here.
    bytes = EncodePicturePng(pixels);
#else
    std::vector<std::uint8_t> packed(kPngHeight * kRowBytes);
    png_bytep rows[kPngHeight];
    for (int y = 0; y < kPngHeight; ++y) {
        rows[y] = &packed[y * kRowBytes];
        for (int x = 0; x < kRowBytes; ++x)
            rows[y][x] = static_cast<std::uint8_t>((pixels[y * kPictureWidth + x] & 0x0F) * 0x11);
    }
    bytes.clear();
    bytes.reserve(1 << 16);
    char message[128] = "";
    if (!EncodePng(bytes, rows, message, sizeof message)) return message;
#endif
    return "";
}

std::string WritePicturePng(const std::string& path, const std::uint8_t* pixels) {
    std::vector<std::uint8_t> bytes;
    const std::string problem = EncodePictureFile(pixels, bytes);
    return problem.empty() ? WriteFileReplacing(path, bytes) : problem;
}

std::string EncodeIndexedFile(int width, int height, const std::vector<std::uint8_t>& pixels,
                              const std::vector<PictureColour>& palette, std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
    bytes = EncodeIndexedPng(width, height, pixels, palette);
#else
    std::vector<std::uint8_t> copy(pixels);  // libpng takes rows it may not change as non-const
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = &copy[static_cast<std::size_t>(y) * width];
    bytes.clear();
    bytes.reserve(copy.size() / 2 + (1 << 12));
    char message[128] = "";
    if (!EncodePng(bytes, rows.data(), message, sizeof message, width, height, 8, palette)) return message;
#endif
    return "";
}

std::string WriteIndexedPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
                            const std::vector<PictureColour>& palette) {
    std::vector<std::uint8_t> bytes;
    const std::string problem = EncodeIndexedFile(width, height, pixels, palette, bytes);
    return problem.empty() ? WriteFileReplacing(path, bytes) : problem;
}

}  // namespace zemra
