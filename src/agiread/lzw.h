// AGI version 3 LZW resource compression.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zemra {

// What an expansion came to, for the warnings about records whose header
// does not match their data: the bytes the stream gave (at most the length
// asked for), whether it ended on its end code (at or before that length),
// and whether its codes ran on past the stored bytes, where they read as
// zeros.
struct LzwResult {
    std::size_t expanded = 0;
    bool endCode = false;
    bool pastStoredBytes = false;
};

// Expands the stored bytes input[0, inputLength) into at most `length`
// bytes at output; a stream that ends early leaves the rest as it was.
// A damaged code chain throws an Error of kind DamagedGame,
// "lzw: error in code expansion.\n", after writing what came before it.
LzwResult ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length);

}  // namespace zemra
