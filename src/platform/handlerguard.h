// Event handlers run through RunHandler: an error that escapes one is shown
// in a message box and the window goes on, as the toolkit's own exception
// box does; a fatal read error gets its "Error" box and the window goes on
// too, since the state of the step that failed was its own.
// Nothing is allowed to unwind through the toolkit's event dispatch.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace zemra {

void RunHandler(Platform& platform, const std::function<void()>& handler);

}  // namespace zemra
