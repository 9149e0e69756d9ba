// Application base: one global object per module, registered with the
// module's state when it is built; the library entry runs its InitInstance.
#pragma once
#include <windows.h>
#include "afxmodule.h"

class CWinApp {
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    const char* m_pszAppName;
    HINSTANCE m_hInstance = nullptr;
};

CWinApp* AfxGetApp();

// The work of a library's DllMain: notes the module handle and runs the
// application's InitInstance at attach and ExitInstance at detach.
BOOL AfxDllMain(HINSTANCE hInstance, DWORD dwReason);
