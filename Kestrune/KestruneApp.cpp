#include "Kestrune/KestruneApp.h"
#include "Kestrune/DialogTemp.h"
#include "Kestrune/KestruneDoc.h"
#include "Kestrune/MainFrame.h"
#include "Kestrune/res/resource.h"
#include "ui/afxres.h"
#include "ui/afxrun.h"
#include <commctrl.h>

CKestruneApp theApp;

CKestruneApp::CKestruneApp() = default;
CKestruneApp::~CKestruneApp() = default;

BOOL CKestruneApp::InitInstance()
{
    // The common controls are initialised by each run, not in the library entry.
    return CWinApp::InitInstance();
}

BOOL CKestruneApp::CreateMainFrame()
{
    m_pDocument = std::make_unique<CKestruneDoc>(AfxStringField(AfxLoadString(IDR_MAINFRAME), 1));
    m_pMainFrame = std::make_unique<CMainFrame>(m_pDocument.get());
    if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                                 m_pDocument->GetTitle().c_str())) {
        AfxMessageBox(AfxLoadString(AFX_IDP_FAILED_TO_CREATE_DOC).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_pMainFrame->ShowWindow(SW_SHOW);
    m_pMainFrame->UpdateWindow();
    return TRUE;
}

void CKestruneApp::EndRun()
{
    m_pMainFrame.reset();
    m_pDocument.reset();
    AfxUnregisterOwnClasses();
}

int CKestruneApp::RunSettings(DWORD, const char* installDir, int startPage, HostCommandProc callback)
{
    if (installDir) m_strInstallDir = installDir;
    m_nStartPage = startPage;

    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES |
                                             ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES |
                                             ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);

    if (!CreateMainFrame()) {
        EndRun();
        return 0;
    }
    CMainFrame* frame = m_pMainFrame.get();
    frame->LoadAll(callback);
    const AfxLoopResult end = AfxRunFrameLoop(frame);

    if (frame->GetSafeHwnd()) {
        // A quit of someone else's ended the loop: the frame closes as for the user...
        frame->SendMessage(WM_CLOSE);
        // ... and goes even when the save question was cancelled.
        if (frame->GetSafeHwnd()) frame->DestroyWindow();
    }
    MSG quit;
    if (frame->m_bQuitPosted && !end.bPostedByFrame)
        ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the frame's, posted after the loop
    if (end.bQuit && !end.bPostedByFrame) ::PostQuitMessage(end.nExitCode);  // the caller's, passed on once
    EndRun();
    return 0;
}

void CKestruneApp::OnAppAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}
