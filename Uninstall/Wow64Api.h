#pragma once
#include <windows.h>

// Binds IsWow64Process at run time: systems before the 64-bit era have no such export.
struct Wow64Api
{
    typedef BOOL(WINAPI* IsWow64ProcessFn)(HANDLE, PBOOL);

    HMODULE hKernel = nullptr;
    IsWow64ProcessFn pIsWow64Process = nullptr;

    Wow64Api() { Load(); }
    Wow64Api(const Wow64Api&) = delete;
    Wow64Api& operator=(const Wow64Api&) = delete;

    void Load();
    // Frees the module handle; returns the result of freeing it (0 without a handle).
    BOOL Release();
};
