// The few library functions the compiler may call on its own for copies and
// clears of structures. Built without loop pattern recognition, so that the
// loops here do not turn into calls of themselves.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
    auto* to = static_cast<uint8_t*>(destination);
    auto* from = static_cast<const uint8_t*>(source);
    while (count--) *to++ = *from++;
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
    auto* to = static_cast<uint8_t*>(destination);
    auto* from = static_cast<const uint8_t*>(source);
    if (to < from) {
        while (count--) *to++ = *from++;
    } else {
        while (count--) to[count] = from[count];
    }
    return destination;
}

void* memset(void* destination, int value, size_t count) {
    auto* to = static_cast<uint8_t*>(destination);
    while (count--) *to++ = static_cast<uint8_t>(value);
    return destination;
}

}  // extern "C"
