// AGI version 3 picture packing: the colour arguments of the picture
// commands 0xF0 and 0xF2 stored as single nibbles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zemra {

// Expands input[0, inputLength) into exactly `length` bytes at output.
// Returns the number of stored bytes the expansion took; more than
// inputLength when it ran past them, reading zeros there.
std::size_t ExpandPicture(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                          std::size_t length);

}  // namespace zemra
