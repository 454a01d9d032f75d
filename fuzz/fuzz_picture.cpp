// Picture nibble expansion of arbitrary streams: the first two bytes pick
// the length to produce, the rest is the stored stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "agiread/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t length = data[0] | (data[1] << 8);
    std::vector<std::uint8_t> stored(data + 2, data + size);
    std::vector<std::uint8_t> output(length);
    zemra::ExpandPicture(stored.data(), stored.size(), output.data(), output.size());
    return 0;
}
