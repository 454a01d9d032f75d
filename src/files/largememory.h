// Memory for the megabytes a build holds at once: the image and a game's
// records.
//
// A page that a process touches for the first time costs a fault: the
// system clears a page and maps it. In 4 KB pages the 17 MB image of 16
// large games and their records came to over 8,000 faults, several
// milliseconds more than reading all the games' files. Where the system
// offers it (Linux), such memory is taken in 2 MB pages instead, one fault
// for every 512 small ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zemra {

// A fixed block of zeroed memory. The whole capacity is reserved at once
// and a page only gets memory when it is first written, so the bytes never
// move and room that is not used costs nothing.
class LargeBuffer {
public:
    // Throws std::bad_alloc when the system has no room.
    explicit LargeBuffer(std::size_t capacity);
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    std::size_t capacity() const { return capacity_; }

private:
    void* mapping_ = nullptr;  // what the system gave, which may start before bytes_
    std::size_t mappingSize_ = 0;
    std::uint8_t* bytes_ = nullptr;
    std::size_t capacity_ = 0;
};

// Asks the system to back [memory, memory + size) with large pages where
// it can: advice only, for memory that another allocator gave (a vector's).
// Only whole 2 MB pages inside the block can be large.
void AdviseLargePages(void* memory, std::size_t size);

}  // namespace zemra
