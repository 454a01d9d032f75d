// Draws a view's cel into a page composed off the screen, by the rule of
// viewrule.h. Runs as ARM code from IWRAM together with the view decoder:
// from the cartridge, in Thumb code, a cel of the whole screen's size took
// 21 frames to show.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "viewdraw/viewdraw.h"
#include "viewrule.h"

namespace preview {

// Decodes `cel` of the view record `data` and paints it into `page` (240 x
// 160) in `box`; returns the decoder's fault (the cel is painted as far as
// its rows go).
zemra::ViewFault PaintCel(uint16_t* page, const uint8_t* data, size_t length, const zemra::ViewCel& cel,
                          const ZemraViewBox& box);

}  // namespace preview
