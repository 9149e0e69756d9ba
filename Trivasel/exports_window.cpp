/*
 * Forwards window events from a C interface to the one window object theApp.m_wndCand. Each export
 * switches to this library's MFC module state and keeps exceptions from reaching the caller. The
 * event handlers and SetPropertyUI answer 1 even after an exception; LoadUI and WndProUI pass on
 * the object's result, or 0 after an exception.
 */
#include <windows.h>
#include "zemq_core_abi.h"
#include "TrivaselApp.h"

extern "C" {

int LoadUI(const char* pszInstallDir, UINT nReload, HWND hWnd)
{
    // Must come before FromHandle, because MFC looks the handle up in maps that belong to the
    // current module state. The caller's state is restored on return.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        // FromHandle may create a temporary CWnd, which MFC frees at idle time, so the pointer
        // must not be kept beyond the call.
        return theApp.m_wndCand.LoadSkin(pszInstallDir, nReload, CWnd::FromHandle(hWnd));
    } catch (...) {
        return 0;
    }
}

int OnLButtonDownUI(UINT nFlags, POINT point, HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnLButtonDown(nFlags, point, CWnd::FromHandle(hWnd));
    } catch (...) {
    }
    return 1;
}

int OnLButtonUpUI(UINT nFlags, POINT point, HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnLButtonUp(CWnd::FromHandle(hWnd), nFlags, point);
    } catch (...) {
    }
    return 1;
}

int OnMouseMoveUI(UINT nFlags, POINT point, HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnMouseMove(CWnd::FromHandle(hWnd), nFlags, point);
    } catch (...) {
    }
    return 1;
}

int OnPaintUI(HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnPaint(CWnd::FromHandle(hWnd));
    } catch (...) {
    }
    return 1;
}

int OnRButtonUpUI(UINT nFlags, POINT point, HWND hWnd)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        theApp.m_wndCand.OnRButtonUp(nFlags, point, CWnd::FromHandle(hWnd));
    } catch (...) {
    }
    return 1;
}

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

int WndProUI(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return static_cast<int>(theApp.m_wndCand.WindowProc(hWnd, message, wParam, lParam));
    } catch (...) {
        // 0 is also an ordinary window-procedure result, so it does not mark a failure.
        return 0;
    }
}

}
