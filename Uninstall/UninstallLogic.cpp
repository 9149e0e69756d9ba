/*
 * Finds the folder of the program's own path, picks the tool's file name and builds its command
 * line; WinMain uses these to find, copy and start the tool.
 */
#include "Uninstall/UninstallLogic.h"

const char kTool32[] = "Daskerin32.exe";
const char kTool64[] = "Daskerin64.exe";
const char kTargetName[] = "Uninst.exe";
const char kSwitches[] = "  /DelDirectory" " zemq.ime ";
const char kNotFoundText[] = "没有找到输入法卸载程序或者用户权限不足!";
const char kCaption[] = "Borvane输入法";

std::string ProgramFolder(const char* path, UINT codePage)
{
    const char* end = path;  // just past the last backslash seen
    for (const char* p = path; *p;) {
        const char* next = CharNextExA(static_cast<WORD>(codePage), p, 0);
        // A step that does not advance would otherwise loop forever.
        if (next == p)
            break;
        // Only a single-byte character can be a separator. "C:\App\Uninst.exe" leaves end after
        // the second backslash, giving "C:\App\".
        if (next == p + 1 && *p == '\\')
            end = next;
        p = next;
    }
    return std::string(path, end);
}

std::string OwnProgramFolder(ModulePathReader read, void* context, UINT codePage)
{
    char path[MAX_PATH + 1] = {};
    DWORD len = read(path, MAX_PATH, context);
    if (!len)
        return std::string();
    // Index MAX_PATH is the extra last byte, used when the reader fills all it was offered.
    path[len < MAX_PATH ? len : MAX_PATH] = '\0';
    return ProgramFolder(path, codePage);
}

const char* ToolFileName(bool functionPresent, BOOL callResult, BOOL isWow64)
{
    return functionPresent && callResult && isWow64 ? kTool64 : kTool32;
}

std::string ToolCommandLine(const std::string& targetPath)
{
    return targetPath + kSwitches;
}
