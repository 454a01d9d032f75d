/*
 * Checks a screenshot of the picture page against the picture's own pixels. PictureView::Of
 * decodes the probe into the view in force, and ComparePicture uses it to map each screen pixel to
 * its picture pixel and to leave out what covers the picture. The probe and the screen must
 * therefore come from the same moment. The result keeps a count and the first difference, which
 * describe puts into words.
 */
#include "screens/picturecheck.h"

#include <cstdio>

#include "console/screenrule.h"

namespace zemra::screens {

PictureView PictureView::Of(const ZemraProbe& probe) {
    PictureView view;
    view.priority = probe.sub & kPicturePriority;
    if (probe.sub & kPictureRows) view.top = static_cast<int>(probe.sub >> kPictureTopShift);
    // Priority and top are set by now, so a hidden label changes only the area compared.
    if (probe.sub & kPictureNoLabel) return view;
    // Appended piece by piece: GCC 12 at -O3 warns of an overlapping copy
    // in " " + a temporary, and in assigning the literal.
    view.label.push_back(' ');
    // The length matters as much as the text: picture 5 with no end gives " 5 no end ", 10
    // characters, and ComparePicture skips 60 columns for it.
    view.label += std::to_string(probe.item);
    if (probe.sub & kPictureNoEnd) view.label += " no end";
    if (view.priority) view.label += " priority";
    if (view.top >= 0) view.label += " rows";
    view.label += " ";
    return view;
}

std::string PictureDifference::describe() const {
    if (differing == 0) return "the picture matches";
    char text[160];
    std::snprintf(text, sizeof text,
                  "%d screen pixels differ; the first at screen (%d, %d) shows 0x%04X where picture (%d, %d) "
                  "gives 0x%04X",
                  differing, x, y, shown, SourceColumnOfScreenColumn(x), SourceRowOfScreenRow(y, top), expected);
    return text;
}

PictureDifference ComparePicture(const Screen& screen, const std::uint8_t* plane, const PictureView& view) {
    PictureDifference difference;
    difference.top = view.top;
    const int labelRight = static_cast<int>(view.label.size()) * 6;  // the font's cells are 6 x 10
    // The keys' bars come and go with the label.
    const int rows = view.label.empty() ? ZEMRA_SCREEN_HEIGHT : ZEMRA_KEY_BARS_TOP;
    for (int y = 0; y < rows; ++y) {
        int row = SourceRowOfScreenRow(y, view.top);
        for (int x = y < 10 ? labelRight : 0; x < ZEMRA_SCREEN_WIDTH; ++x) {
            std::uint16_t expected = kEgaScreenColours[plane[row * 160 + SourceColumnOfScreenColumn(x)] & 0x0F];
            std::uint16_t shown = screen.colour555(x, y);
            if (shown == expected) continue;
            // The count is still 0 only at the first difference, so later ones add to it without
            // replacing the place recorded.
            if (difference.differing++ == 0) {
                difference.x = x;
                difference.y = y;
                difference.shown = shown;
                difference.expected = expected;
            }
        }
    }
    return difference;
}

}  // namespace zemra::screens
