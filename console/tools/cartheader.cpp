// Fills in and checks the cartridge header of the preview program's binary:
// the complement check byte at 0xBD over bytes 0xA0 to 0xBC, the fixed byte
// 0x96 at 0xB2, and the program's limit of 128 KB.
//   zemra-cartheader --fix FILE     writes the check byte, then checks
//   zemra-cartheader --check FILE   checks only
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rombuild/imagelayout.h"

namespace {

// The program is the interpreter image of the images built with it.
constexpr std::size_t kMaxProgramSize = zemra::kInterpreterAreaSize;
constexpr std::size_t kHeaderEnd = 0xC0;

std::uint8_t HeaderCheck(const std::vector<std::uint8_t>& bytes) {
    unsigned sum = 0;
    for (std::size_t i = 0xA0; i <= 0xBC; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(-(sum + 0x19));
}

int Fail(const std::string& file, const char* what) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "--fix" && std::string(argv[1]) != "--check")) {
        std::fprintf(stderr, "usage: zemra-cartheader --fix|--check FILE\n");
        return 2;
    }
    const std::string file = argv[2];
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file, "cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (bytes.size() < kHeaderEnd) return Fail(file, "is shorter than a cartridge header");
    if (bytes.size() > kMaxProgramSize) return Fail(file, "is larger than 128 KB, the program's part of the image");
    if (bytes[0xB2] != 0x96) return Fail(file, "has no fixed byte 0x96 at 0xB2");
    if (std::string(argv[1]) == "--fix") {
        bytes[0xBD] = HeaderCheck(bytes);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return Fail(file, "cannot be written");
    }
    if (bytes[0xBD] != HeaderCheck(bytes)) return Fail(file, "has a wrong header check byte at 0xBD");
    return 0;
}
