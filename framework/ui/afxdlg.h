// Modal dialogs from the module's dialog resources. Without a parent the
// dialog is owned by the main frame (when there is one), so that it stays
// above a topmost frame and the frame is disabled while it runs.
#pragma once
#include <windows.h>
#include "afxwnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParent = nullptr) : m_nIDTemplate(nIDTemplate), m_pParent(pParent) {}
    // The dialog's result, or -1 when it could not be created.
    INT_PTR DoModal();
    void EndDialog(int nResult) { if (m_hWnd) ::EndDialog(m_hWnd, nResult); }

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

private:
    static INT_PTR CALLBACK DlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    UINT m_nIDTemplate;
    CWnd* m_pParent;
};
