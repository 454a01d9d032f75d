// The view decoder over arbitrary records, read from a buffer of exactly
// the input's size so that any read past its end is caught: every cel of
// every loop is drawn into a grid of its own size with a guard byte after
// it, and the description must lie inside the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewdraw/viewdraw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> view(data, data + size);
    zemra::ViewHeader header;
    if (zemra::ReadViewHeader(view.data(), view.size(), header) != zemra::ViewFault::kNone) return 0;
    const char* text = nullptr;
    std::size_t length = 0;
    zemra::ReadDescription(view.data(), view.size(), text, length);
    if (text && text + length >= reinterpret_cast<const char*>(view.data() + view.size())) __builtin_trap();
    std::vector<std::uint8_t> grid;
    for (int loop = 0; loop < header.loopCount; ++loop) {
        int cels = 0;
        if (zemra::CountCels(view.data(), view.size(), loop, cels) != zemra::ViewFault::kNone) continue;
        for (int cel = 0; cel < cels; ++cel) {
            zemra::ViewCel info;
            if (zemra::ReadCel(view.data(), view.size(), loop, cel, info) != zemra::ViewFault::kNone) continue;
            grid.assign(static_cast<std::size_t>(info.width) * info.height + 1, 0xEE);
            zemra::DrawCel(view.data(), view.size(), info, grid.data(), info.width, info.height);
            if (grid.back() != 0xEE) __builtin_trap();
            for (std::size_t i = 0; i + 1 < grid.size(); ++i)
                if (grid[i] > 15) __builtin_trap();
        }
    }
    return 0;
}
