// LZW expansion of arbitrary streams: the first two bytes pick the length
// to produce (up to 65535), the rest is the stored stream. The expansion
// to fewer bytes must be the start of the longer one: a decoder that reads
// or keeps anything past what it wrote would break that. Output buffers
// are exactly as long as asked for, so that a write past them is seen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "agiread/error.h"
#include "agiread/lzw.h"

namespace {

// True when the expansion ended fatally, as a damaged chain makes it.
bool Expand(const std::vector<std::uint8_t>& stored, std::vector<std::uint8_t>& output) {
    try {
        zemra::ExpandLzw(stored.data(), stored.size(), output.data(), output.size());
    } catch (const zemra::Error&) {
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t length = data[0] | (data[1] << 8);
    // An exact-size copy so that a read past the stored bytes is seen.
    const std::vector<std::uint8_t> stored(data + 2, data + size);
    std::vector<std::uint8_t> whole(length, 0xEE);
    std::vector<std::uint8_t> half(length / 2, 0xEE);
    const bool wholeFailed = Expand(stored, whole);
    const bool halfFailed = Expand(stored, half);
    // The chain limit that ends the short expansion ends the long one too.
    if (halfFailed && !wholeFailed) std::abort();
    if (!std::equal(half.begin(), half.end(), whole.begin())) std::abort();
    return 0;
}
