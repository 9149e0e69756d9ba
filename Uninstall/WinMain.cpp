// Copies the registration tool that fits this system into the temporary folder and starts
// the copy with the uninstall switch; the copy can then delete the installation folder,
// this program included.
#include "Uninstall/UninstallLogic.h"
#include "Uninstall/Wow64Api.h"

#include <string>

namespace {

const char* FittingTool(const Wow64Api& api)
{
    BOOL wow64 = FALSE;
    BOOL ok = api.pIsWow64Process ? api.pIsWow64Process(GetCurrentProcess(), &wow64) : FALSE;
    return ToolFileName(api.pIsWow64Process != nullptr, ok, wow64);
}

// The copy is started by its full path as the application name: with an unquoted command
// line alone, a program planted at the first blank of the temporary path would run instead.
bool StartTool(const std::string& target)
{
    std::string commandLine = ToolCommandLine(target);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(target.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

DWORD ReadOwnPath(char* buffer, DWORD size, void*)
{
    return GetModuleFileNameA(nullptr, buffer, size);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::string folder = OwnProgramFolder(ReadOwnPath, nullptr, CP_ACP);

    Wow64Api api;
    std::string source = folder + FittingTool(api);

    char tempPath[2 * MAX_PATH] = {};
    DWORD tempLen = GetTempPathA(MAX_PATH, tempPath);
    bool haveTemp = tempLen > 0 && tempLen < MAX_PATH;  // else the buffer holds nothing
    std::string target = std::string(tempPath) + kTargetName;

    if (!haveTemp || !CopyFileA(source.c_str(), target.c_str(), FALSE) || !StartTool(target)) {
        MessageBoxA(nullptr, kNotFoundText, kCaption, MB_OK);
        api.Release();
        return 0;
    }
    return api.Release();
}
