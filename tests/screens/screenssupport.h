// What the screens tests share: reading the programs they boot, and the
// skip when a program could not be built.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zemra::testsupport {

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace zemra::testsupport

// Skips the test when `path` is missing, saying what to install.
#define SKIP_WITHOUT_PROGRAM(path, what)                                                           \
    do {                                                                                           \
        if (!std::filesystem::exists(path))                                                        \
            GTEST_SKIP() << what << " was not built (" << (path)                                   \
                         << " is missing): install gcc-arm-none-eabi and libnewlib-arm-none-eabi"; \
    } while (0)
