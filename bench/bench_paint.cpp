// Time from a key to the painted candidate window through the real
// Trivasel.dll: zemqkb_ProcessKey + zemqkb_ImeToAsciiEx + SetPropertyUI with
// its synchronous paint, over a typed session with nine word libraries whose
// every query fills whole pages (nine rows of nine candidates). Beside it the
// time of one BitBlt of a bitmap of the window's size to the window, so the
// figure reads as a multiple of putting the pixels on screen once.
//
//   bench_paint.exe [rounds]      (default 30 rounds of the session text)
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "BenchCommon.h"
#include "refcore/CoreDisplay.h"
#include "refcore/CoreWindow.h"
#include "refcore/OwnWindows.h"
#include "refcore/RefCore.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {

using bench::LibraryTexts;
using bench::Now;
using bench::Stats;
using bench::Summarise;

int64_t g_start = 0;       // when the current key event entered ProcessKey
int64_t g_paint = 0;       // ticks inside OnPaintUI during the current event
PFN_zemqkb_ProcessKey g_processKey = nullptr;
PFN_OnPaintUI g_onPaint = nullptr;

uint32_t TimedProcessKey(uint32_t vk, uint64_t data, const uint8_t* ks)
{
    g_start = Now();
    return g_processKey(vk, data, ks);
}

int TimedOnPaint(HWND h)
{
    const int64_t t0 = Now();
    const int r = g_onPaint(h);
    g_paint += Now() - t0;
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    RefPlugin plugin;
    UiExports ui;
    if (!plugin.Loaded() || !ui.Load(plugin.Module())) {
        std::printf("Trivasel.dll not found\n");
        return 1;
    }
    const std::string dir = skinfix::MakeInstallDir("benchpaint");
    skinfix::WriteStandardInstall(dir, "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=横排显示\r\nbTag=√\r\n"
                                       "FontSize=16\r\nbEditShow=1\r\n");
    std::string zemq = "[ZEMQ]\r\nWordLibCount=9\r\n";
    for (int i = 0; i < 9; ++i) zemq += "LibName" + std::to_string(i) + "=词库" + std::to_string(i + 1) + "\r\n";
    skinfix::WriteTextFile(dir + "zemq.bin", zemq);

    RefCoreSetup setup = bench::NineLibraries(NO_PINYIN_LIST, dir + "list.ini");
    setup.codeMode = 0;
    RefCore core(setup);
    core.logGetInfo = false;
    core.fillOnQuery = false;
    for (size_t k = 0; k < core.NormalCount(); ++k) core.SetListCandidates(k, LibraryTexts(int(k), false));
    core.Init(plugin);
    if (ui.LoadUI(dir.c_str(), 0, nullptr) != 1) {
        std::printf("LoadUI failed\n");
        return 1;
    }

    HWND focus = CreatePlainWindow(20, 20, 400, 300);
    g_onPaint = ui.OnPaintUI;
    UiExports routed = ui;
    routed.OnPaintUI = &TimedOnPaint;
    auto window = std::make_unique<CoreWindow>(routed);
    HWND hwnd = window->Create(0, 0, 50, 30);
    CoreDisplay disp;
    disp.SetWindows(hwnd, focus);
    disp.SetRowOrder({0, 1, 2, 3, 4, 5, 6, 7, 8});

    g_processKey = plugin.ProcessKey;
    plugin.ProcessKey = &TimedProcessKey;
    RefKeyboard kb(plugin);
    std::vector<int64_t> shown, hidden, paints, shownSet, hiddenSet;
    SIZE largest{0, 0};
    kb.onEvent = [&](const RefKeyEvent& ev) {
        if (!ev.taken) return;
        g_paint = 0;
        disp.SetComp(core.Input().empty() ? std::string() : core.display,
                     core.Input().empty() ? 0 : core.displayCaret);
        disp.SetCandReady(1);
        const int64_t s0 = Now();
        ui.SetPropertyUI(disp.get());
        const int64_t t1 = Now();
        const int64_t t = t1 - g_start;
        core.ClearLog();
        if (IsWindowVisible(hwnd)) {
            shown.push_back(t);
            shownSet.push_back(t1 - s0);
            paints.push_back(g_paint);
            RECT rc{};
            GetWindowRect(hwnd, &rc);
            largest.cx = std::max(largest.cx, rc.right - rc.left);
            largest.cy = std::max(largest.cy, rc.bottom - rc.top);
        } else {
            hidden.push_back(t);
            hiddenSet.push_back(t1 - s0);
        }
    };
    auto round = [&kb]() {
        kb.Type("nihao");
        kb.Tap(VK_NEXT);
        kb.Tap(VK_PRIOR);
        kb.Tap(VK_BACK);
        kb.Type("o");
        kb.Tap(VK_ESCAPE);
        kb.Type("zhongguoren");
        kb.Tap(VK_NEXT);
        kb.Tap(VK_ESCAPE);
    };
    round();  // warm-up
    shown.clear();
    hidden.clear();
    paints.clear();
    shownSet.clear();
    hiddenSet.clear();
    for (int r = 0; r < rounds; ++r) round();

    // One copy of a bitmap of the largest window's size to the window.
    std::vector<int64_t> blits;
    {
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        MoveWindow(hwnd, 100, 100, largest.cx, largest.cy, FALSE);
        HDC dc = GetDC(hwnd);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, largest.cx, largest.cy);
        HGDIOBJ old = SelectObject(mem, bmp);
        PatBlt(mem, 0, 0, largest.cx, largest.cy, WHITENESS);
        for (int i = 0; i < 2000; ++i) {
            const int64_t t0 = Now();
            BitBlt(dc, 0, 0, largest.cx, largest.cy, mem, 0, 0, SRCCOPY);
            GdiFlush();
            blits.push_back(Now() - t0);
        }
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(hwnd, dc);
    }

    const Stats s = Summarise(shown), h = Summarise(hidden), p = Summarise(paints), b = Summarise(blits);
    const Stats ss = Summarise(shownSet), hs = Summarise(hiddenSet);
    std::printf("window: up to %ld x %ld, 9 rows of 9 candidates; %zu keys to a painted window, %zu keys that hid it "
                "(%d rounds)\n",
                largest.cx, largest.cy, shown.size(), hidden.size(), rounds);
    std::printf("%-44s %10s %10s %10s\n", "(microseconds)", "median", "p99", "mean");
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "key to painted window", s.median, s.p99, s.mean);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "  of which SetPropertyUI", ss.median, ss.p99, ss.mean);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "    of which OnPaintUI", p.median, p.p99, p.mean);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "key to hidden window", h.median, h.p99, h.mean);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "  of which SetPropertyUI", hs.median, hs.p99, hs.mean);
    std::printf("%-44s %10.1f %10.1f %10.1f\n", "one BitBlt of the window's size", b.median, b.p99, b.mean);
    if (b.median > 0)
        std::printf("key to painted window = %.1f x one BitBlt (median), %.1f x (p99)\n", s.median / b.median,
                    s.p99 / b.median);

    window.reset();
    DestroyWindow(focus);
    skinfix::RemoveTree(dir);
    return 0;
}
