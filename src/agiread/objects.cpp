// The inventory object file: a 16-bit start of the names area, one entry
// per object (name offset and starting room, 3 bytes, or 4 in the Amiga
// layout) and the zero-ended names. Most games store the whole file XORed
// with the text key, some early games and the demos store it plainly; the
// only sign is whether the first value makes sense as a names offset.
#include "agiread/objects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "agiread/bytereader.h"
#include "agiread/error.h"
#include "agiread/gamefiles.h"
#include "agiread/textcrypt.h"

namespace zemra {

namespace {

// Says which file it is, how long, and what it lacks.
[[noreturn]] void ReportDamagedObjectFile(const GameSpec& game, std::size_t fileLength, std::size_t n,
                                          std::uint16_t namesOffset, std::size_t width, bool decrypted) {
    const std::string path = ResolveGameFile(game.folder, "object");
    std::string detail = "The file is " + std::to_string(fileLength) + " bytes";
    if (fileLength != n) detail += " (read as " + std::to_string(n) + ", its length modulo 65536)";
    if (n < 2) {
        detail += ", too short to hold the 2-byte offset of its names area.";
    } else {
        detail += ", but its names area would start at byte " + std::to_string(width + namesOffset) + " (" +
                  std::to_string(width) + "-byte entries, names offset " + std::to_string(namesOffset) +
                  (decrypted ? " after decryption" : "") + "), past its end.";
    }
    throw Error(ErrorKind::DamagedGame, "Unable to read the inventory objects of \"" + path + "\"!", detail);
}

// A name whose offset lies outside the names area, or that the end of the
// file cuts before its zero byte, reaches the image as bytes that are no
// name of the game's; a file cut short shows both.
// `ended` is the length of the names area up to its last zero byte.
void NoteNameFault(std::size_t namesLength, std::size_t ended, std::int32_t at, int object, ObjectFacts& facts) {
    if (at < 0) {
        facts.namesBeforeArea.push_back(object);
    } else if (static_cast<std::size_t>(at) >= namesLength) {
        facts.namesPastEnd.push_back(object);
    } else if (static_cast<std::size_t>(at) >= ended) {
        facts.namesCut.push_back(object);
    }
}

}  // namespace

void ReadObjectFile(const GameSpec& game, GameData& resources) {
    // 1. and 2. The length is a 16-bit quantity in the format; a longer
    // file is read only as far as its length modulo 65536.
    std::vector<std::uint8_t> file = LoadWholeFile(game, "object");
    const std::size_t fileLength = file.size();
    const std::size_t n = file.size() % 65536;
    file.resize(n);

    // 3. A names offset past the end of the file, or one that leaves no
    // room for the header, can only be an encrypted file.
    std::uint16_t namesOffset = ReadLE16At(file, 0);
    const bool decrypted = namesOffset > n || namesOffset < 3;
    if (decrypted) DecryptText(file.data(), file.data() + n);

    // 4.
    namesOffset = ReadLE16At(file, 0);
    const bool wide = game.profile && (game.profile->flags & WIDE_OBJECT_ENTRIES);
    const std::size_t width = wide ? 4 : 3;
    const std::size_t objectCount = namesOffset / width;

    // 5. A names area that would begin past the end of the file has a
    // negative length and cannot be read; the build ends there (groza
    // ships a 6-byte placeholder OBJECT that does this).
    const long namesLength = static_cast<long>(n) - static_cast<long>(width) - namesOffset;
    if (namesLength < 0) ReportDamagedObjectFile(game, fileLength, n, namesOffset, width, decrypted);
    const std::size_t namesStart = width + namesOffset;
    resources.inventoryNames.assign(file.begin() + static_cast<std::ptrdiff_t>(namesStart), file.end());
    ObjectFacts& facts = resources.report.objects;
    facts = ObjectFacts{};
    facts.read = true;
    facts.bytes = fileLength;
    facts.claimed = objectCount;
    const std::vector<std::uint8_t>& names = resources.inventoryNames;
    const auto lastZero = std::find(names.rbegin(), names.rend(), 0);
    const std::size_t ended = static_cast<std::size_t>(names.rend() - lastZero);

    // 6. Only 256 objects fit the image's tables; the surplus of a larger
    // file is dropped. Name references are kept as distances from the start
    // of the names area, so an offset below h or past the names stays a
    // number and is never followed.
    const std::size_t stored = std::min<std::size_t>(objectCount, resources.inventoryNamePtrs.size());
    facts.kept = stored;
    for (std::size_t i = 0; i < stored; ++i) {
        ByteReader entry(file);
        entry.seek(width + i * width);
        std::uint16_t nameOffset = entry.readLE16();
        std::uint8_t room = entry.readByte();
        if (!entry.ok()) break;
        resources.inventoryNamePtrs[i] = static_cast<std::int32_t>(nameOffset) - static_cast<std::int32_t>(namesOffset);
        resources.inventoryRooms[i] = room;
        NoteNameFault(names.size(), ended, *resources.inventoryNamePtrs[i], static_cast<int>(i), facts);
    }
}

}  // namespace zemra
