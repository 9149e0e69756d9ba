// The search box of a core window: one edit control per window, hosted by the
// shared hidden popup, and the record that ties the two together.
#pragma once
#include <windows.h>
#include "afxwin.h"

class CCandidateWindow;

class CMyEdit : public CEdit {
public:
    CMyEdit() = default;
    ~CMyEdit() override = default;

    void SetTargets(HWND hWndFocusBack, HWND hWndPopup);

    HWND m_hWndFocusBack = nullptr;  // gets the keyboard focus back on Enter
    HWND m_hWndPopup = nullptr;      // hidden after a search
    CCandidateWindow* m_pOwner = nullptr;   // the window object that made the box

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnSetFocus(CWnd* pOldWnd) override;
};

struct SearchEditRecord {
    HWND hOwner = nullptr;
    CMyEdit* pEdit = nullptr;  // owned; its window can be gone (see CCandidateWindow::EnsureEditBox)
    UINT nId = 0;
    UINT bActive = 0;
};

// The box's window still exists (the shared popup and its boxes can go away
// with any core window).
inline BOOL EditBoxAlive(const SearchEditRecord* rec)
{
    return rec && rec->pEdit && rec->pEdit->IsWindow();
}
