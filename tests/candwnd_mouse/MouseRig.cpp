/*
 * Looks up this process's search popups and edit boxes, searches the recorder's lines for a
 * marker, and lets several handlers watch one window's messages. The taps of a window share one
 * entry in a static map, which also keeps the replaced window procedure. The first tap installs
 * Proc, and the last one to go puts the old procedure back.
 */
#include "MouseRig.h"
#include <cstdio>
#include <algorithm>
#include <map>

std::vector<HWND> OwnSearchPopups()
{
    return OwnWindowsOfClass("ZEMQUIComp");
}

std::vector<HWND> ChildEdits(HWND popup)
{
    std::vector<HWND> found;
    EnumChildWindows(
        popup,
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[32] = {};
            GetClassNameA(h, cls, sizeof(cls));
            if (lstrcmpiA(cls, "Edit") == 0) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

size_t CountOpened(const std::string& marker)
{
    size_t n = 0;
    for (const auto& l : OpenedLines())
        if (l.find(marker) != std::string::npos) ++n;
    return n;
}

std::string WaitForOpened(const std::string& marker)
{
    // The lines are fetched again each round, 100 times with 50 ms between, so a marker that never
    // comes costs at least five seconds.
    for (int i = 0; i < 100; ++i) {
        for (const auto& l : OpenedLines())
            if (l.find(marker) != std::string::npos) return l;
        Sleep(50);
    }
    return std::string();
}

std::string UniqueMarker(const char* tag)
{
    static int counter = 0;
    char buf[96];
    // The counter keeps two calls within one tick apart.
    std::snprintf(buf, sizeof(buf), "trv%s%lu_%d_%lu", tag, GetCurrentProcessId(), ++counter, GetTickCount());
    return buf;
}

namespace {
// Every tap of a window shares one subclassing: the handlers in the order the
// taps were made, then the window's own procedure.
struct TapChain {
    WNDPROC super = nullptr;
    std::vector<MessageTap*> taps;
};
std::map<HWND, TapChain>& Chains()
{
    static std::map<HWND, TapChain> chains;
    return chains;
}
}  // namespace

MessageTap::MessageTap(HWND hWnd, Handler onMessage) : hWnd_(hWnd), onMessage_(std::move(onMessage))
{
    TapChain& chain = Chains()[hWnd_];
    // Only the first tap swaps the procedure: a second swap would save Proc as super, and Proc
    // would then call itself without end.
    if (chain.taps.empty())
        chain.super = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    chain.taps.push_back(this);
}

MessageTap::~MessageTap()
{
    auto it = Chains().find(hWnd_);
    if (it == Chains().end()) return;
    auto& taps = it->second.taps;
    taps.erase(std::remove(taps.begin(), taps.end(), this), taps.end());
    if (taps.empty()) {
        if (IsWindow(hWnd_)) SetWindowLongPtrA(hWnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.super));
        Chains().erase(it);
    }
}

LRESULT CALLBACK MessageTap::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Chains().find(hWnd);
    if (it == Chains().end()) return DefWindowProcA(hWnd, message, wParam, lParam);
    WNDPROC super = it->second.super;
    // A copy, because a handler that makes another tap on this window changes the vector during
    // the loop.
    const std::vector<MessageTap*> taps = it->second.taps;
    for (MessageTap* t : taps)
        if (t->onMessage_) t->onMessage_(message, wParam, lParam);
    // The last message a window gets: the entry goes now, so a reused handle finds no old chain
    // and a later ~MessageTap returns early.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        Chains().erase(hWnd);
    }
    return CallWindowProcA(super, hWnd, message, wParam, lParam);
}
