// Interpreter version detection from a game's agidata.ovl.
#pragma once

#include <string>

#include "agiread/profiles.h"

namespace zemra {

// Scans the file for the first "2.ddd" or "3.ddd.ddd" version text and maps
// it to a profile row (0 or 1 for version 2, 3 or 4 for version 3); null
// when the file cannot be read or holds no version. `problem`, when given,
// says why a file that is there could not be read (no regular file, too
// large, unreadable); it is left empty for a missing file or a file read.
const VersionProfile* DetectVersion(const std::string& path, std::string* problem = nullptr);

}  // namespace zemra
