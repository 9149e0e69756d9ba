// An owner-drawn push button showing one of three bitmaps of the module
// (normal, pressed, disabled), drawn on the WM_DRAWITEM its parent reflects
// to it. The bitmaps belong to the button and go with it.
#pragma once
#include <windows.h>
#include "afxgdi.h"
#include "afxwnd.h"

class CBitmapButton : public CWnd {
public:
    // Named bitmap resources of the module; FALSE when the first is missing.
    BOOL LoadBitmaps(const char* normal, const char* pressed, const char* disabled);
    // Creates and subclasses a child "BUTTON" (give it BS_OWNERDRAW).
    BOOL Create(const char* caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Sizes the window to the normal bitmap, keeping its top-left corner.
    void SizeToContent();
    BOOL EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
    // The GDI objects the button holds (its bitmaps).
    int BitmapCount() const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void DrawItem(const DRAWITEMSTRUCT& dis);

private:
    ScopedBitmap m_bitmap, m_bitmapSel, m_bitmapDisabled;
};
