// One test's reference core with the real library loaded afresh, an
// installation folder with the fixture skins (which the test then spoils),
// one core window routed to the window exports, and the display record that
// the core hands to SetPropertyUI.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "refcore/CoreDisplay.h"
#include "refcore/CoreWindow.h"
#include "refcore/RefCore.h"
#include "refcore/RefPlugin.h"
#include "winpic/WindowPicture.h"

class WindowSession {
public:
    // installDir empty: a fresh folder with the standard fixture skins.
    explicit WindowSession(const std::string& tag, const std::string& installDir = std::string());
    ~WindowSession();

    bool Ok() const { return ok_; }
    int LoadUI(UINT reload = 0) { return ui.LoadUI(installDir.c_str(), reload, nullptr); }
    // The core's input set, the engine queried again, the record handed over.
    void Type(const std::string& input);
    // A paint message now, and the window as it reached the screen.
    bool Paint(WindowPicture& pic);
    HWND hwnd() const { return window->hwnd(); }
    RECT WindowRect() const;

    RefPlugin plugin;
    UiExports ui;
    std::unique_ptr<RefCore> core;
    std::string installDir;
    CoreDisplay disp;
    std::unique_ptr<CoreWindow> window;

private:
    HWND focus_ = nullptr;
    bool ownDir_ = false;
    bool ok_ = false;
};

// Milliseconds taken by f.
template <class F>
uint64_t Millis(F f)
{
    const ULONGLONG t0 = GetTickCount64();
    f();
    return GetTickCount64() - t0;
}
