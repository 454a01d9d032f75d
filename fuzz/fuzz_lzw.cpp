// LZW expansion of arbitrary streams: the first two bytes pick the length
// to produce (up to 65535), the rest is the stored stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "agiread/fatal.h"
#include "agiread/lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t length = data[0] | (data[1] << 8);
    // An exact-size copy so that a read past the stored bytes is seen.
    std::vector<std::uint8_t> stored(data + 2, data + size);
    std::vector<std::uint8_t> output(length);
    try {
        zemra::ExpandLzw(stored.data(), stored.size(), output.data(), output.size());
    } catch (const zemra::FatalError&) {
        // A self-referring table is rejected: the expected outcome.
    }
    return 0;
}
