// zemra-bench-copy: the I/O floor the benchmark times `zemra build`
// against. It reads every input file once and writes their bytes, one file
// after the other, into one output file, through the same kind of buffered
// streams the build uses. It runs as a child process like the build, so
// that both pay for process start-up, loading the C++ runtime and setting
// up their streams.
//
//   zemra-bench-copy OUTPUT INPUT...
//
// Prints the number of bytes copied; exits 1 when a file cannot be read or
// the output cannot be written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: zemra-bench-copy OUTPUT INPUT...\n", stderr);
        return 2;
    }
    std::vector<char> chunk(1 << 16);
    std::uint64_t copied = 0;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    for (int i = 2; i < argc && out; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zemra-bench-copy: cannot read %s\n", argv[i]);
            return 1;
        }
        while (in) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            std::streamsize got = in.gcount();
            if (got <= 0) break;
            out.write(chunk.data(), got);
            copied += static_cast<std::uint64_t>(got);
        }
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "zemra-bench-copy: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(copied));
    return 0;
}
