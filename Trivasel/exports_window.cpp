#include <windows.h>
#include "zemq_core_abi.h"

extern "C" {

int LoadUI(const char*, UINT, HWND) { return 1; }
int OnLButtonDownUI(UINT, POINT, HWND) { return 1; }
int OnLButtonUpUI(UINT, POINT, HWND) { return 1; }
int OnMouseMoveUI(UINT, POINT, HWND) { return 1; }
int OnPaintUI(HWND) { return 1; }
int OnRButtonUpUI(UINT, POINT, HWND) { return 1; }
int OnSizeUI(HWND, UINT, int, int) { return 1; }
int SetPropertyUI(UIProperty*) { return 1; }
int WndProUI(HWND, UINT, WPARAM, LPARAM) { return 0; }

}
