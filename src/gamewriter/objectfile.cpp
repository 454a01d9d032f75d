// The inventory object file and the XOR key it shares with logic text.
//
// OBJECT starts with the position of the names counted from the end of
// the first entry-sized field, then one entry per object (name position
// counted the same way, starting room, and for 4-byte entries a pad byte),
// then the zero-terminated names. Byte 2 holds the interpreter's count of
// animated objects; the readers here ignore it, and the writer puts in the
// 16 that common games use.
#include <string_view>

#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

constexpr std::string_view kKey = "Avis Durgan";
constexpr std::uint8_t kAnimatedObjects = 16;

}  // namespace

void EncryptText(Bytes& bytes, std::size_t begin, std::size_t end) {
    end = std::min(end, bytes.size());
    for (std::size_t i = begin; i < end; ++i) {
        bytes[i] ^= static_cast<std::uint8_t>(kKey[(i - begin) % kKey.size()]);
    }
}

Bytes EncodeObjectFile(const std::vector<InventoryObject>& objects, bool wide, bool encrypt) {
    const std::size_t width = wide ? 4 : 3;
    const std::size_t namesStart = width * objects.size();  // counted from byte `width`
    Require(namesStart <= 0xFFFF, "too many objects for a 16-bit name position");

    Bytes entries;
    Bytes names;
    for (const InventoryObject& object : objects) {
        Require(object.name.find('\0') == std::string::npos, "object name holds a zero byte");
        std::size_t position = namesStart + names.size();
        Require(position <= 0xFFFF, "object names grow past a 16-bit name position");
        PutLE16(entries, static_cast<std::uint32_t>(position));
        entries.push_back(object.room);
        if (wide) entries.push_back(0);
        names.insert(names.end(), object.name.begin(), object.name.end());
        names.push_back(0);
    }

    Bytes out;
    PutLE16(out, static_cast<std::uint32_t>(namesStart));
    out.push_back(kAnimatedObjects);
    if (wide) out.push_back(0);
    out.insert(out.end(), entries.begin(), entries.end());
    out.insert(out.end(), names.begin(), names.end());
    if (encrypt) EncryptText(out, 0, out.size());
    return out;
}

}  // namespace zemra::gamewriter
