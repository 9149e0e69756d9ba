// The five hot rectangles along the top of a bar skin, right-aligned to the
// client rectangle, and which of them a press lands in.
#pragma once
#include <windows.h>

struct BarHotAreas {
    RECT rcEdit, rcSearch, rcLink2, rcLink1, rcClose;
};

BarHotAreas ComputeBarHotAreas(const RECT& client);

enum class BarTarget { None, Link1, Search, Link2, Close, Edit };

// In the order a press tests them; edges: left and top in, right and bottom out.
BarTarget BarPressTarget(const BarHotAreas& areas, POINT pt);
