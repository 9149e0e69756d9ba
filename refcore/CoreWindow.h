// The core's candidate window, as the reference core makes it: a window class
// with 4 bytes of window extra memory (the first window long names the window
// that receives WM_CAND_TOGGLEROWS) whose procedure routes every message to
// WndProUI, and paint, size and mouse messages to their handlers.
#pragma once
#include <windows.h>
#include <vector>
#include "zemq_core_abi.h"

class RefPlugin;

// The nine window exports of the plug-in library.
struct UiExports {
    PFN_LoadUI LoadUI = nullptr;
    PFN_OnLButtonDownUI OnLButtonDownUI = nullptr;
    PFN_OnLButtonUpUI OnLButtonUpUI = nullptr;
    PFN_OnMouseMoveUI OnMouseMoveUI = nullptr;
    PFN_OnPaintUI OnPaintUI = nullptr;
    PFN_OnRButtonUpUI OnRButtonUpUI = nullptr;
    PFN_OnSizeUI OnSizeUI = nullptr;
    PFN_SetPropertyUI SetPropertyUI = nullptr;
    PFN_WndProUI WndProUI = nullptr;

    // Looks the nine up by name; FALSE when one is missing.
    bool Load(HMODULE hModule);
    // The nine of a library loaded by the reference core's loader.
    static UiExports From(const RefPlugin& plugin);
};

// One message the window received that the core itself would interpret
// (WM_CAND_*, the non-client mouse messages, WM_MOUSELEAVE).
struct CoreWindowMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CoreWindow {
public:
    static const char* const kClassName;   // "TrvCoreCandidate"

    explicit CoreWindow(const UiExports& exports) : m_exports(exports) {}
    ~CoreWindow();
    CoreWindow(const CoreWindow&) = delete;
    CoreWindow& operator=(const CoreWindow&) = delete;

    // A hidden popup tool window (no activation, topmost) at the given screen rectangle.
    HWND Create(int x, int y, int cx, int cy, HWND hToggleTarget = nullptr);
    void Destroy();
    HWND hwnd() const { return m_hWnd; }

    std::vector<CoreWindowMessage> messages;   // appended by the window procedure
    int paintCount = 0;

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    UiExports m_exports;
    HWND m_hWnd = nullptr;
};
