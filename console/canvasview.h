// Draws a picture resource off the screen, into the canvas, and then shows
// the canvas by the rule of screenrule.h, so that the page before stays on
// the screen until the new picture replaces it whole. Runs as ARM code from
// IWRAM together with the renderer.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace preview {

// Draws as the interpreter of major version `interpreterMajor` does (see
// picdraw.h). Returns false when the stream ran out before its end code.
bool DrawPictureOffScreen(const uint8_t* data, size_t length, int interpreterMajor);

// Copies the canvas's visual or priority screen over the whole screen,
// squeezed (`top` < 0) or one to one from row `top`.
void ShowCanvas(bool priority, int top);

}  // namespace preview
