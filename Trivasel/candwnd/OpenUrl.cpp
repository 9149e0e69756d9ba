// Opening a web address (candwnd/OpenUrl.h).
#include <windows.h>
#include <shellapi.h>
#include <cstdint>
#include <vector>
#include "candwnd/OpenUrl.h"

std::string BrowserPath()
{
    char windowsDir[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryA(windowsDir, sizeof(windowsDir));
    std::string program = (n >= 2 && n < sizeof(windowsDir)) ? std::string(windowsDir, 2) : std::string("C:");
    return program + "\\Program Files\\Internet Explorer\\iexplore.exe";
}

BOOL StartProgram(const std::string& program, const std::string& arguments, int nShow)
{
    // The full path also goes in as the application name, so that a program
    // planted at the path's first blank ("C:\Program.exe") cannot run instead.
    const std::string line = "\"" + program + "\" " + arguments;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    if (nShow != kShowAsStarted) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(nShow);
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return FALSE;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return TRUE;
}

void OpenUrlShown(const char* address, int nShow)
{
    if (!address) return;
    try {
        const HINSTANCE shell = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
        if (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(shell)) > 32) return;
        StartProgram(BrowserPath(), address, nShow);
    } catch (...) {
        // Out of memory: the address is not opened.
    }
}

void OpenUrl(const char* address)
{
    OpenUrlShown(address, kShowAsStarted);
}
