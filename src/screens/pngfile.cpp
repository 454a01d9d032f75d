#include "screens/pngfile.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace zemra::screens {

namespace {

// libpng reports errors through a longjmp or this handler; turning them into
// an exception would unwind through C frames, so the handler only counts.
struct PngFailure {
    bool failed = false;
};

void RecordError(png_structp png, png_const_charp) {
    static_cast<PngFailure*>(png_get_error_ptr(png))->failed = true;
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

bool WriteRows(std::FILE* file, int width, int height, const std::vector<std::uint8_t>& rgb) {
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, RecordError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !failure.failed;
}

}  // namespace

void WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        throw std::runtime_error("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels needs " + std::to_string(width * height * 3) + " bytes");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    bool written = WriteRows(file, width, height, rgb);
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace zemra::screens
