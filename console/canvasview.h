// Draws a picture resource and shows it on the screen by the rule of
// screenrule.h. Runs as ARM code from IWRAM together with the renderer.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace preview {

// Returns false when the stream ran out before its end code.
bool DrawPictureOnScreen(const uint8_t* data, size_t length);

}  // namespace preview
