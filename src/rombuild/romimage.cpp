#include "rombuild/romimage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zemra {

namespace {

constexpr std::size_t kReservedHeaderBytes = 7;

void WriteZeros(RomOutput& out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.WriteByte(0);
}

}  // namespace

std::array<std::uint32_t, kSectionCount> BlockAddresses::words() const {
    return {blockBase,      logicDir,    pictureDir, viewDir,     soundDir,    objectNames,
            objectNamePtrs, objectRooms, wordList,   letterIndex, wordBitmaps, wordBitmapPtrs};
}

void WriteImageShell(RomOutput& out, std::istream& image, int gameCount) {
    // 1.-2. The image is copied unread, as far as it can be read.
    image.seekg(0, std::ios::end);
    std::streamoff length = image.tellg();
    image.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes;
    std::vector<char> chunk(1 << 16);
    while (length > 0 && bytes.size() < static_cast<std::uint64_t>(length) && image) {
        std::uint64_t want = std::min<std::uint64_t>(chunk.size(), static_cast<std::uint64_t>(length) - bytes.size());
        image.read(chunk.data(), static_cast<std::streamsize>(want));
        std::streamsize got = image.gcount();
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    WriteImageShell(out, bytes, gameCount);
}

void WriteImageShell(RomOutput& out, const std::vector<std::uint8_t>& image, int gameCount) {
    // 1.-2.
    out.WriteBytes(image.data(), image.size());
    std::uint64_t written = image.size();

    // 3. Fill to the end of the interpreter area.
    for (; written < kInterpreterAreaSize; ++written) out.WriteByte(0xFF);

    // 4.-5. Header.
    out.romAddress = kHeaderAddress;
    std::uint8_t signature[kSignatureField] = {};
    std::memcpy(signature, kSignature, sizeof kSignature - 1);
    out.WriteBytes(signature, kSignatureField);
    out.WriteByte(static_cast<std::uint8_t>(gameCount));
    WriteZeros(out, kReservedHeaderBytes);
    out.romAddress += kHeaderSize;

    // 6.-7. The zeroed table; entries are filled as the games are written.
    out.tableCursor = out.Tell();
    std::size_t tableSize = kGameTableEntrySize * static_cast<std::size_t>(gameCount > 0 ? gameCount : 0);
    WriteZeros(out, tableSize);
    out.romAddress += static_cast<std::uint32_t>(tableSize);
}

void WriteGameTableEntry(RomOutput& out, const GameSpec& spec, const BlockAddresses& addresses) {
    std::streamoff end = out.Tell();
    out.Seek(out.tableCursor);
    out.tableCursor += kGameTableEntrySize;

    out.WriteBytes(kEntryMagic, sizeof kEntryMagic);
    out.WriteByte(static_cast<std::uint8_t>(spec.profile->major & 0xFF));
    PutLE16(spec.profile->versionCode, out);
    // A longer name than the field holds would run into the addresses; the
    // front ends keep names to 25 characters, and a longer one is cut there.
    std::uint8_t name[kDisplayNameField] = {};
    std::size_t nameLength = std::strlen(spec.name.c_str());
    std::memcpy(name, spec.name.data(), std::min(nameLength, kDisplayNameField - 1));
    out.WriteBytes(name, kDisplayNameField);

    for (std::uint32_t word : addresses.words()) PutLE32(word, out);

    out.Seek(end);
}

}  // namespace zemra
