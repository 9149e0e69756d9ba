// Module state: which module (and application object) the framework works
// for during a call. Every export of a library switches to the library's own
// state for the duration of the call and restores the caller's on return.
#pragma once
#include <windows.h>

class CWinApp;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
};

// The state of the module this code is linked into (a DLL's own, or the program's).
AFX_MODULE_STATE* AfxGetStaticModuleState();
// The state in force on this thread now.
AFX_MODULE_STATE* AfxGetModuleState();
HINSTANCE AfxGetInstanceHandle();

// Switches the thread to a module state for its lifetime. When the outermost
// guard of the thread ends, the temporary window objects handed out during
// the call (CWnd::FromHandle) are freed.
class AfxModuleStateGuard {
public:
    explicit AfxModuleStateGuard(AFX_MODULE_STATE* state = AfxGetStaticModuleState());
    ~AfxModuleStateGuard();
    AfxModuleStateGuard(const AfxModuleStateGuard&) = delete;
    AfxModuleStateGuard& operator=(const AfxModuleStateGuard&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevState;
};

#define AFX_MANAGE_STATE(state) AfxModuleStateGuard afxStateGuard_(state)
