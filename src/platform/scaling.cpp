/*
 * Converts form lengths, rectangles and font heights between DPIs through one 64-bit
 * multiply-and-divide helper, so that they round alike; text widths alone are rounded up instead.
 */
#include "platform/scaling.h"

#include <cstdint>

namespace zemra {

namespace {

// value * numerator / denominator, rounded half away from zero.
int MulDivRounded(int value, int numerator, int denominator) {
    if (denominator <= 0) return value;
    std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    std::int64_t half = denominator / 2;
    // Division truncates towards zero, so a negative product is negated first: 11 at 144 dpi gives
    // 17, and -11 gives -17.
    std::int64_t result = product >= 0 ? (product + half) / denominator : -((-product + half) / denominator);
    return static_cast<int>(result);
}

}  // namespace

int ScaleLength(int length, int dpi) { return MulDivRounded(length, dpi, kFormDpi); }

Rect ScaleRect(const Rect& rect, int dpi) {
    int left = ScaleLength(rect.x, dpi), top = ScaleLength(rect.y, dpi);
    // A width of 1 at x = 1 and 144 dpi runs from 2 to 3.
    int right = ScaleLength(rect.x + rect.width, dpi), bottom = ScaleLength(rect.y + rect.height, dpi);
    return {left, top, right - left, bottom - top};
}

int UnscaleLength(int pixels, int dpi) { return MulDivRounded(pixels, kFormDpi, dpi); }

int TextLengthInForm(int pixels, int dpi, int margin) {
    if (dpi <= 0) dpi = kFormDpi;
    std::int64_t scaled = static_cast<std::int64_t>(pixels) * kFormDpi;
    return static_cast<int>((scaled + dpi - 1) / dpi) + margin;
}

int ScaleFontHeight(int height, int fromDpi, int toDpi) { return MulDivRounded(height, toDpi, fromDpi); }

}  // namespace zemra
