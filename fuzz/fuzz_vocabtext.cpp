// The vocabulary text compiler over arbitrary bytes: whatever the text
// holds, every message is UTF-8 without control characters (nothing of the
// text is shown raw), and a text that compiles lists back to a text that
// compiles to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "agiread/windows1252.h"
#include "cli/vocabtext.h"

namespace {

// Well-formed UTF-8 with no control character: each character as
// Utf8PrefixLength delimits it is either one ASCII byte above the controls
// or a sequence of more than one byte.
bool IsShowable(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = zemra::Utf8PrefixLength(text.substr(at), 1);
        const auto first = static_cast<std::uint8_t>(text[at]);
        if (length == 1 && (first < 0x20 || first >= 0x7F)) return false;
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const zemra::VocabularyCompileResult result = zemra::CompileVocabularyText(text);
    for (const std::vector<std::string>* messages : {&result.errors, &result.notes})
        for (const std::string& message : *messages)
            if (!IsShowable(message)) std::abort();
    if (!result.errors.empty()) return 0;
    if (result.bytes.empty() || result.bytes.back() != 0) std::abort();
    const zemra::VocabularyListResult listed = zemra::ListVocabularyFile(result.bytes);
    if (!listed.error.empty() || listed.records != result.records) std::abort();
    if (zemra::CompileVocabularyText(listed.text).bytes != result.bytes) std::abort();
    return 0;
}
