// Where a command's input comes from and its output goes: the files named,
// or standard input and output for "-" (and, for the reports, standard
// output when no file is named).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zemra {

// The name that stands for standard input or standard output.
inline bool IsStandardStream(const std::string& name) { return name == "-"; }

// Reads a command's input: standard input for "-" (to its end, at most
// `ceiling` bytes), else the file through ReadInputFile, which must be a
// regular file. False with `reason` when it cannot be read.
bool ReadCommandInput(const std::string& name, std::uint64_t ceiling, std::vector<std::uint8_t>& bytes,
                      std::string& reason);

// Readies `out` for binary data: on Windows the process's standard output
// is put into binary mode, so that no byte 10 becomes 13 10. Returns why
// it cannot take them, or the empty text: a terminal would show the bytes
// as noise, so the user is asked to redirect it.
std::string PrepareBinaryOutput(std::ostream& out);

// Writes `bytes` to `out`; the empty text when they all went.
std::string WriteBinaryOutput(std::ostream& out, const std::vector<std::uint8_t>& bytes);

// A command's text output: to `out` when `name` is empty or "-", else to
// the file through the file layer (replaced only once written whole).
// Returns what went wrong, or the empty text.
std::string WriteTextOutput(const std::string& name, const std::string& text, std::ostream& out);

}  // namespace zemra
