// AGI version 3 LZW resource compression.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zemra {

// Expands the stored bytes input[0, inputLength) into exactly `length`
// bytes at output; a stream that ends early leaves the rest as it was.
// A damaged code chain ends the build through ReportFatal with
// "lzw: error in code expansion.\n", after writing what came before it.
// Returns 1.
int ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length);

}  // namespace zemra
