// LZW expansion of arbitrary streams: the first two bytes pick the length
// to produce (up to 65535), the rest is the stored stream. Each stream is
// expanded twice, by a fresh expander and by one that has expanded every
// stream before it, which must agree byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "agiread/error.h"
#include "agiread/lzw.h"

namespace {

// The bytes written and whether the expansion ended fatally.
bool Expand(zemra::LzwExpander& expander, const std::vector<std::uint8_t>& stored, std::vector<std::uint8_t>& output) {
    try {
        expander.expand(stored.data(), stored.size(), output.data(), output.size());
    } catch (const zemra::Error&) {
        // A self-referring table is rejected: the expected outcome.
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t length = data[0] | (data[1] << 8);
    // An exact-size copy so that a read past the stored bytes is seen.
    std::vector<std::uint8_t> stored(data + 2, data + size);
    std::vector<std::uint8_t> fresh(length, 0xEE);
    std::vector<std::uint8_t> reused(length, 0xEE);
    zemra::LzwExpander once;
    static zemra::LzwExpander shared;
    const bool freshFailed = Expand(once, stored, fresh);
    const bool reusedFailed = Expand(shared, stored, reused);
    if (freshFailed != reusedFailed || fresh != reused) std::abort();
    return 0;
}
