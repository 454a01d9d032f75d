// The AGI view decoder, shared by the desktop tools and the console preview
// program. Freestanding like the picture renderer: no allocation, no
// exceptions, no standard library beyond fixed-width types. Every offset of
// the record is checked before it is followed, and nothing at or past the
// record's end is read: a view that points outside itself gives a fault.
//
// A view record: a header (step size, cycle time, loop count, the 16-bit
// offset of a description text or 0), one 16-bit offset per loop from the
// record's start; at each loop its cel count and one 16-bit offset per cel
// from the loop's start; at each cel its width, height, and a byte whose low
// nibble is the transparent colour, bit 7 the mirror flag and bits 4-6 the
// loop the cel's rows are stored for; then the rows, each a run of bytes
// (colour in the high nibble, pixel count in the low one) ended by 0. A
// loop that shares the cels of another is drawn mirrored: a cel with the
// mirror flag whose loop bits name another loop than the one being drawn
// shows its rows right to left. All 16-bit values are little-endian.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zemra {

enum class ViewFault : uint8_t {
    kNone,
    kHeaderCut,           // the record is shorter than the 5-byte header
    kLoopTableCut,        // the loop offsets run past the record's end
    kNoSuchLoop,          // a loop number at or past the loop count
    kLoopOutside,         // a loop's offset leaves no room for its cel count
    kCelTableCut,         // a loop's cel offsets run past the record's end
    kNoSuchCel,           // a cel number at or past the loop's cel count
    kCelOutside,          // a cel's offset leaves no room for its 3-byte header
    kCelRowsCut,          // the record ends before the cel's last row is ended
    kDescriptionOutside,  // the description offset lies at or past the record's end
    kDescriptionUnended,  // the description has no zero before the record's end
};

// A short English text for each fault ("a cel's rows run past the record").
const char* DescribeViewFault(ViewFault fault);

struct ViewHeader {
    uint8_t stepSize = 0;
    uint8_t cycleTime = 0;
    uint8_t loopCount = 0;
    uint16_t descriptionOffset = 0;  // 0: no description
};

struct ViewCel {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t transparent = 0;  // the colour 0-15 that is not drawn
    bool mirrored = false;    // drawn right to left in the loop it was read for
    uint32_t rows = 0;        // offset of its first row in the record
};

ViewFault ReadViewHeader(const uint8_t* data, size_t length, ViewHeader& header);

// The number of cels of loop `loop`.
ViewFault CountCels(const uint8_t* data, size_t length, int loop, int& cels);

// Cel `cel` of loop `loop`, as drawn in that loop.
ViewFault ReadCel(const uint8_t* data, size_t length, int loop, int cel, ViewCel& out);

// The description text: `text` points into the record (null when the view
// has none) and `textLength` counts its bytes before the zero.
ViewFault ReadDescription(const uint8_t* data, size_t length, const char*& text, size_t& textLength);

// Decodes the cel's rows into `pixels`, a grid of `gridWidth` x `gridHeight`
// colours row by row: pixel (x, y) of the cel as drawn, mirrored or not,
// lands at pixels[y * gridWidth + x] when it lies inside the grid. The cel's
// rectangle within the grid is first filled with its transparent colour, so
// that a row ended early, or a cut record, leaves the rest transparent;
// callers tell transparency by that colour. A run going past the cel's
// width is cut at it. Returns kCelRowsCut, having drawn the runs up to the
// record's end, when the record ends before the last row is ended.
ViewFault DrawCel(const uint8_t* data, size_t length, const ViewCel& cel, uint8_t* pixels, int gridWidth,
                  int gridHeight);

}  // namespace zemra
