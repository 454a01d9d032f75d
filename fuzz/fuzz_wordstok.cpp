// The whole word list step over arbitrary WORDS.TOK files, written into a
// temp game folder that lives for one run only, with a tiny vocabulary
// file beside it. Each input is built twice with one text buffer, as two
// games of a build, so that the second decodes over what the first left.
// What must hold for any file is checked, and a breach traps.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "agiread/fatal.h"
#include "wordlist/dictionary.h"
#include "wordlist/vocabulary.h"
#include "wordlist/wordlist.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool TextBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void CheckWordList(zemra::WordData& words) {
    Check(words.dictionaryBuffer.size() <= zemra::kDictionaryBufferSize);
    if (!words.wordRecords) return;
    const std::vector<zemra::WordRecord>& records = *words.wordRecords;
    Check(!records.empty() && records.back().number == 0);
    for (std::size_t i = 0; i < records.size() && records[i].number != 0; ++i) {
        Check(records[i].number <= zemra::kWordNumberMask);
        Check(records[i].text.size() <= zemra::kMaxWordLength);
        if (i > 0) Check(!TextBefore(records[i].text, records[i - 1].text));
        // As the block writer uses the records.
        zemra::LookupVocabulary(records[i].text.c_str(), words.vocabularyData);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zemra-fuzz-wordstok-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    WriteFile(folder / "words.tok", data, size);
    const std::uint8_t vocabulary[] = {7, 0x80, 0, 'l', 'o', 'o', 'k', 0, 6, 0x01, 0, 'a', 'x', 'e', 0, 0};
    WriteFile(folder / "vocab.bin", vocabulary, sizeof vocabulary);

    zemra::GameSpec game;
    game.folder = folder.string() + zemra::kPathSeparator;
    zemra::WordTextBuffer wordText{};
    for (int run = 0; run < 2; ++run) {
        zemra::WordData words;
        zemra::WordsTokFacts facts;
        try {
            Check(zemra::BuildWordList(game, (folder / "vocab.bin").string(), words, wordText, facts) == 1);
            CheckWordList(words);
            zemra::GameReport report;
            report.wordsTok = facts;
            zemra::DescribeGameProblems(game, report, true);
        } catch (const zemra::FatalError&) {
            // A file that cannot be read ends the build: expected.
        }
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return 0;
}
