// Docking, as every front end lays the forms out.
#include <vector>

#include <gtest/gtest.h>

#include "platform/docking.h"

namespace zemra {
namespace {

TEST(Docking, ChildrenDockInTheToolkitsOrder) {
    // Given in a mixed order: the client first, a bottom before the tops.
    const std::vector<DockedChild> children = {{Dock::Client, 0}, {Dock::Bottom, 10}, {Dock::Top, 20},
                                               {Dock::Right, 30}, {Dock::Top, 5},     {Dock::Left, 15},
                                               {Dock::None, 99}};
    const std::vector<Rect> places = LayOutDocked(children, {0, 0, 200, 100});
    EXPECT_EQ(places, (std::vector<Rect>{{15, 25, 155, 65}, {0, 90, 200, 10}, {0, 0, 200, 20}, {170, 25, 30, 65},
                                         {0, 20, 200, 5}, {0, 25, 15, 65}, {0, 0, 0, 0}}));
    EXPECT_EQ(LayOutDocked({{Dock::Top, 5}}, {10, 20, 50, 50})[0], (Rect{10, 20, 50, 5})) << "inside the area";
    const std::vector<Rect> cramped = LayOutDocked(children, {0, 0, 20, 30});
    EXPECT_EQ(cramped[0], (Rect{15, 25, 0, 0})) << "the client gets nothing, never a negative size";
    EXPECT_EQ(cramped[2], (Rect{0, 0, 20, 20})) << "docked children keep their extent";
}

}  // namespace
}  // namespace zemra
