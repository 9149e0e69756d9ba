// The settings library's application object: the installation folder and the
// start page, kept across runs, and one run of the settings window.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include "afxwin.h"
#include "Kestrune/HostCommand.h"

class CKestruneDoc;
class CMainFrame;

class CKestruneApp : public CWinApp {
public:
    CKestruneApp();
    ~CKestruneApp() override;

    BOOL InitInstance() override;
    // One run: creates the frame, loads it, runs its loop until it has closed,
    // then destroys everything of the run. Always 0.
    int RunSettings(DWORD reserved, const char* installDir, int startPage, HostCommandProc callback);
    BOOL CreateMainFrame();
    void OnAppAbout();

    std::string m_strInstallDir = "C:\\Program Files\\Grenmoor\\zemq1\\";
    int m_nStartPage = -1;
    // From the export's entry to its return: a call meanwhile (nested, or
    // from another thread) is refused.
    std::atomic<bool> m_bInRun{false};

private:
    void EndRun();
    std::unique_ptr<CKestruneDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

extern CKestruneApp theApp;
