/*
 * Sends the image out by one of three routes chosen at construction: the caller's vector, a file
 * that can seek, or held memory for an output that cannot. On each route size_ starts at the
 * shell's size, so it is the file offset of the next block; Finish comes after the last Append.
 */
#include "rombuild/imagefile.h"

#include <algorithm>

#include "agiread/error.h"
#include "rombuild/imagelayout.h"

namespace zemra {

namespace {

const char kOutputMessage[] = "Error opening file for output!";
const char kWriteMessage[] = "Error writing output file!";

}  // namespace

ImageFile::ImageFile(const std::string& outputName, std::size_t shellSize) : shellSize_(shellSize), size_(shellSize) {
    if (!output_.Open(outputName)) throw Error(ErrorKind::OutputFile, kOutputMessage, output_.problem());
    if (output_.CanSeek()) {
        // Skips the shell's room: with two games the shell takes 0x20020 + 2 * 80 = 131264 bytes,
        // and the first block starts at that offset.
        if (!output_.Seek(shellSize)) throw Error(ErrorKind::OutputWrite, kWriteMessage, output_.problem());
        return;
    }
    held_ = std::make_unique<LargeBuffer>(kCartridgeSize);
}

ImageFile::ImageFile(std::vector<std::uint8_t>& memory, std::size_t shellSize)
    : shellSize_(shellSize), size_(shellSize), memory_(&memory) {
    memory.assign(shellSize, 0);
}

void ImageFile::Write(std::span<const std::uint8_t> bytes) {
    if (!output_.Write(bytes.data(), bytes.size()))
        throw Error(ErrorKind::OutputWrite, kWriteMessage, output_.problem());
}

void ImageFile::Append(std::span<const std::uint8_t> bytes) {
    if (memory_) {
        memory_->insert(memory_->end(), bytes.begin(), bytes.end());
    } else if (held_) {
        // Each block at its file offset. The driver appends only blocks
        // that end inside the cartridge, and so inside the memory.
        const std::size_t at = std::min(size_, held_->capacity());
        std::copy_n(bytes.data(), std::min(bytes.size(), held_->capacity() - at), held_->data() + at);
    } else {
        Write(bytes);
    }
    // Grows by the full count even where the copy into held memory was cut short, which is why
    // Finish limits it to the capacity again.
    size_ += bytes.size();
}

void ImageFile::Finish(std::span<const std::uint8_t> shell) {
    if (memory_) {
        std::copy_n(shell.data(), std::min(shell.size(), shellSize_), memory_->begin());
        return;
    }
    if (held_) {
        Write(shell);
        // Held memory is indexed by file offset, so the blocks begin at shellSize_ and the bytes
        // before that are skipped.
        Write({held_->data() + shellSize_, std::min(size_, held_->capacity()) - shellSize_});
    } else {
        if (!output_.Seek(0)) throw Error(ErrorKind::OutputWrite, kWriteMessage, output_.problem());
        Write(shell);
    }
    if (!output_.Commit()) throw Error(ErrorKind::OutputWrite, kWriteMessage, output_.problem());
}

}  // namespace zemra
