// Logic bytecode and its message section. A logic's data is the 16-bit
// length of its code, the code, then the message count, the end of the
// text area and one offset per message (both counted from the byte after
// the count), then the zero-terminated messages.
#include "gamewriter/bytewriter.h"
#include "gamewriter/gamewriter.h"

namespace zemra::gamewriter {

namespace {

constexpr std::uint8_t kIf = 0xFF;
constexpr std::uint8_t kSaid = 0x0E;
constexpr std::uint8_t kReturn = 0x00;
constexpr std::uint8_t kAssignN = 0x03;
constexpr std::uint8_t kCall = 0x16;
constexpr std::uint8_t kCallV = 0x17;

}  // namespace

// The body is empty, so the skip distance is 0 and the logic runs on at the same place whether or
// not the test holds.
LogicBuilder& LogicBuilder::said(const std::vector<std::uint16_t>& words) { return ifSaid(words, {}); }

// One word number 5 with a 3-byte body gives FF 0E 01 05 00 FF 03 00, then the body. The second FF
// closes the test; the 16-bit distance after it covers the body alone.
LogicBuilder& LogicBuilder::ifSaid(const std::vector<std::uint16_t>& words, const Bytes& body) {
    Require(words.size() <= 255, "a said test names at most 255 words");
    Require(body.size() <= 0xFFFF, "an if block holds at most 65535 bytes");
    code_.push_back(kIf);
    code_.push_back(kSaid);
    code_.push_back(static_cast<std::uint8_t>(words.size()));
    for (std::uint16_t word : words) PutLE16(code_, word);
    code_.push_back(kIf);
    PutLE16(code_, static_cast<std::uint32_t>(body.size()));  // skipped when the test fails
    code_.insert(code_.end(), body.begin(), body.end());
    return *this;
}

LogicBuilder& LogicBuilder::call(std::uint8_t logic) { return command(kCall, {logic}); }

LogicBuilder& LogicBuilder::callV(std::uint8_t variable) { return command(kCallV, {variable}); }

LogicBuilder& LogicBuilder::assignN(std::uint8_t variable, std::uint8_t value) {
    return command(kAssignN, {variable, value});
}

// The argument count is not checked against the code, so the caller must pass as many bytes as
// that command reads.
LogicBuilder& LogicBuilder::command(std::uint8_t code, const Bytes& arguments) {
    code_.push_back(code);
    return raw(arguments);
}

LogicBuilder& LogicBuilder::raw(const Bytes& bytes) {
    code_.insert(code_.end(), bytes.begin(), bytes.end());
    return *this;
}

// build() adds no return of its own, so this must be called wherever the code is to end.
LogicBuilder& LogicBuilder::returns() { return command(kReturn, {}); }

LogicBuilder& LogicBuilder::message(const std::string& text) {
    // Messages are stored zero-terminated, so a zero inside one would end it early.
    Require(text.find('\0') == std::string::npos, "a message holds a zero byte");
    messages_.push_back(text);
    return *this;
}

// The builder is left unchanged, so it can be extended and built again.
Bytes LogicBuilder::build() const {
    Require(code_.size() <= 0xFFFF, "logic code longer than 65535 bytes");
    Require(messages_.size() <= 255, "a logic holds at most 255 messages");

    Bytes out;
    out.reserve(3 + code_.size());
    PutLE16(out, static_cast<std::uint32_t>(code_.size()));
    out.insert(out.end(), code_.begin(), code_.end());
    out.push_back(static_cast<std::uint8_t>(messages_.size()));

    // For "Hi" and "Go!" the end field and two offsets take 6 bytes, so the texts start at 6 and 9
    // and the text area ends at 13.
    std::size_t position = 2 + 2 * messages_.size();  // counted from the byte after the count
    std::vector<std::size_t> offsets;
    for (const std::string& text : messages_) {
        offsets.push_back(position);
        position += text.size() + 1;
    }
    // Each offset is smaller than the end position, so this one check also covers the narrowing of
    // the offsets below.
    Require(position <= 0xFFFF, "logic messages longer than 65535 bytes");
    PutLE16(out, static_cast<std::uint32_t>(position));
    for (std::size_t offset : offsets) PutLE16(out, static_cast<std::uint32_t>(offset));
    for (const std::string& text : messages_) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    // Code and messages can each pass their own limit and still be too long together.
    Require(out.size() <= 0xFFFF, "logic data longer than 65535 bytes");
    return out;
}

// Works on a copy and returns it unchanged if the data is too short to hold a message section or
// has no messages. The XOR covers only the texts and their terminators, with the key starting at
// the first text byte; code, count and offsets stay plain.
Bytes EncryptLogicMessages(const Bytes& logicData) {
    Bytes out = logicData;
    if (out.size() < 2) return out;
    std::size_t countAt = 2 + (out[0] | (out[1] << 8));
    if (countAt >= out.size()) return out;
    std::size_t count = out[countAt];
    std::size_t textEndAt = countAt + 1;
    if (count == 0 || textEndAt + 2 > out.size()) return out;
    std::size_t textEnd = textEndAt + (out[textEndAt] | (out[textEndAt + 1] << 8));
    // Skips the end field and the offsets: with two messages the text starts 6 bytes after the
    // count, the position build() gives its first message.
    std::size_t textStart = textEndAt + 2 + 2 * count;
    if (textStart < textEnd) EncryptText(out, textStart, textEnd);  // clamped to the data
    return out;
}

}  // namespace zemra::gamewriter
