/* Started by the test of the browser start: writes how it was asked to show itself, its
   whole command line and the arguments its start-up code found, into the file those
   arguments name. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR args, int show)
{
    STARTUPINFOA si;
    static char text[4096];
    DWORD written = 0;
    HANDLE f;
    (void)inst; (void)prev; (void)show;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    GetStartupInfoA(&si);
    snprintf(text, sizeof(text), "flags=%lu show=%u\n%s\n%s\n", (unsigned long)(si.dwFlags & STARTF_USESHOWWINDOW),
             (unsigned)si.wShowWindow, GetCommandLineA(), args);
    f = CreateFileA(args, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    WriteFile(f, text, (DWORD)strlen(text), &written, NULL);
    CloseHandle(f);
    return 0;
}
