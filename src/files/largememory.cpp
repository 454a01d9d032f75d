#include "files/largememory.h"

#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace zemra {

#ifdef _WIN32
// Windows gives large pages only to programs holding a privilege that users
// lack; the memory is committed at once and cleared page by page as it is
// first touched.
LargeBuffer::LargeBuffer(std::size_t capacity) : mappingSize_(capacity), capacity_(capacity) {
    mapping_ = VirtualAlloc(nullptr, capacity, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (mapping_ == nullptr) throw std::bad_alloc();
    bytes_ = static_cast<std::uint8_t*>(mapping_);
}

LargeBuffer::~LargeBuffer() { VirtualFree(mapping_, 0, MEM_RELEASE); }

void AdviseLargePages(void*, std::size_t) {}
#else
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

std::uintptr_t RoundUp(std::uintptr_t value) { return (value + kLargePage - 1) & ~(kLargePage - 1); }

}  // namespace

// One large page more than asked for, so that the buffer can start on a
// large page's boundary.
LargeBuffer::LargeBuffer(std::size_t capacity) : mappingSize_(capacity + kLargePage), capacity_(capacity) {
    mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    bytes_ = reinterpret_cast<std::uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(mapping_)));
    AdviseLargePages(bytes_, capacity_);
}

LargeBuffer::~LargeBuffer() { munmap(mapping_, mappingSize_); }

void AdviseLargePages(void* memory, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const std::uintptr_t start = RoundUp(reinterpret_cast<std::uintptr_t>(memory));
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(memory) + size) & ~(kLargePage - 1);
    // Where the system uses no large pages, or has none free, the memory
    // works the same in small ones.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)size;
#endif
}
#endif

}  // namespace zemra
