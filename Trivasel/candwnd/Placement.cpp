/*
 * Picks a starting corner, lays the new size out from it and shifts opposite edges together until
 * the rectangle fits, narrowing the 64-bit results to LONG only at the end.
 */
#include "candwnd/Placement.h"
#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
LONG ClampToInt(int64_t v)
{
    return LONG(std::min<int64_t>(std::max<int64_t>(v, INT_MIN), INT_MAX));
}
}  // namespace

RECT PlaceRect(const PlacementInput& in)
{
    POINT pt = in.ptDefault;
    // One negative coordinate is enough to discard the whole request.
    if (in.pRequested && in.pRequested->x >= 0 && in.pRequested->y >= 0)
        pt = *in.pRequested;
    int64_t left = pt.x, top = pt.y;
    // The kept corner overrides the requested and default ones; the kept size is ignored.
    if (in.pKeep) {
        left = in.pKeep->left;
        top = in.pKeep->top;
    }
    const int64_t cx = std::max<LONG>(in.size.cx, 0), cy = std::max<LONG>(in.size.cy, 0);
    int64_t right = left + cx, bottom = top + cy;
    if (right > in.work.right) {
        left -= right - in.work.right;
        right = in.work.right;
    }
    if (bottom > in.work.bottom) {
        top -= bottom - in.work.bottom;
        bottom = in.work.bottom;
    }
    // Left and top are corrected last, so they win for an oversized window: with work.right 100
    // and width 150, left goes from 0 to -50 and back to 0, and right ends at 150.
    if (left < 0) {
        right -= left;
        left = 0;
    }
    if (top < 0) {
        bottom -= top;
        top = 0;
    }
    return RECT{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}
