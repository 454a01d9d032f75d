/*
 * Moves a command's bytes and text between memory and either a named file or the process's
 * standard streams. Input is gathered whole under a size limit. A binary writer calls
 * PrepareBinaryOutput before WriteBinaryOutput, since the mode must be set before the first byte
 * goes out.
 */
#include "cli/commandstreams.h"

#include <cstdio>
#include <iostream>

#include "files/inputfile.h"
#include "files/outputfile.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zemra {

bool ReadCommandInput(const std::string& name, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                      std::string& reason) {
    if (!IsStandardStream(name)) return ReadInputFile(name, ceiling, bytes, &reason) == InputFault::NONE;
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // the bytes as they are, CR LF and all
#endif
    std::vector<char> chunk(1 << 16);
    bytes.clear();
    // The last read usually comes up short and fails, yet its bytes count: 100000 bytes arrive as
    // 65536, then a failed read with gcount 34464.
    while (std::cin.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || std::cin.gcount() > 0) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::cin.gcount());
        // Tested after each chunk, so an endless input holds at most one chunk beyond the ceiling.
        if (bytes.size() > ceiling) {
            reason = "too large: more than the " + std::to_string(ceiling) + " bytes accepted";
            return false;
        }
    }
    // End of input also stops the loop; only badbit means a real failure.
    if (std::cin.bad()) {
        reason = "a read failed";
        return false;
    }
    return true;
}

std::string PrepareBinaryOutput(std::ostream& out) {
    // Only the process's own standard output has a mode and may be a
    // terminal; a stream in memory (the tests') takes anything.
    if (&out != &std::cout) return "";
    // Text still buffered must leave before the mode changes, or it would go out untranslated.
    std::cout.flush();
    std::fflush(stdout);
#ifdef _WIN32
    if (_isatty(_fileno(stdout))) return "standard output is a terminal";
    _setmode(_fileno(stdout), _O_BINARY);
#else
    if (::isatty(STDOUT_FILENO)) return "standard output is a terminal";
#endif
    return "";
}

std::string WriteBinaryOutput(std::ostream& out, const std::vector<std::uint8_t>& bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out.good() ? "" : "standard output: a write failed";
}

std::string WriteTextOutput(const std::string& name, const std::string& text, std::ostream& out) {
    if (name.empty() || IsStandardStream(name)) {
        out << text << std::flush;
        return "";
    }
    return WriteFileReplacing(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace zemra
