// Docking as the forms are designed with it (form.h): the places of a
// container's docked children, shared by every front end so that the
// windows are laid out alike.
#pragma once

#include <vector>

#include "platform/form.h"

namespace zemra {

struct DockedChild {
    Dock dock;
    int extent;
};

// The rectangles of `children` inside `area`, in their order. The passes
// are the toolkit's: top, bottom, left, right, client; within a pass, in
// the order given. Children keep their extent when the area is smaller
// than they are, as docked controls do; nothing gets a negative size. A
// child that is not docked gets an empty rectangle.
std::vector<Rect> LayOutDocked(const std::vector<DockedChild>& children, const Rect& area);

}  // namespace zemra
