// Top-level windows of this process: finding them (tests run in parallel in
// one prefix, so another test's windows must never be picked up) and making a
// plain one.
#pragma once
#include <windows.h>
#include <vector>

// Windows of this process of a window class (compared as Windows compares
// class names, without regard to case), in EnumWindows order.
std::vector<HWND> OwnWindowsOfClass(const char* className);
// The first of them, or nullptr; with visibleOnly, the first visible one.
HWND FirstOwnWindowOfClass(const char* className, bool visibleOnly = false);

// A plain window (default procedure only), such as the application window
// whose input is composed.
HWND CreatePlainWindow(int x, int y, int cx, int cy, DWORD style = WS_POPUP, DWORD exStyle = 0);
