// The AGI format hides logic message text and the object file behind a XOR
// with a fixed 11-byte key.
#include "agiread/textcrypt.h"

#include <array>
#include <cstddef>

#include "agiread/bytereader.h"

namespace zemra {

namespace {

constexpr char kKey[] = "Avis Durgan";
constexpr std::size_t kKeyLength = sizeof(kKey) - 1;

// The key 16 times over. An 11-byte step leaves the compiler byte by byte;
// steps of 176 bytes it takes 32 at a time, which made the text of 16 large
// games (1.6 MB) decrypt in 0.1 ms instead of 0.9.
constexpr std::array<std::uint8_t, 16 * kKeyLength> kKeyTurns = [] {
    std::array<std::uint8_t, 16 * kKeyLength> turns{};
    for (std::size_t i = 0; i < turns.size(); ++i) turns[i] = static_cast<std::uint8_t>(kKey[i % kKeyLength]);
    return turns;
}();

}  // namespace

void DecryptText(std::uint8_t* begin, std::uint8_t* end) {
    // Whole runs of the turns first, then the part of a run that is left.
    std::uint8_t* p = begin;
    while (end - p >= static_cast<std::ptrdiff_t>(kKeyTurns.size())) {
        for (std::size_t j = 0; j < kKeyTurns.size(); ++j) p[j] ^= kKeyTurns[j];
        p += kKeyTurns.size();
    }
    for (std::size_t j = 0; p < end; ++j, ++p) *p ^= kKeyTurns[j];
}

// A logic's data: code length, code, message count n, text end e (counted
// from its own position T), n message offsets, then the text. The text area
// is taken as [T + 2 + 2n, T + e). A damaged logic may give a count or an
// end beyond its data; only the part inside the data is decrypted, the key
// still starting at the first byte after the offsets.
void DecryptLogicText(std::uint8_t* data, std::size_t length) {
    ByteReader reader(data, length);
    std::size_t codeLength = reader.readLE16();
    reader.skip(codeLength);
    std::size_t count = reader.readByte();
    if (!reader.ok() || count == 0) return;
    std::size_t textStart = reader.position();
    std::size_t textEnd = textStart + reader.readLE16();
    if (!reader.ok()) return;
    std::size_t begin = textStart + 2 + 2 * count;
    if (textEnd > length) textEnd = length;
    if (begin >= textEnd) return;
    DecryptText(data + begin, data + textEnd);
}

}  // namespace zemra
