// The run loop of a frame, the module's strings and its message boxes.
#pragma once
#include <windows.h>
#include <string>

class CFrameWnd;

// A string resource of the module ("" when it is missing), GBK.
std::string AfxLoadString(UINT id);
// Field n of a string resource whose fields are separated by '\n'.
std::string AfxStringField(const std::string& text, int n);
// A message box of the module: a null caption gives the application title
// (string AFX_IDS_APP_TITLE); a null owner gives the main frame, if any.
int AfxMessageBox(const char* text, UINT type = MB_OK, const char* caption = nullptr, HWND owner = nullptr);

// How a frame's run loop ended.
struct AfxLoopResult {
    bool bQuit = false;           // on a WM_QUIT ...
    int nExitCode = 0;            // ... with this code
    bool bPostedByFrame = false;  // ... that the frame posted (its own close)
    bool bFrameGone = false;      // the frame was destroyed other than by its own close
};

// Runs the thread's messages until a WM_QUIT or until the frame is destroyed
// without posting one. Each message is first offered to PreTranslateMessage
// of the windows from its own up to the frame, then to the frame's
// accelerators (only for the frame's own windows), then translated and
// dispatched. Whenever the queue is empty the idle pass runs: the frame's
// OnIdle, and the temporary window wrappers are freed.
AfxLoopResult AfxRunFrameLoop(CFrameWnd* pFrame);
