#include "screens/imagefile.h"

#include <stdexcept>

#include "files/filepath.h"
#include "files/inputfile.h"
#include "rombuild/imagelayout.h"

namespace zemra::screens {

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& path) {
    // A cartridge holds no more; a FIFO or a device is refused rather than
    // waited on or read for ever.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (ReadInputFile(Utf8FromPath(path), kCartridgeSize, bytes, &reason) != InputFault::NONE)
        throw std::runtime_error("cannot read " + Utf8FromPath(path) + ": " + reason);
    return bytes;
}

}  // namespace zemra::screens
