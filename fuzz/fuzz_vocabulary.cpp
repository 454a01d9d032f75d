// Vocabulary lookups over arbitrary vocabulary files. The first byte gives
// the length (0 to 15) of a word taken from the bytes after it, looked up
// with a few fixed words; the rest is the file, in a buffer exactly as
// long as its bytes so that a read past them is caught.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wordlist/vocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::size_t wordLength = data[0] & 0x0F;
    if (size - 1 < wordLength) wordLength = size - 1;
    const std::string fromInput(reinterpret_cast<const char*>(data + 1), wordLength);
    const std::vector<std::uint8_t> vocabulary(data + 1 + wordLength, data + size);

    const char* const fixed[] = {"look", "look at", "", " ", "a", "lie down", "\xff"};
    for (const char* word : fixed) {
        std::int32_t value = zemra::LookupVocabulary(word, vocabulary);
        if (value < -1 || value > 0xFFFF) __builtin_trap();
    }
    // c_str() ends the word at its first zero byte, as a record text would.
    std::int32_t value = zemra::LookupVocabulary(fromInput.c_str(), vocabulary);
    if (value < -1 || value > 0xFFFF) __builtin_trap();
    // The walk that finds the file's fault stays inside it too; a file with
    // no bytes has no end marker.
    const std::string fault = zemra::FindVocabularyFault(vocabulary);
    if (vocabulary.empty() && fault.empty()) __builtin_trap();
    return 0;
}
