// Finds the resources of a real version 3 game through its combined
// directory file, for tests that expand them from the volume files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "agiread/bytereader.h"
#include "agiread/gamefiles.h"
#include "files/inputfile.h"

namespace zemra::testfixtures {

struct StoredResource {
    int kind = 0;
    int number = 0;
    std::uint8_t volumeByte = 0;
    std::uint16_t length = 0;            // L, the expanded length
    std::vector<std::uint8_t> stored;    // the S bytes after the 7-byte header, as far as the file goes
};

// Every compressed resource (stored length unlike its length) of <id>dir
// whose header in <id>vol.N carries the 0x12 0x34
// signature. Entries that name a missing volume or lie past its end are
// skipped, as the directories of real demos hold such junk.
inline std::vector<StoredResource> ReadCompressedV3Resources(const std::string& folder, const std::string& id) {
    std::vector<StoredResource> found;
    std::vector<std::uint8_t> directory;
    if (ReadInputFile(ResolveGameFile(folder, id + "dir"), kGameFileCeiling, directory) != InputFault::NONE || directory.size() < 8) return found;
    std::size_t sections[5];
    for (int kind = 0; kind < 4; ++kind) sections[kind] = ReadLE16At(directory, 2 * kind);
    sections[4] = directory.size();
    std::map<int, std::vector<std::uint8_t>> volumes;
    for (int kind = 0; kind < 4; ++kind) {
        for (std::size_t at = sections[kind], number = 0; at + 3 <= sections[kind + 1] && at + 3 <= directory.size();
             at += 3, ++number) {
            const std::uint8_t* e = &directory[at];
            if (e[0] == 0xFF && e[1] == 0xFF && e[2] == 0xFF) continue;
            int volume = e[0] >> 4;
            std::size_t offset = (static_cast<std::size_t>(e[0] & 0x0F) << 16) | (e[1] << 8) | e[2];
            if (!volumes.count(volume)) {
                std::vector<std::uint8_t> bytes;
                ReadInputFile(ResolveGameFile(folder, id + "vol." + std::to_string(volume)), UINT64_MAX, bytes);
                volumes[volume] = std::move(bytes);
            }
            const std::vector<std::uint8_t>& v = volumes[volume];
            ByteReader reader(v);
            reader.seek(offset);
            if (reader.readByte() != 0x12 || reader.readByte() != 0x34) continue;
            StoredResource r;
            r.kind = kind;
            r.number = static_cast<int>(number);
            r.volumeByte = reader.readByte();
            r.length = reader.readLE16();
            std::size_t storedLength = reader.readLE16();
            if (!reader.ok() || (r.volumeByte & 0x7F) != volume) continue;
            std::size_t available = std::min(storedLength, reader.remaining());
            r.stored.assign(v.begin() + static_cast<std::ptrdiff_t>(reader.position()),
                            v.begin() + static_cast<std::ptrdiff_t>(reader.position() + available));
            if (storedLength != r.length) found.push_back(std::move(r));
        }
    }
    return found;
}

}  // namespace zemra::testfixtures
