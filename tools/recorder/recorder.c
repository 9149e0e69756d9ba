/* Stands in for every browser of a test prefix: appends the command line it was
   started with to C:\trvtools\opened.log and exits. */
#include <windows.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdLine, int show)
{
    (void)inst; (void)prev; (void)show;
    HANDLE f = CreateFileA("C:\\trvtools\\opened.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    DWORD n = 0;
    WriteFile(f, cmdLine, (DWORD)strlen(cmdLine), &n, NULL);
    WriteFile(f, "\r\n", 2, &n, NULL);
    CloseHandle(f);
    return 0;
}
