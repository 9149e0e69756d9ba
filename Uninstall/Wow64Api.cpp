/*
 * Looks up IsWow64Process in kernel32 and keeps the pointer beside the module handle, so that
 * Release clears both after freeing it.
 */
#include "Uninstall/Wow64Api.h"

void Wow64Api::Load()
{
    hKernel = LoadLibraryA("kernel32.dll");
    if (!hKernel) {
        pIsWow64Process = nullptr;
        return;
    }
    pIsWow64Process = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(hKernel, "IsWow64Process")));
}

BOOL Wow64Api::Release()
{
    if (!hKernel)
        return 0;
    BOOL result = FreeLibrary(hKernel);
    hKernel = nullptr;
    pIsWow64Process = nullptr;
    return result;
}
