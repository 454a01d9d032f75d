// The forms are laid out in pixels at 96 dpi (form.h); a front end that
// follows the screen's DPI turns them into its pixels here, so that every
// window scales alike and a change of DPI is a fresh computation from the
// form's own numbers, never a scaling of numbers already scaled.
#pragma once

#include "platform/form.h"

namespace zemra {

constexpr int kFormDpi = 96;

// A length of the form at `dpi`, rounded to the nearest pixel.
int ScaleLength(int length, int dpi);

// A rectangle of the form at `dpi`. Its edges are scaled, not its size, so
// that rectangles that touch in the form still touch and none that are
// apart come to overlap.
Rect ScaleRect(const Rect& rect, int dpi);

// A length of the screen at `dpi` back in the form's pixels: the inverse
// of ScaleLength, so that ScaleLength(UnscaleLength(ScaleLength(n))) is
// ScaleLength(n) and a window's size survives a round trip.
int UnscaleLength(int pixels, int dpi);

// The form's width of a text that measures `pixels` at `dpi`, rounded up
// so that the text is never cut, with `margin` form pixels beside it.
int TextLengthInForm(int pixels, int dpi, int margin = 0);

// A font height given at `fromDpi` (the system's) at `toDpi` (the
// window's); a negative height (the character height) keeps its sign.
int ScaleFontHeight(int height, int fromDpi, int toDpi);

}  // namespace zemra
