// What a game folder holds, read by the core's own readers, as the screens
// tests expect the console to show it: nothing here comes from the image.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "agiread/gamefiles.h"
#include "agiread/gamedata.h"
#include "agiread/gamespec.h"
#include "agiread/profiles.h"
#include "agiread/readgame.h"
#include "files/inputfile.h"
#include "picdraw/picdraw.h"
#include "wordlist/vocabulary.h"
#include "wordusage/gamewords.h"

namespace zemra::screenstest {

struct FolderObject {
    int number = 0;
    std::string name;  // Windows-1252 bytes
    int room = 0;
    bool nameInside = true;  // the object file's offset points into its names area
};

struct FolderGame {
    GameSpec spec;
    GameData resources;
    WordData words;  // with the word usage maps the build writes
    std::array<int, kResourceKinds> present{};
    std::vector<int> pictures;          // present picture numbers, ascending
    std::vector<int> views;             // present view numbers, ascending
    std::vector<int> sounds;            // present sound numbers, ascending
    std::vector<FolderObject> objects;  // those with a name
    std::vector<WordRecord> records;    // the word list, sorted, without its end record
    // Word numbers with a text whose vocabulary value has bit 7 set: every
    // record of such a number carries the flag.
    std::set<std::uint16_t> flaggedNumbers;

    // Picture `number`'s stream as the build packs it: version 3 pictures
    // expanded, as they are from the folder's volumes.
    std::vector<std::uint8_t> pictureStream(int number) const { return recordData(PICTURE, number); }
    std::vector<std::uint8_t> soundData(int number) const { return recordData(SOUND, number); }
    std::vector<std::uint8_t> recordData(int kind, int number) const {
        const ResourceSlot& slot = resources.slotTable[kind][number];
        const std::uint8_t* record = resources.packedBuffer.data() + slot.offset;
        std::size_t length = record[3] | (record[4] << 8);
        return std::vector<std::uint8_t>(record + kRecordHeaderSize, record + kRecordHeaderSize + length);
    }

    // View `number`'s record data as the build packs it (version 3 views expanded).
    std::vector<std::uint8_t> viewRecord(int number) const {
        const ResourceSlot& slot = resources.slotTable[VIEW][number];
        const std::uint8_t* record = resources.packedBuffer.data() + slot.offset;
        std::size_t length = record[3] | (record[4] << 8);
        return std::vector<std::uint8_t>(record + kRecordHeaderSize, record + kRecordHeaderSize + length);
    }

    int mappedLogics() const {
        int count = 0;
        for (const auto& map : words.logicBitmaps) count += map.has_value();
        return count;
    }

    // The logics, ascending, whose usage maps give word `number` the mark
    // `mark` (1 or 2). The image holds every map with exactly
    // words.wordBitmapSize bytes, zeros after what the analysis made.
    std::vector<int> logicsMarking(std::uint16_t number, int mark) const {
        std::vector<int> logics;
        std::size_t word = number & 0x7FFF;
        if (word / 4 >= words.wordBitmapSize) return logics;
        for (int logic = 0; logic < 256; ++logic) {
            const auto& map = words.logicBitmaps[logic];
            if (!map) continue;
            int bits = word / 4 < map->size() ? ((*map)[word / 4] >> (2 * (word % 4))) & 3 : 0;
            if (bits & mark) logics.push_back(logic);
        }
        return logics;
    }

    // The word records whose text begins with `letter` ('a' to 'z').
    std::vector<WordRecord> recordsOfLetter(char letter) const {
        std::vector<WordRecord> of;
        for (const WordRecord& record : records)
            if (!record.text.empty() && record.text[0] == letter) of.push_back(record);
        return of;
    }
};

// Reads the folder of `spec` as the build reads it, and computes its words
// as the build does.
inline FolderGame ReadFolderGame(const GameSpec& spec, const std::string& vocabName) {
    FolderGame game;
    game.spec = spec;
    GameReading reading;
    game.resources = ReadGame(spec, reading);
    std::vector<std::uint8_t> vocabulary;
    if (ReadInputFile(vocabName, kGameFileCeiling, vocabulary) != InputFault::NONE) throw std::runtime_error("cannot read " + vocabName);
    game.words = BuildGameWords(game.resources, vocabulary);
    for (int kind = 0; kind < kResourceKinds; ++kind)
        for (int number = 0; number < kSlotsPerKind; ++number)
            if (game.resources.slotTable[kind][number].present()) {
                ++game.present[kind];
                if (kind == PICTURE) game.pictures.push_back(number);
                if (kind == VIEW) game.views.push_back(number);
                if (kind == SOUND) game.sounds.push_back(number);
            }
    const std::vector<std::uint8_t>& names = game.resources.inventoryNames;
    for (int object = 0; object < 256; ++object) {
        const auto& pointer = game.resources.inventoryNamePtrs[object];
        if (!pointer) continue;
        FolderObject entry{object, "", game.resources.inventoryRooms[object],
                           *pointer >= 0 && static_cast<std::size_t>(*pointer) < names.size()};
        for (std::int32_t at = *pointer; at >= 0 && static_cast<std::size_t>(at) < names.size() && names[at]; ++at)
            entry.name.push_back(static_cast<char>(names[at]));
        game.objects.push_back(entry);
    }
    // The records without the build's marks, and the marks found again by
    // looking every text up in the vocabulary.
    if (game.words.wordRecords)
        for (WordRecord record : *game.words.wordRecords) {
            if (record.number == 0) break;
            record.number &= 0x7FFF;
            game.records.push_back(record);
            std::int32_t value = LookupVocabulary(record.text.c_str(), vocabulary);
            if (value != -1 && (value & 0x80)) game.flaggedNumbers.insert(record.number);
        }
    return game;
}

// Draws `stream` with the host renderer, as the interpreter of major version `major` does.
inline std::unique_ptr<PictureCanvas> DrawOnHost(const std::vector<std::uint8_t>& stream, int major) {
    auto canvas = std::make_unique<PictureCanvas>();
    DrawPicture(stream.data(), stream.size(), major, *canvas);
    return canvas;
}

}  // namespace zemra::screenstest
