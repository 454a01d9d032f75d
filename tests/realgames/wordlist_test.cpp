// The word list of every real game folder, built the way a build does it:
// one text buffer carried from game to game. Checked for what must hold
// in any game, and for the oddities of a few named ones.
#include "wordlist/wordlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "agiread/error.h"
#include "agiread/gamefiles.h"
#include "support/tempdir.h"
#include "wordlist/dictionary.h"
#include "wordlist/vocabulary.h"

namespace zemra {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> GameFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    for (fs::directory_iterator it(ZEMRA_AGI_GAMES_DIR, error), end; !error && it != end; it.increment(error))
        if (it->is_directory()) folders.push_back(it->path().filename().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

bool TextBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

struct GameWords {
    std::optional<std::vector<WordRecord>> records;
    std::set<std::pair<std::uint16_t, std::string>> entries;  // as decoded, before any removal
};

class RealGameWordListTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::is_directory(ZEMRA_AGI_GAMES_DIR)) GTEST_SKIP() << "no real games at " << ZEMRA_AGI_GAMES_DIR;
    }

    GameWords Build(const std::string& folder) {
        GameSpec game;
        game.folder = (fs::path(ZEMRA_AGI_GAMES_DIR) / folder).string() + kPathSeparator;
        GameWords result;
        Dictionary dictionary;
        WordsTokFacts facts;
        DecodeDictionary(LoadWholeFile(game, "words.tok"), dictionary, wordText, facts);
        ForEachDictionaryEntry(dictionary, [&](std::size_t, std::uint16_t number, std::string_view text) {
            result.entries.emplace(number, std::string(text));
            return false;
        });
        result.records = BuildWordList(dictionary);
        return result;
    }

    WordTextBuffer wordText{};
};

TEST_F(RealGameWordListTest, EveryGameGivesASortedTableOfItsOwnWords) {
    std::vector<std::string> folders = GameFolders();
    ASSERT_FALSE(folders.empty());
    std::size_t withWords = 0;
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        GameWords game;
        try {
            game = Build(folder);
        } catch (const Error& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        if (!game.records) {
            EXPECT_TRUE(game.entries.empty());
            continue;
        }
        const std::vector<WordRecord>& records = *game.records;
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().number, 0);

        std::set<std::uint16_t> recordNumbers;
        std::size_t count = 0;
        for (; count < records.size() && records[count].number != 0; ++count) {
            const WordRecord& record = records[count];
            EXPECT_LT(record.number, 8192) << record.text;
            EXPECT_LE(record.text.size(), kMaxWordLength);
            if (count > 0) {
                EXPECT_FALSE(TextBefore(record.text, records[count - 1].text)) << record.text;
            }
            // Each record is a text of the dictionary under that number.
            EXPECT_TRUE(game.entries.count({record.number, record.text})) << record.number << " " << record.text;
            recordNumbers.insert(record.number);
        }
        for (std::size_t i = count; i < records.size(); ++i) EXPECT_EQ(records[i].number, 0);
        // And every number of the dictionary has a record.
        std::set<std::uint16_t> entryNumbers;
        for (const auto& entry : game.entries)
            if (entry.first != 0) entryNumbers.insert(entry.first);
        EXPECT_EQ(recordNumbers, entryNumbers);
        if (count > 0) ++withWords;
    }
    EXPECT_GT(withWords, folders.size() / 2);
}

TEST_F(RealGameWordListTest, TheOddDictionariesOfNamedGames) {
    std::map<std::string, GameWords> games;
    for (const char* folder : {"0fb053", "groza", "qtagistudio-template", "gourdb"}) {
        if (!fs::is_directory(fs::path(ZEMRA_AGI_GAMES_DIR) / folder)) GTEST_SKIP() << folder << " is missing";
        games[folder] = Build(folder);
    }
    // An all-zero letter table: no table at all, although words follow it.
    EXPECT_FALSE(games["0fb053"].records);

    // Six bytes of placeholder: three offsets far past the end, each letter
    // a list of its end byte alone.
    ASSERT_TRUE(games["groza"].records);
    EXPECT_EQ(games["groza"].records->size(), 3u);
    EXPECT_EQ(games["groza"].records->front().number, 0);

    // The first section starts at 51, on the last byte of the letter table.
    const auto& tmpl = games["qtagistudio-template"].records;
    ASSERT_TRUE(tmpl);
    auto has = [&](const char* text) {
        return std::any_of(tmpl->begin(), tmpl->end(),
                           [&](const WordRecord& r) { return r.number != 0 && r.text == text; });
    };
    EXPECT_TRUE(has("look"));

    // Words numbered from 10000 on have no record; the others are there.
    const auto& gourd = games["gourdb"].records;
    ASSERT_TRUE(gourd);
    EXPECT_GT(gourd->size(), 100u);
    for (const WordRecord& r : *gourd) EXPECT_NE(r.text, "basket") << r.number;
}

}  // namespace
}  // namespace zemra
