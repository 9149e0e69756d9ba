/*
 * Finds this process's top-level windows by class name and creates bare windows that have default
 * behaviour only.
 */
#include "refcore/OwnWindows.h"

std::vector<HWND> OwnWindowsOfClass(const char* className)
{
    struct Ctx {
        const char* cls;
        std::vector<HWND> found;
    } ctx{className, {}};
    // EnumWindows calls back before it returns, so the pointer to the local ctx stays valid
    // throughout. Returning TRUE for a window that does not match keeps the enumeration going.
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid != GetCurrentProcessId()) return TRUE;
            char cls[64] = {};
            GetClassNameA(h, cls, sizeof(cls));
            if (lstrcmpiA(cls, c->cls) == 0) c->found.push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

HWND FirstOwnWindowOfClass(const char* className, bool visibleOnly)
{
    for (HWND h : OwnWindowsOfClass(className))
        if (!visibleOnly || IsWindowVisible(h)) return h;
    return nullptr;
}

HWND CreatePlainWindow(int x, int y, int cx, int cy, DWORD style, DWORD exStyle)
{
    static const char kClass[] = "TrvPlainWindow";
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    // From the second call on this fails because the class exists; the result is ignored and the
    // earlier registration serves.
    RegisterClassA(&wc);
    return CreateWindowExA(exStyle, kClass, "", style, x, y, cx, cy, nullptr, nullptr, wc.hInstance, nullptr);
}
