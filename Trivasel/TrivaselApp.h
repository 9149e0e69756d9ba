// The library's application object: it holds the one candidate window object.
#pragma once
#include "afxwin.h"
#include "candwnd/CandidateWindow.h"

class CTrivaselApp : public CWinApp {
public:
    CTrivaselApp();
    ~CTrivaselApp() override;
    BOOL InitInstance() override;

    CCandidateWindow m_wndCand;
};

extern CTrivaselApp theApp;
