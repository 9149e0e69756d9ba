// The settings library's interface to its caller: the one working export and
// the callback through which the caller performs what the library cannot.
#pragma once
#include <windows.h>

// Services asked of the caller (second argument of HostCommandProc).
enum HostCommand {
    HC_RESTORE_DEFAULTS = 0,
    HC_ROW_BUTTON = 1,
    HC_BACKUP_USER_WORDLIB = 2,
    HC_RESTORE_USER_WORDLIB = 3,
    HC_DELETE_USER_WORDLIB = 4,
    HC_CHECK_NEW_VERSION = 5,
    HC_APPLY_SKIN = 6,
};

// Called synchronously on the caller's thread from the settings window's loop.
typedef int(CALLBACK* HostCommandProc)(HWND owner, int command);

extern "C" {
// Shows the settings window and returns 0 once it has closed (or at once when
// it cannot be created). installDir: GBK folder ending in '\', or NULL to keep
// the last one; startPage: page index, or -1 for the page shown last.
int WINAPI KestruneDoModul(DWORD reserved, const char* installDir, int startPage, HostCommandProc callback);
// The calling thread's pseudo-handle.
HANDLE WINAPI GetAttribThread();
}
