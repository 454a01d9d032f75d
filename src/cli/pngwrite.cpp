#include "cli/pngwrite.h"

#ifdef _WIN32
#include "cli/pngencode.h"
#else
#include <png.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/filepath.h"
#include "picdraw/picdraw.h"

namespace zemra {

namespace {

// Each byte of a 4-bit row holds two PNG pixels: one picture pixel doubled.
constexpr int kRowBytes = kPngWidth / 2;
static_assert(kRowBytes == kPictureWidth);

#ifndef _WIN32
// libpng reports errors by longjmp, so this function holds nothing that
// needs a destructor; `rows` are ready before it starts. Returns false
// after a libpng error, whose text is in `message`.
bool WritePng(std::FILE* file, png_bytep* rows, char* message, std::size_t messageSize) {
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
    png_init_io(png, file);
    png_set_IHDR(png, info, kPngWidth, kPngHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {kEgaPalette[i].red, kEgaPalette[i].green, kEgaPalette[i].blue};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
#endif

std::FILE* OpenForWriting(const std::string& path) {
#ifdef _WIN32
    return _wfopen(PathFromUtf8(path).c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

}  // namespace

std::string WritePicturePng(const std::string& path, const std::uint8_t* pixels) {
    const std::string partial = path + ".part";
    std::FILE* file = OpenForWriting(partial);
    if (!file) return "cannot create " + partial + ": " + std::strerror(errno);
    char message[128] = "";
#ifdef _WIN32
    // No libpng for this system: the file is encoded here.
    const std::vector<std::uint8_t> bytes = EncodePicturePng(pixels);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
#else
    std::vector<std::uint8_t> packed(kPngHeight * kRowBytes);
    png_bytep rows[kPngHeight];
    for (int y = 0; y < kPngHeight; ++y) {
        rows[y] = &packed[y * kRowBytes];
        for (int x = 0; x < kRowBytes; ++x)
            rows[y][x] = static_cast<std::uint8_t>((pixels[y * kPictureWidth + x] & 0x0F) * 0x11);
    }
    bool written = WritePng(file, rows, message, sizeof message);
#endif
    bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (!written || !closed) {
        std::filesystem::remove(PathFromUtf8(partial), error);
        return written || message[0] == 0 ? "cannot write " + partial : std::string(message);
    }
    std::filesystem::rename(PathFromUtf8(partial), PathFromUtf8(path), error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(PathFromUtf8(partial), ignored);
        return "cannot rename " + partial + " to " + path + ": " + error.message();
    }
    return "";
}

}  // namespace zemra
