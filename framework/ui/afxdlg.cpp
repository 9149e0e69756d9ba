/*
 * Runs a modal dialog whose object travels as the creation parameter to WM_INITDIALOG, where it is
 * attached to the window. Later messages find it through the permanent handle map, until
 * WM_NCDESTROY detaches it.
 */
#include "ui/afxdlg.h"
#include "ui/afxframe.h"
#include "afxmodule.h"

INT_PTR CDialog::DoModal()
{
    HWND owner = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    if (!owner)
        if (CFrameWnd* f = AfxGetMainFrame()) owner = f->GetSafeHwnd();
    return ::DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner, &CDialog::DlgProc,
                             reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::DlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDialog* dlg = nullptr;
    if (message == WM_INITDIALOG) {
        dlg = reinterpret_cast<CDialog*>(lParam);
        if (!dlg || !dlg->Attach(hDlg)) return TRUE;
    } else {
        dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hDlg));
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no attached object yet and get
    // the system's default handling.
    if (!dlg) return FALSE;
    try {
        switch (message) {
        case WM_INITDIALOG:
            // TRUE lets the system set the initial focus; an override that sets the focus itself
            // returns FALSE.
            return dlg->OnInitDialog();
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) { dlg->OnOK(); return TRUE; }
            if (LOWORD(wParam) == IDCANCEL) { dlg->OnCancel(); return TRUE; }
            return FALSE;
        case WM_NCDESTROY:
            dlg->Detach();
            return FALSE;
        default:
            return FALSE;
        }
    } catch (...) {
        return FALSE;  // nothing may leave a dialog procedure
    }
}
