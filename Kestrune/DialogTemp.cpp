/*
 * Carries a settings run inside a modal dialog's start-up: the constructor stores the arguments,
 * and OnInitDialog hands them to theApp.RunSettings and then ends the dialog, which lets DoModal
 * return.
 */
#include "Kestrune/DialogTemp.h"
#include "Kestrune/KestruneApp.h"
#include "Kestrune/res/resource.h"

// Only the installDir pointer is kept, so the caller's string must stay valid until DoModal
// returns.
CDialogTemp::CDialogTemp(DWORD reserved, const char* installDir, int startPage, HostCommandProc callback)
    : CDialog(IDD_DIALOG_TEMP),
      m_dwReserved(reserved),
      m_pszInstallDir(installDir),
      m_nStartPage(startPage),
      m_pfnCallback(callback)
{
}

BOOL CDialogTemp::OnInitDialog()
{
    CDialog::OnInitDialog();
    theApp.RunSettings(m_dwReserved, m_pszInstallDir, m_nStartPage, m_pfnCallback);
    // Ending the dialog before this handler returns keeps its window from being shown.
    EndDialog(IDCANCEL);
    return TRUE;
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
