// AGI version 3 LZW resource compression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zemra {

// How the last stream expanded ended, for the warnings about damaged
// resources: on the end code (at or before the length asked for), and
// whether its codes ran on past the stored bytes, where they read as zeros.
struct LzwStreamEnd {
    bool endCode = false;
    bool pastStoredBytes = false;
};

// The working storage of the expansion: the code table and the text being
// expanded. A game's packing expands hundreds of resources with one
// expander, so that each resource does not set them up anew; every
// expansion starts from the same state whatever came before.
class LzwExpander {
public:
    LzwExpander();
    ~LzwExpander();
    LzwExpander(const LzwExpander&) = delete;
    LzwExpander& operator=(const LzwExpander&) = delete;

    // Expands the stored bytes input[0, inputLength) into exactly `length`
    // bytes at output (a stream that ends early leaves the rest as it was).
    // A damaged code chain throws an Error of kind DamagedGame,
    // "lzw: error in code expansion.\n", after writing what came before it.
    void expand(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length);

    // The same expansion into the expander's own text: the bytes expanded,
    // at most `length`, which stay there until the next expansion. A
    // damaged code chain ends the build as above, and nothing is handed out.
    std::span<const std::uint8_t> expanded(const std::uint8_t* input, std::size_t inputLength, std::size_t length);

    // How the last expansion's stream ended.
    LzwStreamEnd streamEnd() const { return end_; }

    struct Table;

private:
    std::size_t expandToText(const std::uint8_t* input, std::size_t inputLength, std::size_t length, bool& failed);

    std::unique_ptr<Table> table_;
    std::vector<std::uint8_t> text_;
    LzwStreamEnd end_;
};

// LzwExpander::expand with an expander of its own.
void ExpandLzw(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output, std::size_t length);

}  // namespace zemra
