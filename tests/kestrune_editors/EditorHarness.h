// A frame of the framework with one child standing in for the settings grid:
// it has a font, reflects its children's notifications and records the
// editor commits and commands it receives. Steps run inside the frame's loop.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "hostkit/HostKit.h"
#include "ui/afxdefwnd.h"
#include "ui/afxframe.h"
#include "ui/afxrun.h"

#ifndef WM_EDITOR_COMMIT
#define WM_EDITOR_COMMIT (WM_USER + 100)
#endif

class GridStandIn : public CWnd {
public:
    std::vector<HWND> commits;  // wParam of each WM_EDITOR_COMMIT
    std::vector<UINT> commands;
    std::function<void(HWND)> onCommit;
    HFONT font = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_EDITOR_COMMIT:
            commits.push_back(reinterpret_cast<HWND>(wParam));
            if (onCommit) onCommit(reinterpret_cast<HWND>(wParam));
            return 0;
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

class EditorHarness {
public:
    EditorHarness()
    {
        frame.LoadFrame(1, WS_OVERLAPPEDWINDOW, nullptr);
        ::SetWindowPos(frame.GetSafeHwnd(), nullptr, 0, 0, 600, 400, SWP_NOZORDER);
        const RECT rc{0, 0, 560, 340};
        AfxCreateDefaultWindow(grid, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, frame.GetSafeHwnd(), 0xE900);
        grid.font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        frame.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(frame.GetSafeHwnd());
    }
    ~EditorHarness()
    {
        if (frame.GetSafeHwnd()) frame.DestroyWindow();
        AfxUnregisterOwnClasses();
    }
    void Then(const char* name, std::function<void()> fn)
    {
        driver.Step(name, [fn] {
            fn();
            return true;
        });
    }
    // Runs the frame's loop until the steps are done, then closes the frame.
    void Run()
    {
        driver.Step("close", [this] {
            ::PostMessageA(frame.GetSafeHwnd(), WM_CLOSE, 0, 0);
            return true;
        });
        driver.Run([this] {
            AfxRunFrameLoop(&frame);
            return 0;
        });
    }
    CFrameWnd frame;
    GridStandIn grid;
    RunDriver driver;
};
