// Results saved in tests/data from an earlier build, one line per case,
// for tests that run many generated cases: the code must go on giving
// exactly what it gave when the results were saved. A case's line is
// usually a digest of everything the case produced.
//
// To save the results anew after a deliberate change of behaviour, run the
// test with ZEMRA_SAVE_RESULTS set to a folder: it writes its file there
// (and fails, so that a run with the variable set never passes by mistake).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zemra::testsupport {

// A 64-bit FNV-1a digest of everything added, in the order added.
class Digest {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001B3ull;
    }
    void add(const std::vector<std::uint8_t>& bytes) {
        add(static_cast<std::uint64_t>(bytes.size()));
        add(bytes.data(), bytes.size());
    }
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        add(text.data(), text.size());
    }
    void add(std::uint64_t number) {
        for (int shift = 0; shift < 64; shift += 8) {
            const auto byte = static_cast<std::uint8_t>(number >> shift);
            add(&byte, 1);
        }
    }

    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
        return text;
    }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// Compares the lines a test computed with those saved in
// tests/data/<name>, naming the first case that differs.
inline void ExpectSavedResults(const std::string& name, const std::vector<std::string>& computed) {
    if (const char* folder = std::getenv("ZEMRA_SAVE_RESULTS")) {
        std::ofstream out(std::filesystem::path(folder) / name);
        for (const std::string& line : computed) out << line << '\n';
        ADD_FAILURE() << "saved " << computed.size() << " results in " << folder << "/" << name;
        return;
    }
    std::ifstream in(std::filesystem::path(ZEMRA_TEST_DATA_DIR) / name);
    ASSERT_TRUE(in) << "no saved results in " << ZEMRA_TEST_DATA_DIR << "/" << name;
    std::vector<std::string> saved;
    for (std::string line; std::getline(in, line);) saved.push_back(line);
    ASSERT_EQ(saved.size(), computed.size()) << "cases in " << name;
    for (std::size_t i = 0; i < saved.size(); ++i) ASSERT_EQ(saved[i], computed[i]) << name << ", case " << i;
}

}  // namespace zemra::testsupport
