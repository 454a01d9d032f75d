// The picture and view records that `zemra render` draws, taken from a built image
// (as the console reads them) or from a game folder (as the build packs
// them, version 3 pictures expanded).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agiread/gamespec.h"

namespace zemra {

// The data of each picture 0 to 255 of one game, as its packed record
// holds it; none for an absent picture.
using GamePictures = std::array<std::optional<std::vector<std::uint8_t>>, 256>;

// Game `game` (counted from 1, as `zemra inspect` numbers them) of a built
// image. The image must pass inspect's layout checks; the first fault
// found, or a game number beyond the table, is returned as the error text.
// `major`, when given, receives the major version of the game's table
// entry, which decides the shapes its pictures are drawn with; `views`,
// when given, receives the game's view records in the same way.
std::string ReadImagePictures(const std::vector<std::uint8_t>& image, int game, GamePictures& pictures,
                              int* major = nullptr, GamePictures* views = nullptr);

// The game in `folder`, with the profile and game ID that `zemra build`
// would choose for it, packed as the build packs it. A folder that is no
// AGI game folder, or whose resources cannot be found, gives the error
// text; a read error propagates as Error. `read`, when given, receives the
// game as it was read, for the files it names; `views`, when given, the
// game's view records.
std::string ReadFolderPictures(const std::string& folder, GamePictures& pictures, GameSpec* read = nullptr,
                               GamePictures* views = nullptr);

}  // namespace zemra
