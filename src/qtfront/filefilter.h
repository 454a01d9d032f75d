// File dialog filters: the Windows form, description|pattern pairs with
// patterns separated by ';', turned into Qt's "Description (patterns)" lines.
#pragma once

#include <string>
#include <vector>

namespace zemra {

// "ZEMRA.BIN|zemra.bin" gives {"ZEMRA.BIN (zemra.bin)"}; a description
// that already ends with its patterns in parentheses, as in
// "GBA ROM (*.gba)|*.gba", is kept as it is. A description without a
// pattern (an odd number of parts) lists every file.
std::vector<std::string> QtNameFilters(const std::string& windowsFilter);

}  // namespace zemra
