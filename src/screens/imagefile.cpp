#include "screens/imagefile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zemra::screens {

std::vector<std::uint8_t> ReadImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

}  // namespace zemra::screens
