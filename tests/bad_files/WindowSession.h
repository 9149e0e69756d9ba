// One test's host around the real library loaded afresh (RefHost with the
// window tests' options): an installation folder with the fixture skins
// (which the test then spoils), one core window routed to the window exports,
// and the display record that the core hands to SetPropertyUI.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "refcore/RefHost.h"
#include "winpic/WindowPicture.h"

class WindowSession {
public:
    // installDir empty: the host's folder with the standard fixture skins.
    explicit WindowSession(const std::string& tag, const std::string& installDir = std::string());

    bool Ok() const { return host_.Ok(); }
    int LoadUI(UINT reload = 0) { return ui.LoadUI(installDir.c_str(), reload, nullptr); }
    // The core's input set, the engine queried again, the record handed over.
    void Type(const std::string& input) { host_.Type(input); }
    // A paint message now, and the window as it reached the screen.
    bool Paint(WindowPicture& pic);
    HWND hwnd() const { return host_.hwnd(); }
    RECT WindowRect() const;

private:
    RefHost host_;

public:
    RefPlugin& plugin;
    UiExports& ui;
    RefCore* const core;
    std::string installDir;
};

// Milliseconds taken by f.
template <class F>
uint64_t Millis(F f)
{
    const ULONGLONG t0 = GetTickCount64();
    f();
    return GetTickCount64() - t0;
}
