// The picture renderer over arbitrary streams, drawn from a buffer of
// exactly the input's size so that any read past its end is caught. The
// canvas is reused: every drawing starts by clearing it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "picdraw/picdraw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<zemra::PictureCanvas> canvas = std::make_unique<zemra::PictureCanvas>();
    std::vector<std::uint8_t> stream(data, data + size);
    for (int major : {2, 3}) {  // the pen shapes of both interpreter generations
        zemra::PictureDrawResult result = zemra::DrawPicture(stream.data(), stream.size(), major, *canvas);
        if (result.end > size) __builtin_trap();
        for (std::uint8_t pixel : canvas->visual)
            if (pixel > 15) __builtin_trap();
        for (std::uint8_t pixel : canvas->priority)
            if (pixel > 15) __builtin_trap();
    }
    return 0;
}
