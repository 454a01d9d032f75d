/*
 * Computes docked rectangles by shrinking one free area, held as four edges, through five passes
 * over the same list, so that an earlier pass takes its space first whatever the order of the
 * children.
 */
#include "platform/docking.h"

#include <algorithm>

namespace zemra {

std::vector<Rect> LayOutDocked(const std::vector<DockedChild>& children, const Rect& area) {
    std::vector<Rect> places(children.size());
    int left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
    // In an area of 100 by 50 at the origin, a top child of 10, a left one of 20 and a client get
    // {0, 0, 100, 10}, {0, 10, 20, 40} and {20, 10, 80, 40}.
    for (Dock pass : {Dock::Top, Dock::Bottom, Dock::Left, Dock::Right, Dock::Client}) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            const DockedChild& child = children[i];
            if (child.dock != pass) continue;
            Rect place;
            switch (pass) {
            case Dock::Top:
                place = {left, top, right - left, child.extent};
                top += child.extent;
                break;
            case Dock::Bottom:
                place = {left, bottom - child.extent, right - left, child.extent};
                bottom -= child.extent;
                break;
            case Dock::Left:
                place = {left, top, child.extent, bottom - top};
                left += child.extent;
                break;
            case Dock::Right:
                place = {right - child.extent, top, child.extent, bottom - top};
                right -= child.extent;
                break;
            case Dock::Client:
                // The edges stay put here, so several client children share one rectangle.
                place = {left, top, right - left, bottom - top};
                break;
            case Dock::None:
                break;
            }
            place.width = std::max(0, place.width);
            place.height = std::max(0, place.height);
            places[i] = place;
        }
    }
    return places;
}

}  // namespace zemra
