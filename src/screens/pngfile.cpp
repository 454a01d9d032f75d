#include "screens/pngfile.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "files/filepath.h"
#include "files/outputfile.h"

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

// The encoded file goes into memory piece by piece; the file layer writes
// it whole. The room is reserved beforehand, so that no exception has to
// cross libpng's C frames.
void AppendPiece(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    if (bytes->capacity() - bytes->size() < length) png_error(png, "more bytes than the room reserved");
    bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

bool WriteRows(std::vector<std::uint8_t>& bytes, int width, int height, const std::vector<std::uint8_t>& rgb) {
    PngFailure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, RecordError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, AppendPiece, FlushNothing);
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
    // Deflate never makes the rows much larger than they are: a filter
    // byte a row and a few bytes a block come on top.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rgb.size() + static_cast<std::size_t>(height) * 16 + 4096);
    if (!WriteRows(bytes, width, height, rgb)) throw std::runtime_error("cannot encode " + Utf8FromPath(path));
    const std::string problem = WriteFileReplacing(Utf8FromPath(path), bytes);
    if (!problem.empty()) throw std::runtime_error("cannot write " + problem);
}

}  // namespace zemra::screens
