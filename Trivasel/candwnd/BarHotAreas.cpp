/*
 * Splits the top 25 pixels of a bar into touching areas measured from the right edge, and maps a
 * press to one of them.
 */
#include "candwnd/BarHotAreas.h"

BarHotAreas ComputeBarHotAreas(const RECT& client)
{
    const LONG r = client.right;
    BarHotAreas a;
    // For a right edge of 500 the edit area spans 209 to 326.
    a.rcEdit = {r - 291, 0, r - 174, 25};
    a.rcSearch = {r - 174, 0, r - 132, 25};
    a.rcLink2 = {r - 132, 0, r - 51, 25};
    a.rcLink1 = {r - 51, 0, r - 30, 25};
    a.rcClose = {r - 30, 0, r - 10, 25};
    return a;
}

BarTarget BarPressTarget(const BarHotAreas& a, POINT pt)
{
    if (PtInRect(&a.rcLink1, pt)) return BarTarget::Link1;
    if (PtInRect(&a.rcSearch, pt)) return BarTarget::Search;
    if (PtInRect(&a.rcLink2, pt)) return BarTarget::Link2;
    if (PtInRect(&a.rcClose, pt)) return BarTarget::Close;
    if (PtInRect(&a.rcEdit, pt)) return BarTarget::Edit;
    return BarTarget::None;
}
