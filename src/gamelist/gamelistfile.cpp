// Game list files, read and written through the file layer: a list is an
// input like any other (a regular file, of a bounded size) and an output
// like any other (replaced only once it is whole).
#include <vector>

#include "agiread/error.h"
#include "files/inputfile.h"
#include "files/outputfile.h"
#include "gamelist/gamelist.h"
#include "gamelist/listfields.h"

namespace zemra {

std::vector<ListedGame> ReadGameListFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (ReadInputFile(path, kLargestGameList, bytes, &reason) != InputFault::NONE)
        throw Error(ErrorKind::GameList, gamelist::kCannotRead, path + ": " + reason);
    return ParseGameList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

void WriteGameListFile(const std::string& path, const std::vector<ListedGame>& games) {
    const std::string text = FormatGameList(games, path);
    const std::string problem =
        WriteFileReplacing(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!problem.empty()) throw Error(ErrorKind::GameList, gamelist::kCannotSave, problem);
}

}  // namespace zemra
