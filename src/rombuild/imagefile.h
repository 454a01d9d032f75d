// The image on its way to the output: the one way it leaves the build.
//
// The game blocks go out one after another as each game is added, written
// from the memory the game was read into, so that the build holds one
// game's records and never the whole image: a page a process touches for
// the first time costs a fault and a page of zeros, and a 17 MB image
// copied into memory of its own cost more than writing it. The shell
// (interpreter image, header and game table) goes out last, at the start
// of the file, once every table entry is known. An output that has no
// position (a pipe, a terminal) gets the same bytes in file order: its
// blocks are held in memory until the shell is known. An image asked for
// in memory (for standard output) is laid out in the caller's vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "files/largememory.h"
#include "files/outputfile.h"

namespace zemra {

class ImageFile {
public:
    // Opens the output, an Error of kind OutputFile when it cannot be, and
    // leaves room for a shell of `shellSize` bytes before the first block.
    // Throws std::bad_alloc when an output without a position gets no
    // memory to hold the blocks in.
    ImageFile(const std::string& outputName, std::size_t shellSize);
    // The image into `memory`, which it replaces; nothing is opened.
    ImageFile(std::vector<std::uint8_t>& memory, std::size_t shellSize);

    // The file offset of the next block: the bytes written so far, the
    // shell's room included.
    std::size_t size() const { return size_; }

    // Writes the next piece of the game blocks; an Error of kind
    // OutputWrite when that fails.
    void Append(std::span<const std::uint8_t> bytes);

    // Writes the shell, of the size given when the output was opened, at
    // the start and puts the file in the output's place; an Error of kind OutputWrite when that fails. Until then the
    // previous output, or no file, stays as it was.
    void Finish(std::span<const std::uint8_t> shell);

private:
    void Write(std::span<const std::uint8_t> bytes);

    OutputFile output_;
    std::size_t shellSize_ = 0;
    std::size_t size_ = 0;
    // The blocks, for an output without a position; room for the whole
    // cartridge, touched only as far as the blocks go.
    std::unique_ptr<LargeBuffer> held_;
    std::vector<std::uint8_t>* memory_ = nullptr;
};

}  // namespace zemra
