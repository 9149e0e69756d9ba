// What the mouse and search-box tests share: the real library loaded by the
// reference core, core windows that answer WM_CAND_SELECT through the engine,
// the windows of this process only, and the addresses the prefix's browser
// recorder logged.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "refcore/OwnWindows.h"
#include "refcore/RefFiles.h"

// The search popups of this process, and the edit boxes inside one of them.
std::vector<HWND> OwnSearchPopups();
std::vector<HWND> ChildEdits(HWND popup);

// Waits (up to a few seconds: the recorder runs on its own) for a line that
// contains marker; returns it, or an empty text when none came.
std::string WaitForOpened(const std::string& marker);
// Lines that contain marker, as they stand now.
size_t CountOpened(const std::string& marker);

// A marker unique to this process and call, of unreserved characters only.
std::string UniqueMarker(const char* tag);

// Subclasses a core window: WM_CAND_SELECT (and whatever else) is first shown
// to onMessage, then goes on to the window's own procedure.
class MessageTap {
public:
    using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
    MessageTap(HWND hWnd, Handler onMessage);
    ~MessageTap();
    MessageTap(const MessageTap&) = delete;
    MessageTap& operator=(const MessageTap&) = delete;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hWnd_;
    Handler onMessage_;
};
