// The benchmark's games look like real AGI games in the ways the build
// cares about: a dictionary of synonym groups, logics that test those words
// with said and reach each other through call and call.v, pictures made of
// real picture commands, views of run-length rows and sounds of notes,
// spread over several volumes. Version 3 games store most of it
// LZW-compressed and their pictures nibble-packed, as Sierra's did; version
// 2 games store it plainly, a couple of logics as loose files, and every
// other one names its files in upper case as the DOS releases do.
#include "bench/workload.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

#include "agiread/profiles.h"
#include "files/folders.h"
#include "files/inputfile.h"
#include "files/outputfile.h"
#include "gamewriter/gamewriter.h"
#include "wordlist/dictionary.h"

namespace zemra::bench {

namespace {

namespace fs = std::filesystem;
using gamewriter::Bytes;
using gamewriter::Game;
using gamewriter::LogicBuilder;
using gamewriter::Resource;
using gamewriter::Storage;
using gamewriter::Word;

constexpr int kVersion2Row = 1;  // Common version 2
constexpr int kVersion3Row = 4;  // Common version 3
// A directory entry holds a 20-bit offset; volumes are kept well below it.
constexpr std::uint64_t kVolumeQuota = 600 * 1024;
constexpr int kMaxVolumes = 16;
// Word usage maps have room for word numbers below 4096 only.
constexpr int kMaxWordNumber = 4095;
constexpr std::uint8_t kCallVariable = 30;
constexpr std::size_t kInterpreterImageSize = 96 * 1024;

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    std::uint8_t byteBelow(int n) { return static_cast<std::uint8_t>(below(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// Texts every dictionary starts with, in synonym groups: the ignored
// words (number 0), the any-word and rest-of-line tokens, and common
// verbs and nouns, some of them in the built-in tables of the word list.
struct CoreGroup {
    std::uint16_t number;  // 0 for "next free number"
    std::vector<const char*> texts;
};

const std::vector<CoreGroup>& CoreGroups() {
    static const std::vector<CoreGroup> groups = {
        {kRestOfLine, {"rol"}},
        {kAnyWord, {"anyword"}},
        {0, {"look", "examine"}},
        {0, {"take", "get", "grab"}},
        {0, {"open"}},
        {0, {"close", "shut"}},
        {0, {"drop"}},
        {0, {"give", "hand"}},
        {0, {"talk", "speak"}},
        {0, {"push"}},
        {0, {"pull"}},
        {0, {"read"}},
        {0, {"eat", "drink"}},
        {0, {"car", "taxi"}},
        {0, {"door"}},
        {0, {"key"}},
        {0, {"lamp", "lantern"}},
        {0, {"north"}},
        {0, {"south"}},
        {0, {"inventory", "inv"}},
        {0, {"pick up"}},
        {0, {"lie down"}},
    };
    return groups;
}

const char* const kIgnoredWords[] = {"a", "the"};

std::string PseudoWord(Random& random) {
    static const char kConsonants[] = "bcdfghjklmnprstvwz";
    static const char kVowels[] = "aeiou";
    std::string text;
    int syllables = random.between(2, 4);
    for (int i = 0; i < syllables; ++i) {
        text += kConsonants[random.below(sizeof kConsonants - 1)];
        text += kVowels[random.below(sizeof kVowels - 1)];
    }
    if (random.chance(40)) text += kConsonants[random.below(sizeof kConsonants - 1)];
    return text;
}

struct Dictionary {
    std::vector<Word> words;             // in WORDS.TOK order: sorted by text
    std::vector<std::uint16_t> numbers;  // the numbers a said test may use
    std::vector<std::string> texts;      // for messages and object names
};

Dictionary MakeDictionary(int wordCount, Random& random) {
    Dictionary dictionary;
    std::unordered_set<std::string> used;
    std::uint16_t nextNumber = 2;
    auto add = [&](const std::string& text, std::uint16_t number) {
        dictionary.words.push_back({text, number});
        used.insert(text);
    };

    for (const char* text : kIgnoredWords)
        if (static_cast<int>(dictionary.words.size()) < wordCount) add(text, 0);
    for (const CoreGroup& group : CoreGroups()) {
        std::uint16_t number = group.number != 0 ? group.number : nextNumber++;
        for (const char* text : group.texts)
            if (static_cast<int>(dictionary.words.size()) < wordCount) add(text, number);
        if (number != kAnyWord && number != kRestOfLine) dictionary.numbers.push_back(number);
    }
    while (static_cast<int>(dictionary.words.size()) < wordCount) {
        std::uint16_t number = nextNumber++;
        if (number > kMaxWordNumber) throw std::invalid_argument("bench: too many word numbers for the word maps");
        int groupSize = random.between(1, 3);
        for (int i = 0; i < groupSize && static_cast<int>(dictionary.words.size()) < wordCount; ++i) {
            std::string text;
            do text = PseudoWord(random);
            while (used.count(text) != 0);
            add(text, number);
            dictionary.texts.push_back(text);
        }
        dictionary.numbers.push_back(number);
    }
    std::sort(dictionary.words.begin(), dictionary.words.end(),
              [](const Word& a, const Word& b) { return a.text < b.text; });
    if (dictionary.texts.empty()) dictionary.texts.push_back("thing");
    return dictionary;
}

// Action commands a room logic is full of, with their argument counts;
// none of them changes where call and call.v lead.
struct Filler {
    std::uint8_t code;
    int arguments;
};
constexpr Filler kFillers[] = {
    {1, 1},  {5, 2},  {7, 2},  {12, 1}, {13, 1}, {24, 1}, {25, 1}, {26, 0}, {30, 1},  {33, 1},
    {35, 1}, {37, 3}, {41, 2}, {47, 2}, {54, 2}, {81, 5}, {98, 1}, {99, 2}, {108, 1}, {132, 0},
};
constexpr std::uint8_t kPrint = 101;
constexpr std::uint8_t kSet = 12;

Bytes LE16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
}

void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

std::vector<std::uint16_t> SaidWords(const Dictionary& dictionary, Random& random) {
    std::vector<std::uint16_t> words;
    int count = random.between(1, 3);
    for (int i = 0; i < count; ++i)
        words.push_back(
            dictionary.numbers[static_cast<std::size_t>(random.below(static_cast<int>(dictionary.numbers.size())))]);
    if (random.chance(10)) words.push_back(kRestOfLine);
    return words;
}

// if (!isset(f) && (said(..) || said(..))) { set(f) }: a condition with
// the OR and NOT bytes the walk has to step over.
Bytes CompoundCondition(const Dictionary& dictionary, Random& random) {
    Bytes code = {0xFF, 0xFD, 0x07, random.byteBelow(240), 0xFC};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::uint16_t> words = SaidWords(dictionary, random);
        code.push_back(0x0E);
        code.push_back(static_cast<std::uint8_t>(words.size()));
        for (std::uint16_t word : words) Append(code, LE16(word));
    }
    code.push_back(0xFC);
    code.push_back(0xFF);
    Bytes body = {kSet, random.byteBelow(240)};
    Append(code, LE16(static_cast<std::uint16_t>(body.size())));
    Append(code, body);
    return code;
}

Bytes MakeLogic(int number, int logicCount, int saidTests, const Dictionary& dictionary, Random& random) {
    LogicBuilder logic;
    if (logicCount > 1) logic.assignN(kCallVariable, static_cast<std::uint8_t>((number * 7 + 5) % logicCount));
    int messages = 0;
    // A logic without said tests gets as much other code as one with eight.
    const int blocks = saidTests > 0 ? saidTests : 8;
    for (int block = 0; block < blocks; ++block) {
        if (block >= saidTests) {
            // no test
        } else if (random.chance(20)) {
            logic.raw(CompoundCondition(dictionary, random));
        } else {
            logic.ifSaid(SaidWords(dictionary, random), {kPrint, static_cast<std::uint8_t>(++messages)});
        }
        int fillers = random.between(2, 8);
        for (int i = 0; i < fillers; ++i) {
            const Filler& filler = kFillers[random.below(static_cast<int>(std::size(kFillers)))];
            Bytes arguments;
            for (int a = 0; a < filler.arguments; ++a) arguments.push_back(random.byteBelow(200));
            logic.command(filler.code, arguments);
        }
    }
    if (logicCount > 1) logic.call(static_cast<std::uint8_t>((number + 1) % logicCount));
    logic.callV(kCallVariable);
    logic.returns();
    for (int m = 1; m <= messages; ++m) {
        const std::string& noun =
            dictionary.texts[static_cast<std::size_t>(random.below(static_cast<int>(dictionary.texts.size())))];
        logic.message("You see nothing special about the " + noun + ". Try something else in room " +
                      std::to_string(number) + ".");
    }
    return logic.build();
}

// Picture commands: colours, absolute and relative lines, fills, plots;
// every coordinate below 0xF0, every colour 0 to 15, so that the stream
// packs into nibbles.
Bytes MakePicture(Random& random) {
    Bytes picture;
    int commands = random.between(60, 200);
    for (int i = 0; i < commands; ++i) {
        switch (random.below(7)) {
            case 0:
                picture.insert(picture.end(), {0xF0, random.byteBelow(16)});
                break;
            case 1:
                picture.insert(picture.end(), {0xF2, random.byteBelow(16)});
                break;
            case 2:
                picture.push_back(random.chance(50) ? 0xF1 : 0xF3);
                break;
            case 3:
            case 4: {
                picture.push_back(0xF6);
                int points = random.between(2, 12);
                for (int p = 0; p < points; ++p)
                    picture.insert(picture.end(), {random.byteBelow(160), random.byteBelow(168)});
                break;
            }
            case 5: {
                picture.insert(picture.end(), {0xF7, random.byteBelow(160), random.byteBelow(168)});
                int steps = random.between(2, 10);
                for (int p = 0; p < steps; ++p) picture.push_back(random.byteBelow(0xF0));
                break;
            }
            default: {
                picture.push_back(random.chance(50) ? 0xF8 : 0xFA);
                int points = random.between(1, 4);
                for (int p = 0; p < points; ++p)
                    picture.insert(picture.end(), {random.byteBelow(160), random.byteBelow(168)});
                break;
            }
        }
    }
    picture.push_back(0xFF);
    return picture;
}

// A view: loops of cels, each cel rows of (colour << 4 | run) bytes ended
// by 0, with the loop and cel offsets the format uses.
Bytes MakeView(Random& random) {
    Bytes view = {1, 1};
    int loops = random.between(1, 4);
    view.push_back(static_cast<std::uint8_t>(loops));
    Append(view, LE16(0));  // no description
    std::size_t loopTable = view.size();
    view.resize(view.size() + 2 * static_cast<std::size_t>(loops));
    for (int loop = 0; loop < loops; ++loop) {
        std::size_t loopStart = view.size();
        view[loopTable + 2 * loop] = static_cast<std::uint8_t>(loopStart & 0xFF);
        view[loopTable + 2 * loop + 1] = static_cast<std::uint8_t>(loopStart >> 8);
        int cels = random.between(1, 4);
        view.push_back(static_cast<std::uint8_t>(cels));
        std::size_t celTable = view.size();
        view.resize(view.size() + 2 * static_cast<std::size_t>(cels));
        for (int cel = 0; cel < cels; ++cel) {
            std::size_t celOffset = view.size() - loopStart;
            view[celTable + 2 * cel] = static_cast<std::uint8_t>(celOffset & 0xFF);
            view[celTable + 2 * cel + 1] = static_cast<std::uint8_t>(celOffset >> 8);
            int width = random.between(8, 30), height = random.between(10, 40);
            std::uint8_t transparent = random.byteBelow(16);
            view.insert(view.end(), {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), transparent});
            std::uint8_t colour = random.byteBelow(16);
            for (int row = 0; row < height; ++row) {
                for (int x = 0; x < width;) {
                    int run = std::min(random.between(1, 8), width - x);
                    if (random.chance(30)) colour = random.byteBelow(16);
                    view.push_back(static_cast<std::uint8_t>(colour << 4 | run));
                    x += run;
                }
                view.push_back(0);
            }
        }
    }
    return view;
}

// A sound: four voice offsets, then each voice's 5-byte notes (duration,
// two frequency bytes, attenuation) ended by FF FF.
Bytes MakeSound(Random& random) {
    Bytes sound(8, 0);
    for (int voice = 0; voice < 4; ++voice) {
        std::size_t start = sound.size();
        sound[2 * voice] = static_cast<std::uint8_t>(start & 0xFF);
        sound[2 * voice + 1] = static_cast<std::uint8_t>(start >> 8);
        int notes = random.between(20, 60);
        std::uint16_t duration = static_cast<std::uint16_t>(random.between(2, 16));
        for (int n = 0; n < notes; ++n) {
            if (random.chance(25)) duration = static_cast<std::uint16_t>(random.between(2, 16));
            Append(sound, LE16(duration));
            sound.insert(sound.end(), {random.byteBelow(64), random.byteBelow(16),
                                       static_cast<std::uint8_t>(random.between(0, 15))});
        }
        sound.insert(sound.end(), {0xFF, 0xFF});
    }
    return sound;
}

Storage Version3Storage(ResourceKind kind, Random& random) {
    if (random.chance(10)) return Storage::Plain;
    return kind == PICTURE ? Storage::Nibble : Storage::Lzw;
}

// Resources lie in the volumes room by room (logic, picture, view and sound
// of one number together), so that the packing pass, which goes kind by
// kind, seeks back and forth as it does in real games.
std::vector<Resource> MakeResources(const WorkloadShape& shape, bool version3, const Dictionary& dictionary,
                                    Random& random) {
    std::vector<Resource> resources;
    int rooms = std::max({shape.logics, shape.pictures, 0});
    for (int number = 0; number < rooms; ++number) {
        if (number < shape.logics)
            resources.push_back(
                {LOGIC, number, MakeLogic(number, shape.logics, shape.saidTestsPerLogic, dictionary, random)});
        if (number < shape.pictures) {
            resources.push_back({PICTURE, number, MakePicture(random)});
            resources.push_back({VIEW, number, MakeView(random)});
            resources.push_back({SOUND, number, MakeSound(random)});
        }
    }
    std::uint64_t total = 0;
    for (const Resource& resource : resources) total += resource.data.size();
    int volumes = static_cast<int>(std::max<std::uint64_t>(1, (total + kVolumeQuota - 1) / kVolumeQuota));
    if (volumes > kMaxVolumes) throw std::invalid_argument("bench: a game too large for 16 volumes");
    std::uint64_t placed = 0;
    for (Resource& resource : resources) {
        resource.volume =
            static_cast<int>(placed * static_cast<std::uint64_t>(volumes) / std::max<std::uint64_t>(total, 1));
        placed += resource.data.size();
        if (version3) {
            resource.storage = Version3Storage(resource.kind, random);
        } else if (resource.kind == LOGIC && (resource.number == 3 || resource.number == 5)) {
            // Left over from development, as in several real releases.
            resource.storage = Storage::Loose;
        }
    }
    return resources;
}

std::vector<gamewriter::InventoryObject> MakeObjects(const Dictionary& dictionary, Random& random) {
    std::vector<gamewriter::InventoryObject> objects = {{"?", 0}};
    for (int i = 0; i < 40; ++i)
        objects.push_back(
            {dictionary.texts[static_cast<std::size_t>(random.below(static_cast<int>(dictionary.texts.size())))],
             random.byteBelow(100)});
    return objects;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    const std::string problem = WriteFileReplacing(path.string(), bytes);
    if (!problem.empty()) throw std::runtime_error("bench: cannot write " + problem);
}

void MakeFolder(const fs::path& path) {
    std::string reason;
    if (!MakeFolders(path.string(), reason))
        throw std::runtime_error("bench: cannot create " + path.string() + ": " + reason);
}

std::uint64_t SizeOf(const fs::path& path) {
    InputFile file;
    if (!file.open(path.string())) throw std::runtime_error("bench: cannot read " + path.string() + ": " + file.reason());
    return file.length();
}

// An interpreter image of a plausible size: the build copies it unread, so
// bytes that stand for code will do.
Bytes MakeInterpreterImage(Random& random) {
    Bytes image;
    while (image.size() < kInterpreterImageSize) image.push_back(static_cast<std::uint8_t>(random.next()));
    return image;
}

// The vocabulary file is the same for every game and does not grow with
// the dictionaries: the core verbs flagged, some nouns, and texts no game
// uses, about two hundred records as the bundled one has.
Bytes MakeVocabulary(Random& random) {
    std::vector<std::pair<std::string, std::uint16_t>> records;
    for (const CoreGroup& group : CoreGroups())
        for (const char* text : group.texts) records.push_back({text, group.number == 0 ? 0x0080 : 0x0000});
    static const std::uint16_t kValues[] = {0x0000, 0x0080, 0x0100, 0x0180};
    while (records.size() < 200) records.push_back({"zz" + PseudoWord(random), kValues[random.below(4)]});
    Bytes bytes;
    for (const auto& [text, value] : records) {
        bytes.push_back(static_cast<std::uint8_t>(text.size() + 3));
        Append(bytes, LE16(value));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    bytes.push_back(0);
    return bytes;
}

std::string GameName(int index, bool version3) {
    char name[32];
    std::snprintf(name, sizeof name, "Bench Quest %02d (v%d)", index + 1, version3 ? 3 : 2);
    return name;
}

// Every regular file of the folder, in name order, and their total size.
std::vector<fs::path> ListInputFiles(const fs::path& folder, std::uint64_t& bytes) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder.string(), entries)) throw std::runtime_error("bench: cannot list " + folder.string());
    std::vector<fs::path> files;
    for (const FolderEntry& entry : entries)
        if (entry.kind == FileKind::REGULAR) files.push_back(folder / entry.name);
    std::sort(files.begin(), files.end());
    bytes = 0;
    for (const fs::path& file : files) bytes += SizeOf(file);
    return files;
}

// The interpreter image and the vocabulary file, the same for every game.
void WriteSharedInputs(std::uint64_t seed, const fs::path& root, Workload& workload) {
    Random shared(seed);
    workload.interpreterImage = (root / "zemra.bin").string();
    workload.vocabFile = (root / "vocab.bin").string();
    WriteFile(workload.interpreterImage, MakeInterpreterImage(shared));
    WriteFile(workload.vocabFile, MakeVocabulary(shared));
}

void AddSharedInputs(Workload& workload) {
    workload.inputFiles.push_back(workload.interpreterImage);
    workload.inputFiles.push_back(workload.vocabFile);
    workload.inputBytes += SizeOf(workload.interpreterImage) + SizeOf(workload.vocabFile);
}

}  // namespace

Workload WriteWorkload(const WorkloadShape& shape, const fs::path& root) {
    if (shape.games < 1 || shape.games > 16) throw std::invalid_argument("bench: 1 to 16 games");
    if (shape.logics < 1 || shape.logics > 256 || shape.pictures < 0 || shape.pictures > 256)
        throw std::invalid_argument("bench: 1 to 256 logics and 0 to 256 pictures, views and sounds");
    MakeFolder(root);

    Workload workload;
    workload.root = root;
    WriteSharedInputs(shape.seed, root, workload);

    for (int index = 0; index < shape.games; ++index) {
        Random random(shape.seed * 1000 + static_cast<std::uint64_t>(index));
        bool version3 = index % 2 == 1;
        Dictionary dictionary = MakeDictionary(shape.words, random);
        workload.wordNumbers = static_cast<int>(dictionary.numbers.size());

        Game game;
        game.major = version3 ? 3 : 2;
        WorkloadGame entry;
        if (version3) {
            entry.gameId = std::string("BQ") + static_cast<char>('A' + index / 2);
            game.gameId = entry.gameId;
            game.encryptObject = index % 4 == 1;
        } else {
            game.upperCaseNames = index % 4 == 2;
        }
        game.resources = MakeResources(shape, version3, dictionary, random);
        game.words = dictionary.words;
        game.objects = MakeObjects(dictionary, random);

        char folderName[16];
        std::snprintf(folderName, sizeof folderName, "game%02d", index + 1);
        fs::path folder = root / folderName;
        fs::remove_all(folder);
        gamewriter::WriteGameFolder(game, folder);

        entry.folder = folder.string() + kPathSeparator;
        entry.name = GameName(index, version3);
        entry.profileRow = version3 ? kVersion3Row : kVersion2Row;
        std::vector<fs::path> files = ListInputFiles(folder, entry.inputBytes);
        workload.inputFiles.insert(workload.inputFiles.end(), files.begin(), files.end());
        workload.inputBytes += entry.inputBytes;
        workload.games.push_back(entry);
    }
    AddSharedInputs(workload);
    return workload;
}

Workload ListGameFolders(const std::vector<fs::path>& folders, const fs::path& root) {
    if (folders.empty() || folders.size() > 16) throw std::invalid_argument("bench: 1 to 16 game folders");
    MakeFolder(root);
    Workload workload;
    workload.root = root;
    workload.generated = false;
    WriteSharedInputs(WorkloadShape().seed, root, workload);
    for (const fs::path& folder : folders) {
        if (!IsFolder(folder.string())) throw std::invalid_argument("bench: no game folder " + folder.string());
        WorkloadGame entry;
        entry.folder = folder.string();
        if (entry.folder.back() != kPathSeparator) entry.folder += kPathSeparator;
        entry.name = folder.filename().empty() ? folder.parent_path().filename().string() : folder.filename().string();
        entry.profileRow = -1;
        std::vector<fs::path> files = ListInputFiles(folder, entry.inputBytes);
        workload.inputFiles.insert(workload.inputFiles.end(), files.begin(), files.end());
        workload.inputBytes += entry.inputBytes;
        workload.games.push_back(entry);
    }
    AddSharedInputs(workload);
    return workload;
}

std::vector<GameSpec> GameSpecs(const Workload& workload, int count) {
    std::vector<GameSpec> specs;
    std::size_t wanted = count < 0 ? workload.games.size() : std::min<std::size_t>(workload.games.size(), count);
    for (std::size_t i = 0; i < wanted; ++i) {
        const WorkloadGame& game = workload.games[i];
        specs.push_back({ProfileAt(game.profileRow), game.gameId, game.name, game.folder});
    }
    return specs;
}

}  // namespace zemra::bench
