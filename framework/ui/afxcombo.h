// A combo box control wrapper: a child "COMBOBOX" that takes its parent's font.
#pragma once
#include <windows.h>
#include <string>
#include "afxwnd.h"

class CComboBox : public CWnd {
public:
    // Creates and subclasses the control, then gives it the parent's font
    // (none when the parent has none).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int AddString(const std::string& text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()))); }
    int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // The whole text of an item ("" outside the list).
    std::string GetLBText(int index) const;
    void SetWindowText(const std::string& text) { ::SetWindowTextA(m_hWnd, text.c_str()); }
    int GetItemHeight(int index) const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0)); }
};
