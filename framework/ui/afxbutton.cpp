/*
 * Loads named bitmaps from the current module's resources and blits the one matching the button's
 * state when a reflected WM_DRAWITEM arrives. SizeToContent needs both the window from Create and
 * the normal bitmap from LoadBitmaps, and does nothing without that bitmap.
 */
#include "ui/afxbutton.h"
#include "afxmodule.h"

namespace {
HBITMAP LoadNamedBitmap(const char* name)
{
    if (!name) return nullptr;
    // Zero sizes without LR_DEFAULTSIZE keep the resource's own dimensions.
    return static_cast<HBITMAP>(::LoadImageA(AfxGetInstanceHandle(), name, IMAGE_BITMAP, 0, 0, 0));
}
}  // namespace

BOOL CBitmapButton::LoadBitmaps(const char* normal, const char* pressed, const char* disabled)
{
    m_bitmap.reset(LoadNamedBitmap(normal));
    m_bitmapSel.reset(LoadNamedBitmap(pressed));
    m_bitmapDisabled.reset(LoadNamedBitmap(disabled));
    // Only the normal bitmap decides the result, since DrawItem falls back to it when another is
    // absent.
    return m_bitmap.get() != nullptr;
}

BOOL CBitmapButton::Create(const char* caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, "BUTTON", caption ? caption : "", dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm{};
    if (!m_bitmap || !::GetObjectA(m_bitmap, sizeof bm, &bm)) return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CBitmapButton::BitmapCount() const
{
    return (m_bitmap ? 1 : 0) + (m_bitmapSel ? 1 : 0) + (m_bitmapDisabled ? 1 : 0);
}

BOOL CBitmapButton::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    // Clicks arrive here too, as WM_COMMAND; FALSE lets the parent's own WindowProc have them.
    if (message != WM_DRAWITEM) return FALSE;
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *pResult = TRUE;
    return TRUE;
}

void CBitmapButton::DrawItem(const DRAWITEMSTRUCT& dis)
{
    HBITMAP bmp = m_bitmap;
    // Pressed is tested before disabled, so it wins if both bits are set.
    if ((dis.itemState & ODS_SELECTED) && m_bitmapSel) bmp = m_bitmapSel;
    else if ((dis.itemState & ODS_DISABLED) && m_bitmapDisabled) bmp = m_bitmapDisabled;
    if (!bmp) return;
    ScopedMemDC mem(dis.hDC);
    // Keep this after mem: locals are destroyed in reverse order, so the selection ends while the
    // memory DC still exists.
    ScopedSelectObject sel(mem, bmp);
    const RECT& rc = dis.rcItem;
    ::BitBlt(dis.hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem, 0, 0, SRCCOPY);
}
