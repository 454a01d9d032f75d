// Helpers shared by the ROM building tests: reading the image back, a
// progress display that records what the driver asked of it and what the
// build returned, and small vocabulary files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "rombuild/builddriver.h"

namespace zemra::romtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::uint32_t LE32At(const Bytes& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0xDEADBEEF;  // never a value the image holds where tests look
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

inline std::uint16_t LE16At(const Bytes& bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0xBEEF;
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The file offset of a console address.
inline std::size_t OffsetOf(std::uint32_t address) { return static_cast<std::size_t>(address - 0x08000000u); }

inline Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t count) {
    if (at > bytes.size()) return {};
    count = std::min(count, bytes.size() - at);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Records every call in order, "select 1", "repaint", "status <text>", and
// then what the build returned: "warning <text>" for each warning and
// "message <text>" for its error.
class RecordingProgress : public ProgressDisplay {
public:
    void SelectRow(int row) override { calls.push_back("select " + std::to_string(row)); }
    void Repaint() override { calls.push_back("repaint"); }
    void SetStatus(const std::string& text) override { calls.push_back("status " + text); }

    // Notes the result and says whether the image was built.
    bool Record(const BuildResult& result) {
        for (const std::string& warning : result.warnings) {
            calls.push_back("warning " + warning);
            warnings.push_back(warning);
        }
        if (result.error) {
            calls.push_back("message " + result.error->message());
            messages.push_back(result.error->message());
            details.push_back(result.error->detail());
            kinds.push_back(result.error->kind());
        }
        return result.built();
    }

    std::vector<std::string> selections() const {
        std::vector<std::string> out;
        for (const auto& call : calls)
            if (call.rfind("select ", 0) == 0) out.push_back(call);
        return out;
    }

    std::vector<std::string> calls;
    std::vector<std::string> messages;
    std::vector<std::string> details;
    std::vector<ErrorKind> kinds;
    std::vector<std::string> warnings;
};

// A vocabulary definition file: records of a skip count, a 16-bit value
// and a zero-terminated text, ended by a zero byte.
inline Bytes VocabularyFile(const std::vector<std::pair<std::string, std::uint16_t>>& records) {
    Bytes out;
    for (const auto& [text, value] : records) {
        out.push_back(static_cast<std::uint8_t>(text.size() + 3));
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    out.push_back(0);
    return out;
}

}  // namespace zemra::romtest
