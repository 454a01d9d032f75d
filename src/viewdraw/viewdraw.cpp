/*
 * Decodes view records: header, loop offsets, cel offsets, run-length coded rows and an optional
 * description. A cel is reached step by step through header, loop and cel table, and each step
 * compares its offset with the record's length before the bytes there are read. ReadCel only
 * locates the rows; DrawCel then walks them into the caller's grid. Failures come back as a
 * ViewFault, and a description points into the caller's record, which must outlive it.
 */
#include "viewdraw/viewdraw.h"

namespace zemra {

namespace {

constexpr size_t kHeaderSize = 5;     // step size, cycle time, loop count, description offset
constexpr size_t kCelHeaderSize = 3;  // width, height, transparency and mirroring
constexpr uint8_t kMirrorFlag = 0x80;

// Low byte first: 0x34 0x12 gives 0x1234. It checks no bounds, so callers must make sure that at +
// 1 lies inside the record.
uint16_t ReadLE16(const uint8_t* data, size_t at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); }

// The offset of loop `loop`'s cel count, checked to lie inside the record.
ViewFault FindLoop(const uint8_t* data, size_t length, int loop, size_t& at) {
    ViewHeader header;
    ViewFault fault = ReadViewHeader(data, length, header);
    if (fault != ViewFault::kNone) return fault;
    if (loop < 0 || loop >= header.loopCount) return ViewFault::kNoSuchLoop;
    at = ReadLE16(data, kHeaderSize + 2 * static_cast<size_t>(loop));
    return at < length ? ViewFault::kNone : ViewFault::kLoopOutside;
}

// Loop `loop`'s place and cel count, its cel offsets checked to lie inside the record.
ViewFault ReadLoop(const uint8_t* data, size_t length, int loop, size_t& at, int& cels) {
    cels = 0;
    ViewFault fault = FindLoop(data, length, loop, at);
    if (fault != ViewFault::kNone) return fault;
    // One count byte and two bytes for each cel: a loop at 10 with 3 cels needs a record of at
    // least 17 bytes.
    if (at + 1 + 2 * static_cast<size_t>(data[at]) > length) return ViewFault::kCelTableCut;
    cels = data[at];
    return ViewFault::kNone;
}

}  // namespace

const char* DescribeViewFault(ViewFault fault) {
    switch (fault) {
        case ViewFault::kNone:
            return "no fault";
        case ViewFault::kHeaderCut:
            return "the record is shorter than a view's header";
        case ViewFault::kLoopTableCut:
            return "the loop offsets run past the record";
        case ViewFault::kNoSuchLoop:
            return "there is no such loop";
        case ViewFault::kLoopOutside:
            return "a loop lies outside the record";
        case ViewFault::kCelTableCut:
            return "a loop's cel offsets run past the record";
        case ViewFault::kNoSuchCel:
            return "there is no such cel";
        case ViewFault::kCelOutside:
            return "a cel lies outside the record";
        case ViewFault::kCelRowsCut:
            return "a cel's rows run past the record";
        case ViewFault::kDescriptionOutside:
            return "the description lies outside the record";
        case ViewFault::kDescriptionUnended:
            return "the description has no end";
    }
    return "unknown fault";
}

ViewFault ReadViewHeader(const uint8_t* data, size_t length, ViewHeader& header) {
    header.stepSize = header.cycleTime = header.loopCount = 0;
    header.descriptionOffset = 0;
    if (!data || length < kHeaderSize) return ViewFault::kHeaderCut;
    header.stepSize = data[0];
    header.cycleTime = data[1];
    header.loopCount = data[2];
    header.descriptionOffset = ReadLE16(data, 3);
    // With 4 loops the record needs 13 bytes. The fields are already filled in when this fails, so
    // loopCount may be relied on only after kNone.
    if (kHeaderSize + 2 * static_cast<size_t>(header.loopCount) > length) return ViewFault::kLoopTableCut;
    return ViewFault::kNone;
}

ViewFault CountCels(const uint8_t* data, size_t length, int loop, int& cels) {
    size_t at = 0;
    return ReadLoop(data, length, loop, at, cels);
}

ViewFault ReadCel(const uint8_t* data, size_t length, int loop, int cel, ViewCel& out) {
    // Field by field: a braced value would have its padding zeroed, which
    // compilers do with a call to memset.
    out.width = out.height = out.transparent = 0;
    out.mirrored = false;
    out.rows = 0;
    int cels = 0;
    size_t loopAt = 0;
    ViewFault fault = ReadLoop(data, length, loop, loopAt, cels);
    if (fault != ViewFault::kNone) return fault;
    if (cel < 0 || cel >= cels) return ViewFault::kNoSuchCel;
    // Cel offsets count from the loop's start, unlike loop offsets, which count from the record's.
    const size_t at = loopAt + ReadLE16(data, loopAt + 1 + 2 * static_cast<size_t>(cel));
    if (at + kCelHeaderSize > length) return ViewFault::kCelOutside;
    out.width = data[at];
    out.height = data[at + 1];
    const uint8_t flags = data[at + 2];
    out.transparent = flags & 0x0F;
    // The rows are stored as the loop named in bits 4-6 shows them; any
    // other loop sharing them shows them mirrored.
    out.mirrored = (flags & kMirrorFlag) && ((flags >> 4) & 7) != loop;
    // This may equal the record's length; DrawCel checks it before it reads a row.
    out.rows = static_cast<uint32_t>(at + kCelHeaderSize);
    return ViewFault::kNone;
}

ViewFault ReadDescription(const uint8_t* data, size_t length, const char*& text, size_t& textLength) {
    text = nullptr;
    textLength = 0;
    ViewHeader header;
    ViewFault fault = ReadViewHeader(data, length, header);
    if (fault != ViewFault::kNone) return fault;
    // Offset 0 means no description, which is no fault: the text stays null.
    if (header.descriptionOffset == 0) return ViewFault::kNone;
    if (header.descriptionOffset >= length) return ViewFault::kDescriptionOutside;
    size_t end = header.descriptionOffset;
    while (end < length && data[end] != 0) ++end;
    // The zero byte must lie inside the record, so the text can be used as a C string.
    if (end == length) return ViewFault::kDescriptionUnended;
    text = reinterpret_cast<const char*>(data + header.descriptionOffset);
    textLength = end - header.descriptionOffset;
    return ViewFault::kNone;
}

ViewFault DrawCel(const uint8_t* data, size_t length, const ViewCel& cel, uint8_t* pixels, int gridWidth,
                  int gridHeight) {
    const int width = cel.width < gridWidth ? cel.width : gridWidth;
    const int height = cel.height < gridHeight ? cel.height : gridHeight;
    // Through a volatile pointer: compilers turn a plain filling loop into a
    // call to memset, which a freestanding program may lack.
    volatile uint8_t* fill = pixels;
    // A row's data may end before its width, and what it leaves out is transparent.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) fill[y * gridWidth + x] = cel.transparent;
    size_t at = cel.rows;
    // Rows below the grid are still decoded, so a cut record is found whatever the grid's height.
    for (int y = 0; y < cel.height; ++y) {
        int x = 0;
        for (;;) {
            if (at >= length) return ViewFault::kCelRowsCut;
            const uint8_t run = data[at++];
            if (run == 0) break;
            const uint8_t colour = run >> 4;
            // 0x35 is 5 pixels of colour 3. Pixels past the cel's width are dropped, while reading
            // goes on to the row's zero byte.
            for (int count = run & 0x0F; count > 0 && x < cel.width; --count, ++x) {
                // Mirroring uses the full cel width: in a cel 10 wide the first pixel lands in
                // column 9, which a grid 8 wide leaves out.
                const int column = cel.mirrored ? cel.width - 1 - x : x;
                if (y < gridHeight && column < gridWidth) pixels[y * gridWidth + column] = colour;
            }
        }
    }
    return ViewFault::kNone;
}

}  // namespace zemra
