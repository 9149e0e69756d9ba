// Hot rectangles of the bar skin.
#include <gtest/gtest.h>
#include "candwnd/BarHotAreas.h"

// Checks the bar skin's hit testing without a window: hot rectangles are computed from a client
// rectangle, then probed point by point for the target they name.
TEST(BarHotAreas, PressTargetsOnABar400Wide)
{
    const BarHotAreas a = ComputeBarHotAreas(RECT{0, 0, 400, 40});
    // The points sit on edges: left and top belong to an area, right and bottom don't, so Close
    // holds x 370 to 389 and y stops at 24.
    struct { LONG x, y; BarTarget t; } cases[] = {
        {370, 10, BarTarget::Close},  {389, 10, BarTarget::Close}, {390, 10, BarTarget::None},
        {109, 10, BarTarget::Edit},   {108, 10, BarTarget::None},  {225, 10, BarTarget::Edit},
        {226, 10, BarTarget::Search}, {268, 0, BarTarget::Link2},  {349, 24, BarTarget::Link1},
        {350, 24, BarTarget::Link1},  {369, 24, BarTarget::Link1}, {370, 25, BarTarget::None},
        {200, 25, BarTarget::None},   {200, -1, BarTarget::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.t, BarPressTarget(a, POINT{c.x, c.y})) << c.x << "," << c.y;
}

TEST(BarHotAreas, EmptyAreasHoldNothing)
{
    // Zeroed rectangles have no width, so even their own corner (0, 0) must miss.
    const BarHotAreas none{};
    EXPECT_EQ(BarTarget::None, BarPressTarget(none, POINT{0, 0}));
}
