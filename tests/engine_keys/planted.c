/* Stands where an unquoted command line would find it ("C:\Program.exe"):
   logs that it ran, with its command line. */
#include <windows.h>
#include <string.h>

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdLine, int show)
{
    (void)inst; (void)prev; (void)cmdLine; (void)show;
    HANDLE f = CreateFileA("C:\\trvtools\\opened.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE) return 1;
    const char* line = GetCommandLineA();
    DWORD n = 0;
    WriteFile(f, "PLANTED ", 8, &n, NULL);
    WriteFile(f, line, (DWORD)strlen(line), &n, NULL);
    WriteFile(f, "\r\n", 2, &n, NULL);
    CloseHandle(f);
    return 0;
}
