// The game writer: makes small AGI game folders in code. The tests build
// their fixtures with it and the build writes the bundled demo games with it.
//
// It writes what real games hold: version 2 separate directories or a
// version 3 combined <ID>dir file, volume files with 5- or 7-byte headers,
// LZW-compressed and nibble-packed version 3 resources, loose resource
// files, an encrypted or plain OBJECT file, WORDS.TOK, and logic bytecode
// with encrypted message text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agiread/resources.h"

namespace zemra::gamewriter {

using Bytes = std::vector<std::uint8_t>;

// How a resource is stored in the folder.
enum class Storage {
    Plain,   // in its volume, stored length equal to its length
    Lzw,     // version 3 only: LZW-compressed in its volume
    Nibble,  // version 3 pictures only: nibble-packed, volume byte bit 7 set
    Loose,   // a file of its own ("logic.005"), listed in the directory at `volume`
};

struct Resource {
    ResourceKind kind = LOGIC;
    int number = 0;
    Bytes data;  // as the interpreter uses it: logics with message text in clear
    int volume = 0;
    Storage storage = Storage::Plain;
};

struct Word {
    std::string text;
    std::uint16_t number = 0;
};

struct InventoryObject {
    std::string name;
    std::uint8_t room = 0;
};

struct Game {
    int major = 2;              // 2: separate directories, 5-byte headers; 3: combined, 7-byte headers
    std::string gameId;         // version 3: prefix of <ID>dir and <ID>vol.N ("" gives "dirs")
    bool upperCaseNames = false;  // LOGDIR, VOL.0, WORDS.TOK, OBJECT as DOS games name them
    bool wideObjects = false;   // 4-byte object entries (the Amiga profiles)
    bool encryptObject = true;  // XOR the OBJECT file with the key
    std::vector<Resource> resources;
    std::vector<Word> words;    // written to WORDS.TOK grouped by first letter, in this order
    std::vector<InventoryObject> objects;
    std::string agidataVersion;  // when not empty, agidata.ovl holds "Version <this>"
};

// Writes the whole game into `folder` (created when missing).
void WriteGameFolder(const Game& game, const std::filesystem::path& folder);

// Format encoders, usable on their own for byte-level fixtures.
Bytes EncodeLzw(const Bytes& data);                 // AGI v3 LZW, 9 to 11-bit codes, ends with 257
Bytes PackPictureNibbles(const Bytes& picture);     // inverse of the v3 picture expansion
Bytes EncodeWordsTok(const std::vector<Word>& words);
Bytes EncodeObjectFile(const std::vector<InventoryObject>& objects, bool wide, bool encrypt);
void EncryptText(Bytes& bytes, std::size_t begin, std::size_t end);  // XOR with "Avis Durgan"

// Logic bytecode with a message section, built command by command.
class LogicBuilder {
public:
    LogicBuilder& said(const std::vector<std::uint16_t>& words);  // if (said(...)) { } : FF 0E n w.. FF 00 00
    LogicBuilder& call(std::uint8_t logic);                       // 0x16
    LogicBuilder& callV(std::uint8_t variable);                   // 0x17
    LogicBuilder& assignN(std::uint8_t variable, std::uint8_t value);  // 0x03
    LogicBuilder& command(std::uint8_t code, const Bytes& arguments);  // any action command
    LogicBuilder& raw(const Bytes& bytes);                        // bytes appended to the code as they are
    LogicBuilder& returns();                                      // 0x00
    LogicBuilder& message(const std::string& text);

    // The logic's data as the interpreter uses it: code length, code,
    // message count, text end, offsets and text, all in clear.
    Bytes build() const;

private:
    Bytes code_;
    std::vector<std::string> messages_;
};

// A logic's data with its message text encrypted as version 2 volumes and
// uncompressed version 3 resources store it.
Bytes EncryptLogicMessages(const Bytes& logicData);

}  // namespace zemra::gamewriter
