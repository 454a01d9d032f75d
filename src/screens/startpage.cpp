/*
 * Predicts the first page by running the image checks in order: header, game table, then each
 * game's block. A failed header gives the no-data or the error page and a short table the error
 * page, and the work ends there. Damaged blocks still give the menu, with a bit and a fault kept
 * for each.
 */
#include "screens/startpage.h"

#include "imagecheck/imagecheck.h"

namespace zemra::screens {

namespace {

namespace check = imagecheck;

bool IsPowerOfTwo(std::uint64_t size) { return size != 0 && (size & (size - 1)) == 0; }

std::uint8_t ReadCartridge(const void* context, std::uint32_t address) {
    const auto& image = *static_cast<const std::vector<std::uint8_t>*>(context);
    // An address below the base wraps to a huge offset and so reads as 0.
    const std::uint32_t offset = address - kCartridgeBase;
    return offset < image.size() ? image[offset] : 0;
}

}  // namespace

StartPage ExpectStartPage(const std::vector<std::uint8_t>& image) {
    const std::uint64_t window = kCartridgeEnd - kCartridgeBase;
    // A 4 MiB file ends at the base plus 0x400000, a 3 MiB file at kCartridgeEnd.
    const std::uint32_t end = IsPowerOfTwo(image.size()) && image.size() < window
                                  ? kCartridgeBase + static_cast<std::uint32_t>(image.size())
                                  : kCartridgeEnd;
    const check::ByteSource source{ReadCartridge, &image, end, false};
    StartPage start;
    check::Header header;
    check::Fault fault;
    auto damaged = [&] {
        start.page = kPageError;
        start.error = {fault.code, fault.address, fault.game};
        return start;
    };
    if (!check::CheckHeader(source, header, fault)) {
        if (check::HoldsNoGameData(fault)) return start;
        return damaged();
    }
    check::Game games[kMaxGames];
    if (check::CheckTable(source, header, games, fault) < header.gameCount) return damaged();
    // One work area serves each call, so calls must not overlap.
    static check::BlockWork work;
    start.page = kPageMenu;
    start.gameFaults.resize(header.gameCount);
    for (std::uint32_t game = 0; game < header.gameCount; ++game) {
        if (check::CheckBlock(source, game, games[game], work, fault)) continue;
        start.damagedGames |= 1u << game;
        start.gameFaults[game] = {fault.code, fault.address, fault.game};
    }
    return start;
}

}  // namespace zemra::screens
