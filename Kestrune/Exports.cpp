// The library entry and the two exports.
#include "Kestrune/DialogTemp.h"
#include "Kestrune/HostCommand.h"
#include "Kestrune/KestruneApp.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    return AfxDllMain(hInstance, dwReason);
}

extern "C" int WINAPI KestruneDoModul(DWORD reserved, const char* installDir, int startPage,
                                      HostCommandProc callback)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (theApp.m_bInRun.exchange(true)) return 0;  // one run at a time
    try {
        CDialogTemp dlg(reserved, installDir, startPage, callback);
        dlg.DoModal();
    } catch (...) {
        // nothing may leave the export
    }
    theApp.m_bInRun = false;
    return 0;
}

extern "C" HANDLE WINAPI GetAttribThread() { return ::GetCurrentThread(); }
