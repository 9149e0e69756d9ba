#include <windows.h>
#include "zemq_core_abi.h"
#include "TrivaselApp.h"

extern "C" {

int LoadUI(const char* pszInstallDir, UINT nReload, HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return theApp.m_wndCand.LoadSkin(pszInstallDir, nReload, CWnd::FromHandle(hWnd));
    } catch (...) {
        return 0;
    }
}

int OnLButtonDownUI(UINT, POINT, HWND) { return 1; }
int OnLButtonUpUI(UINT, POINT, HWND) { return 1; }
int OnMouseMoveUI(UINT, POINT, HWND) { return 1; }
int OnPaintUI(HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnPaint(CWnd::FromHandle(hWnd));
    } catch (...) {
    }
    return 1;
}
int OnRButtonUpUI(UINT, POINT, HWND) { return 1; }

int OnSizeUI(HWND hWnd, UINT nType, int cx, int cy)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnSize(CWnd::FromHandle(hWnd), nType, cx, cy);
    } catch (...) {
    }
    return 1;
}

int SetPropertyUI(UIProperty* prop)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.SetProperty(prop);
    } catch (...) {
    }
    return 1;
}
int WndProUI(HWND, UINT, WPARAM, LPARAM) { return 0; }

}
