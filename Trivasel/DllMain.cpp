// The library entry: the global objects are built before it runs (in the
// order of TrivaselApp.cpp); it then runs the application's InitInstance.
#include "afxwin.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    return AfxDllMain(hInstance, dwReason);
}
