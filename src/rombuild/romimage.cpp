#include "rombuild/romimage.h"

#include <algorithm>
#include <cstring>

namespace zemra {

std::array<std::uint32_t, kSectionCount> BlockAddresses::words() const {
    return {blockBase,      logicDir,    pictureDir, viewDir,     soundDir,    objectNames,
            objectNamePtrs, objectRooms, wordList,   letterIndex, wordBitmaps, wordBitmapPtrs};
}

void WriteImageShell(ImageBuffer& image, const std::vector<std::uint8_t>& interpreter, int gameCount) {
    image.Append(interpreter.data(), interpreter.size());
    if (image.size() < kInterpreterAreaSize) image.AppendFill(0xFF, kInterpreterAreaSize - image.size());

    // The header: the signature in its field, the count, the reserved bytes.
    std::uint8_t header[kHeaderSize] = {};
    std::memcpy(header, kSignature, sizeof kSignature - 1);
    header[kSignatureField] = static_cast<std::uint8_t>(gameCount);
    image.Append(header, sizeof header);

    // The zeroed table; entries are filled as the games are written.
    image.AppendZeros(kGameTableEntrySize * static_cast<std::size_t>(gameCount > 0 ? gameCount : 0));
}

void WriteGameTableEntry(ImageBuffer& image, int entry, const GameSpec& spec, const BlockAddresses& addresses) {
    std::uint8_t* at = image.at(kGameTableOffset + kGameTableEntrySize * static_cast<std::size_t>(entry));
    std::memcpy(at, kEntryMagic, sizeof kEntryMagic);
    at[kEntryMajorOffset] = static_cast<std::uint8_t>(spec.profile->major & 0xFF);
    at[kEntryVersionCodeOffset] = static_cast<std::uint8_t>(spec.profile->versionCode & 0xFF);
    at[kEntryVersionCodeOffset + 1] = static_cast<std::uint8_t>(spec.profile->versionCode >> 8);
    // A longer name than the field holds would run into the addresses; the
    // front ends keep names to 25 characters, and a longer one is cut there.
    std::uint8_t* name = at + kEntryNameOffset;
    std::memset(name, 0, kDisplayNameField);
    std::memcpy(name, spec.name.data(), std::min(std::strlen(spec.name.c_str()), kMaxDisplayNameLength));

    std::uint8_t* word = at + kEntryAddressesOffset;
    for (std::uint32_t value : addresses.words()) {
        for (int shift = 0; shift < 32; shift += 8) *word++ = static_cast<std::uint8_t>(value >> shift);
    }
}

}  // namespace zemra
