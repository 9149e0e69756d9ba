/*
 * Registers the module's application object in its static module state and drives it from library
 * attach and detach. The constructor stores the pointer that AfxDllMain later uses to call
 * InitInstance and ExitInstance.
 */
#include "afxapp.h"

CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName)
{
    AFX_MODULE_STATE* state = AfxGetStaticModuleState();
    state->m_pCurrentWinApp = this;
    m_hInstance = state->m_hCurrentInstanceHandle;
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* state = AfxGetStaticModuleState();
    // Clears the entry only if it is still this object, so a later registration survives.
    if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

BOOL AfxDllMain(HINSTANCE hInstance, DWORD dwReason)
{
    AFX_MODULE_STATE* state = AfxGetStaticModuleState();
    if (dwReason == DLL_PROCESS_ATTACH) {
        state->m_hCurrentInstanceHandle = hInstance;
        AfxModuleStateGuard guard(state);
        if (CWinApp* app = state->m_pCurrentWinApp) {
            // A global object may be constructed before the handle was recorded, so its copy is
            // refreshed before InitInstance runs.
            app->m_hInstance = hInstance;
            app->InitInstance();  // the library never refuses its load
        }
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxModuleStateGuard guard(state);
        if (CWinApp* app = state->m_pCurrentWinApp) app->ExitInstance();
    }
    return TRUE;
}
