// The framework's default window class, for windows of our own that are no
// system control (the settings grid's capture box).
#pragma once
#include <windows.h>
#include "afxwnd.h"

// Registers the default class (double clicks, arrow cursor, no background
// brush: its windows paint all of their client area) for the run, then
// creates wnd as a window of it. FALSE when either fails.
BOOL AfxCreateDefaultWindow(CWnd& wnd, const char* title, DWORD style, const RECT& rect, HWND parent, UINT nID);
