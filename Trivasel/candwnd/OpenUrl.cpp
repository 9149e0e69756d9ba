// Opening a web address (candwnd/OpenUrl.h).
#include <windows.h>
#include <shellapi.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "candwnd/OpenUrl.h"

void OpenUrl(const char* address)
{
    if (!address) return;
    try {
        // The browser's full path goes in as the application name, so the
        // unquoted command line cannot start "C:\Program.exe" instead.
        char windowsDir[MAX_PATH + 1] = {};
        const UINT n = GetWindowsDirectoryA(windowsDir, sizeof(windowsDir));
        std::string program = (n >= 2 && n < sizeof(windowsDir)) ? std::string(windowsDir, 2) : std::string("C:");
        program += "\\Program Files\\Internet Explorer\\iexplore.exe";
        std::vector<char> commandLine(program.begin(), program.end());
        commandLine.push_back(' ');
        commandLine.insert(commandLine.end(), address, address + std::strlen(address));
        commandLine.push_back('\0');

        const HINSTANCE shell = ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
        if (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(shell)) > 32) return;

        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    } catch (...) {
        // Out of memory: the address is not opened.
    }
}
