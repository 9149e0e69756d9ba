// Reads the open context menu from a thread timer that runs inside the
// menu's own loop, then ends the menu.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<UINT, std::string>> g_menuItems;

inline void CALLBACK ReadAndEndMenu(HWND, UINT, UINT_PTR, DWORD)
{
    HWND menuWnd = ::FindWindowA("#32768", nullptr);
    if (!menuWnd) return;
    HMENU m = reinterpret_cast<HMENU>(::SendMessageA(menuWnd, MN_GETHMENU, 0, 0));
    g_menuItems.clear();
    for (int i = 0; m && i < ::GetMenuItemCount(m); ++i) {
        char text[128] = {};
        ::GetMenuStringA(m, i, text, sizeof text, MF_BYPOSITION);
        g_menuItems.emplace_back(::GetMenuItemID(m, i), text);
    }
    ::EndMenu();
}
