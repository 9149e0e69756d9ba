/*
 * Goes no further when the class registration fails, and otherwise creates the caller's window
 * from that class, turning the rectangle's edges into a position and size.
 */
#include "ui/afxdefwnd.h"
#include "ui/afxres.h"

BOOL AfxCreateDefaultWindow(CWnd& wnd, const char* title, DWORD style, const RECT& rect, HWND parent, UINT nID)
{
    if (!AfxRegisterOwnClass(AFX_WNDCLASS_DEFAULT, CS_DBLCLKS, nullptr, ::LoadCursorA(nullptr, IDC_ARROW), nullptr))
        return FALSE;
    return wnd.CreateEx(0, AFX_WNDCLASS_DEFAULT, title, style, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}
