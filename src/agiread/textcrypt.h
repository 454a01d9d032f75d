// The AGI format's XOR key over logic message text and the object file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zemra {

// XORs [begin, end) with the 11-byte key "Avis Durgan", key position 0 at begin.
void DecryptText(std::uint8_t* begin, std::uint8_t* end);

// Decrypts the message text area of a logic's data (code length, code,
// message count, text end, offsets, text), never touching bytes outside
// data[0, length).
void DecryptLogicText(std::uint8_t* data, std::size_t length);

}  // namespace zemra
