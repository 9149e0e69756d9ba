#include "afxmodule.h"
#include "afxwnd.h"

namespace {
AFX_MODULE_STATE g_staticModuleState;
thread_local AFX_MODULE_STATE* t_pModuleState = nullptr;
thread_local int t_nGuardDepth = 0;

HINSTANCE ThisModule()
{
    HMODULE h = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &h);
    return h;
}
}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    if (!g_staticModuleState.m_hCurrentInstanceHandle)
        g_staticModuleState.m_hCurrentInstanceHandle = ThisModule();
    return &g_staticModuleState;
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    return t_pModuleState ? t_pModuleState : AfxGetStaticModuleState();
}

HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

AfxModuleStateGuard::AfxModuleStateGuard(AFX_MODULE_STATE* state) : m_pPrevState(t_pModuleState)
{
    t_pModuleState = state;
    ++t_nGuardDepth;
}

AfxModuleStateGuard::~AfxModuleStateGuard()
{
    t_pModuleState = m_pPrevState;
    // Nested calls (a message sent from inside an export that comes back in
    // through another export) may still hold temporary objects of the outer call.
    if (--t_nGuardDepth == 0) CWnd::DeleteTempMap();
}
