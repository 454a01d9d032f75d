// Small helpers the encoders share: explicit byte order on every write, and
// the one way they refuse input that the AGI files cannot hold.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zemra::gamewriter {

inline void PutLE16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void PutBE16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

inline void SetLE16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    out.at(at + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline void SetBE16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    out.at(at) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    out.at(at + 1) = static_cast<std::uint8_t>(value & 0xFF);
}

// Refuses what a fixture asked for but the format cannot express.
inline void Require(bool condition, const std::string& problem) {
    if (!condition) throw std::invalid_argument("gamewriter: " + problem);
}

}  // namespace zemra::gamewriter
