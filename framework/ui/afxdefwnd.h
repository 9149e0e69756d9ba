// The framework's default window class, for windows of our own that are no
// system control (the settings grid's capture box).
#pragma once
#include <windows.h>
#include "afxwnd.h"

// BeginPaint / EndPaint of a WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd), m_ps{}, m_hDC(::BeginPaint(hWnd, &m_ps)) {}
    ~CPaintDC() { if (m_hDC) ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC get() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps;
    HDC m_hDC;
};

// Registers the default class (double clicks, arrow cursor, no background
// brush: its windows paint all of their client area) for the run, then
// creates wnd as a window of it. FALSE when either fails.
BOOL AfxCreateDefaultWindow(CWnd& wnd, const char* title, DWORD style, const RECT& rect, HWND parent, UINT nID);
