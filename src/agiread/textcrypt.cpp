// The AGI format hides logic message text and the object file behind a XOR
// with a fixed 11-byte key.
#include "agiread/textcrypt.h"

#include <cstddef>

#include "agiread/bytereader.h"

namespace zemra {

namespace {

constexpr char kKey[] = "Avis Durgan";
constexpr std::size_t kKeyLength = sizeof(kKey) - 1;

}  // namespace

void DecryptText(std::uint8_t* begin, std::uint8_t* end) {
    // Whole turns of the key first, then the part of a turn that is left.
    std::uint8_t* p = begin;
    while (end - p >= static_cast<std::ptrdiff_t>(kKeyLength)) {
        for (std::size_t j = 0; j < kKeyLength; ++j) p[j] ^= static_cast<std::uint8_t>(kKey[j]);
        p += kKeyLength;
    }
    for (std::size_t j = 0; p < end; ++j, ++p) *p ^= static_cast<std::uint8_t>(kKey[j]);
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
