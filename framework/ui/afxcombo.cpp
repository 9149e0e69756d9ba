/*
 * Creates a combo box that borrows its parent's font, and reads item text in two steps, length
 * first and then the characters.
 */
#include "ui/afxcombo.h"
#include "afxmodule.h"
#include <vector>

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (!CreateEx(0, "COMBOBOX", "", dwStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
        return FALSE;
    // The font is only shared: WM_SETFONT transfers no ownership, so it must outlive its use by
    // the combo box.
    HFONT font = parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
    if (font) SetFont(font, TRUE);
    return TRUE;
}

std::string CComboBox::GetLBText(int index) const
{
    const LRESULT len = ::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len == CB_ERR || len < 0) return std::string();
    // The reported length leaves out the terminator: "abc" gives 3 and needs 4 bytes.
    std::vector<char> buf(static_cast<size_t>(len) + 1);
    const LRESULT got = ::SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    if (got == CB_ERR || got < 0) return std::string();
    return std::string(buf.data(), static_cast<size_t>(got) < buf.size() ? static_cast<size_t>(got) : buf.size() - 1);
}
