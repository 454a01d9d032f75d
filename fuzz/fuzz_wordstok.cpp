// The decoding of arbitrary WORDS.TOK files and the word list made from
// them, marked from a tiny vocabulary file. Each input is decoded twice
// with one text buffer, as for two games of a build, so that the second
// decodes over what the first left. What must hold for any file is
// checked, and a breach traps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agiread/wordstok.h"
#include "wordlist/vocabulary.h"
#include "wordlist/wordlist.h"
#include "wordlist/wordmarks.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool TextBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void CheckWordList(const zemra::Dictionary& dictionary, const std::vector<std::uint8_t>& vocabulary) {
    Check(dictionary.dictionaryBuffer.size() <= zemra::kDictionaryBufferSize);
    std::optional<std::vector<zemra::WordRecord>> list = zemra::BuildWordList(dictionary);
    if (!list) return;
    std::vector<zemra::WordRecord>& records = *list;
    Check(!records.empty() && records.back().number == 0);
    for (std::size_t i = 0; i < records.size() && records[i].number != 0; ++i) {
        Check(records[i].number <= zemra::kWordNumberMask);
        Check(records[i].text.size() <= zemra::kMaxWordLength);
        if (i > 0) Check(!TextBefore(records[i].text, records[i - 1].text));
        zemra::LookupVocabulary(records[i].text.c_str(), vocabulary);
    }
    zemra::MarkWordRecords(records, vocabulary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> wordsTok(data, data + size);
    const std::vector<std::uint8_t> vocabulary = {7, 0x80, 0, 'l', 'o', 'o', 'k', 0, 6, 0x01, 0, 'a', 'x', 'e', 0, 0};
    zemra::WordTextBuffer wordText{};
    for (int run = 0; run < 2; ++run) {
        zemra::Dictionary dictionary;
        zemra::GameReport report;
        zemra::DecodeDictionary(wordsTok, dictionary, wordText, report.wordsTok);
        CheckWordList(dictionary, vocabulary);
        zemra::DescribeGameProblems(zemra::GameSpec{}, report, true);
    }
    return 0;
}
