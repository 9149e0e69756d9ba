/*
 * Routes window events and settings to theApp.m_wndCand, so every window that arrives here shares
 * that one object's state. Where a CWnd is needed, it is made from the raw handle inside the
 * guarded body, so the conversion too runs in this module's state.
 */
#include <windows.h>
#include "zemq_core_abi.h"
#include "ExportGuard.h"
#include "TrivaselApp.h"

extern "C" {

int LoadUI(const char* pszInstallDir, UINT nReload, HWND hWnd)
{
    // A throw during the load is reported as 0; otherwise LoadSkin's own result goes back.
    return GuardExport(0, [&] { return theApp.m_wndCand.LoadSkin(pszInstallDir, nReload, CWnd::FromHandle(hWnd)); });
}

int OnLButtonDownUI(UINT nFlags, POINT point, HWND hWnd)
{
    GuardExport([&] { theApp.m_wndCand.OnLButtonDown(nFlags, point, CWnd::FromHandle(hWnd)); });
    // The 1 does not show success: it is also returned when the guard swallowed an exception.
    return 1;
}

int OnLButtonUpUI(UINT nFlags, POINT point, HWND hWnd)
{
    GuardExport([&] { theApp.m_wndCand.OnLButtonUp(CWnd::FromHandle(hWnd), nFlags, point); });
    return 1;
}

int OnMouseMoveUI(UINT nFlags, POINT point, HWND hWnd)
{
    GuardExport([&] { theApp.m_wndCand.OnMouseMove(CWnd::FromHandle(hWnd), nFlags, point); });
    return 1;
}

int OnPaintUI(HWND hWnd)
{
    GuardExport([&] { theApp.m_wndCand.OnPaint(CWnd::FromHandle(hWnd)); });
    return 1;
}

int OnRButtonUpUI(UINT nFlags, POINT point, HWND hWnd)
{
    GuardExport([&] { theApp.m_wndCand.OnRButtonUp(nFlags, point, CWnd::FromHandle(hWnd)); });
    return 1;
}

int OnSizeUI(HWND hWnd, UINT nType, int cx, int cy)
{
    GuardExport([&] { theApp.m_wndCand.OnSize(CWnd::FromHandle(hWnd), nType, cx, cy); });
    return 1;
}

int SetPropertyUI(UIProperty* prop)
{
    GuardExport([&] { theApp.m_wndCand.SetProperty(prop); });
    return 1;
}

int WndProUI(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The LRESULT is cut to int, the width this export returns.
    return GuardExport(0, [&] { return static_cast<int>(theApp.m_wndCand.WindowProc(hWnd, message, wParam, lParam)); });
}

}
