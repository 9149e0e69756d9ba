/*
 * Builds a pane's creation parameters and lets the pane class adjust or refuse them before the
 * window is made.
 */
#include "ui/afxview.h"

BOOL CView::Create(CWnd* pParent, UINT nID, const RECT& rect)
{
    CREATESTRUCTA cs{};
    cs.lpszClass = DefaultClassName();
    cs.style = WS_CHILD | WS_VISIBLE;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pParent ? pParent->GetSafeHwnd() : nullptr;
    // A child window passes its control id in the menu argument.
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
    if (!PreCreateWindow(cs)) return FALSE;
    return CreateEx(cs.dwExStyle, cs.lpszClass, "", cs.style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu);
}
