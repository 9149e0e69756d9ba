// Time from a key to the painted candidate window through the real
// Trivasel.dll (zemqkb_ProcessKey + zemqkb_ImeToAsciiEx + SetPropertyUI with
// its synchronous paint), set against floors measured in the same run for
// every painted key:
//   F  the same texts (composition parts, row labels, candidates) drawn with
//      the skin's fonts and colours and the same text flags into a memory DC
//      of the window's size made beforehand, plus one BitBlt of that size to
//      the window;
//   P  InvalidateRect + UpdateWindow of a plain popup of the same size whose
//      paint does nothing: the window system's share of every update.
// and, for every key that hides the window, one bare ShowWindow(SW_HIDE) of
// a shown popup of the same size.
//
// Three cases: 9 rows of 9 candidates, 3 rows of 5, and a long input whose
// typing widens the window at every key. The last line is the 9 x 9 case's
// key-to-painted time as a multiple of F + P.
//
//   bench_paint.exe [rounds] [--fixture] [--build-answers]
//       (default 20 rounds; real dictionaries unless --fixture; --build-answers:
//       the core builds every pinyin answer anew instead of handing out the
//       one kept for the same text)
//   bench_paint.exe --long [events] [every] [--fixture]
//       the long session: the 9 x 9 case typed for 1,000,000 key events (or
//       events), printing the working set, the heap's busy bytes and the live
//       GDI objects at the start and every 100,000 events (or every).
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "BenchCommon.h"
#include "refcore/CoreDisplay.h"
#include "refcore/CoreWindow.h"
#include "refcore/OwnWindows.h"
#include "refcore/RefCore.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {

using bench::Now;
using bench::Stats;
using bench::Summarise;

int64_t g_start = 0;   // when the current key event entered ProcessKey
int64_t g_paint = 0;   // ticks inside OnPaintUI during the current event
PFN_zemqkb_ProcessKey g_processKey = nullptr;
PFN_OnPaintUI g_onPaint = nullptr;
HWND g_watched = nullptr;
int g_messages = 0;    // messages sent to g_watched

// Per-piece accounting of what SetPropertyUI spends: the library's imports
// of the window-system calls it makes on that path are pointed at timers.
// Each piece's time is exclusive (a call made from inside another timed call,
// such as the region set from the WM_SIZE of a MoveWindow, counts to its own
// piece only), and OnPaintUI counts whole, with every call made inside it.
enum Piece {
    kMoveResize,    // MoveWindow to a new size, less what its messages reach in the library
    kMoveOnly,      // MoveWindow keeping the size
    kRegion,        // SetWindowRgn
    kExtent,        // GetTextExtentPoint32A
    kDC,            // GetDC + ReleaseDC
    kFontSelect,    // SelectObject outside the paint (the measuring's fonts)
    kShow,          // ShowWindow
    kInvalidate,    // InvalidateRect
    kUpdate,        // UpdateWindow, less the paint
    kPaintPiece,    // OnPaintUI
    kQueries,       // window queries: rectangles, styles, work area, focus, mapping
    kPieces
};
const char* const kPieceNames[kPieces] = {
    "MoveWindow to a new size", "MoveWindow, same size", "SetWindowRgn", "GetTextExtentPoint32A",
    "GetDC + ReleaseDC", "SelectObject (measuring)", "ShowWindow", "InvalidateRect",
    "UpdateWindow less the paint", "OnPaintUI", "window queries (rect, style, work area)"};
int64_t g_pieceTicks[kPieces];
int g_pieceCalls[kPieces];
int64_t g_childTicks = 0;   // time of the timed calls made inside the current one
bool g_inPaint = false;
int g_sizeMessages = 0;     // WM_SIZE to g_watched

class PieceTimer {
public:
    explicit PieceTimer(Piece p) : piece_(p), on_(!g_inPaint || p == kPaintPiece)
    {
        if (!on_) return;
        saved_ = g_childTicks;
        g_childTicks = 0;
        t0_ = Now();
    }
    ~PieceTimer()
    {
        if (!on_) return;
        const int64_t d = Now() - t0_;
        g_pieceTicks[piece_] += d - g_childTicks;
        ++g_pieceCalls[piece_];
        g_childTicks = saved_ + d;
    }
    void Reassign(Piece p) { piece_ = p; }

private:
    Piece piece_;
    bool on_;
    int64_t saved_ = 0, t0_ = 0;
};

decltype(&MoveWindow) o_MoveWindow;
decltype(&SetWindowRgn) o_SetWindowRgn;
decltype(&GetTextExtentPoint32A) o_GetTextExtentPoint32A;
decltype(&GetDC) o_GetDC;
decltype(&ReleaseDC) o_ReleaseDC;
decltype(&SelectObject) o_SelectObject;
decltype(&ShowWindow) o_ShowWindow;
decltype(&InvalidateRect) o_InvalidateRect;
decltype(&UpdateWindow) o_UpdateWindow;
decltype(&GetWindowRect) o_GetWindowRect;
decltype(&GetClientRect) o_GetClientRect;
decltype(&GetWindowLongA) o_GetWindowLongA;
decltype(&GetWindowLongPtrA) o_GetWindowLongPtrA;
decltype(&SystemParametersInfoA) o_SystemParametersInfoA;
decltype(&ClientToScreen) o_ClientToScreen;
decltype(&MapWindowPoints) o_MapWindowPoints;
decltype(&GetFocus) o_GetFocus;
decltype(&IsWindow) o_IsWindow;

BOOL WINAPI T_MoveWindow(HWND h, int x, int y, int w, int hgt, BOOL repaint)
{
    RECT cur{};
    o_GetWindowRect(h, &cur);
    PieceTimer t(cur.right - cur.left != w || cur.bottom - cur.top != hgt ? kMoveResize : kMoveOnly);
    return o_MoveWindow(h, x, y, w, hgt, repaint);
}
int WINAPI T_SetWindowRgn(HWND h, HRGN r, BOOL redraw) { PieceTimer t(kRegion); return o_SetWindowRgn(h, r, redraw); }
BOOL WINAPI T_GetTextExtentPoint32A(HDC dc, LPCSTR s, int n, LPSIZE sz)
{
    PieceTimer t(kExtent);
    return o_GetTextExtentPoint32A(dc, s, n, sz);
}
HDC WINAPI T_GetDC(HWND h) { PieceTimer t(kDC); return o_GetDC(h); }
int WINAPI T_ReleaseDC(HWND h, HDC dc) { PieceTimer t(kDC); return o_ReleaseDC(h, dc); }
HGDIOBJ WINAPI T_SelectObject(HDC dc, HGDIOBJ o) { PieceTimer t(kFontSelect); return o_SelectObject(dc, o); }
BOOL WINAPI T_ShowWindow(HWND h, int cmd) { PieceTimer t(kShow); return o_ShowWindow(h, cmd); }
BOOL WINAPI T_InvalidateRect(HWND h, const RECT* r, BOOL erase) { PieceTimer t(kInvalidate); return o_InvalidateRect(h, r, erase); }
BOOL WINAPI T_UpdateWindow(HWND h) { PieceTimer t(kUpdate); return o_UpdateWindow(h); }
BOOL WINAPI T_GetWindowRect(HWND h, LPRECT r) { PieceTimer t(kQueries); return o_GetWindowRect(h, r); }
BOOL WINAPI T_GetClientRect(HWND h, LPRECT r) { PieceTimer t(kQueries); return o_GetClientRect(h, r); }
LONG WINAPI T_GetWindowLongA(HWND h, int i) { PieceTimer t(kQueries); return o_GetWindowLongA(h, i); }
LONG_PTR WINAPI T_GetWindowLongPtrA(HWND h, int i) { PieceTimer t(kQueries); return o_GetWindowLongPtrA(h, i); }
BOOL WINAPI T_SystemParametersInfoA(UINT a, UINT b, PVOID c, UINT d)
{
    PieceTimer t(kQueries);
    return o_SystemParametersInfoA(a, b, c, d);
}
BOOL WINAPI T_ClientToScreen(HWND h, LPPOINT p) { PieceTimer t(kQueries); return o_ClientToScreen(h, p); }
int WINAPI T_MapWindowPoints(HWND a, HWND b, LPPOINT p, UINT n) { PieceTimer t(kQueries); return o_MapWindowPoints(a, b, p, n); }
HWND WINAPI T_GetFocus() { PieceTimer t(kQueries); return o_GetFocus(); }
BOOL WINAPI T_IsWindow(HWND h) { PieceTimer t(kQueries); return o_IsWindow(h); }

// Points the library's imports at the timers; false if one is missing.
bool TimePieces(HMODULE m)
{
    bool ok = true;
    auto patch = [&](const char* dll, const char* name, void* timer, auto& original) {
        void* o = nullptr;
        ok = bench::PatchImport(m, dll, name, timer, &o) && ok;
        original = reinterpret_cast<std::remove_reference_t<decltype(original)>>(o);
    };
    patch("user32.dll", "MoveWindow", reinterpret_cast<void*>(&T_MoveWindow), o_MoveWindow);
    patch("user32.dll", "SetWindowRgn", reinterpret_cast<void*>(&T_SetWindowRgn), o_SetWindowRgn);
    patch("gdi32.dll", "GetTextExtentPoint32A", reinterpret_cast<void*>(&T_GetTextExtentPoint32A), o_GetTextExtentPoint32A);
    patch("user32.dll", "GetDC", reinterpret_cast<void*>(&T_GetDC), o_GetDC);
    patch("user32.dll", "ReleaseDC", reinterpret_cast<void*>(&T_ReleaseDC), o_ReleaseDC);
    patch("gdi32.dll", "SelectObject", reinterpret_cast<void*>(&T_SelectObject), o_SelectObject);
    patch("user32.dll", "ShowWindow", reinterpret_cast<void*>(&T_ShowWindow), o_ShowWindow);
    patch("user32.dll", "InvalidateRect", reinterpret_cast<void*>(&T_InvalidateRect), o_InvalidateRect);
    patch("user32.dll", "UpdateWindow", reinterpret_cast<void*>(&T_UpdateWindow), o_UpdateWindow);
    patch("user32.dll", "GetWindowRect", reinterpret_cast<void*>(&T_GetWindowRect), o_GetWindowRect);
    patch("user32.dll", "GetClientRect", reinterpret_cast<void*>(&T_GetClientRect), o_GetClientRect);
    patch("user32.dll", "GetWindowLongA", reinterpret_cast<void*>(&T_GetWindowLongA), o_GetWindowLongA);
    patch("user32.dll", "GetWindowLongPtrA", reinterpret_cast<void*>(&T_GetWindowLongPtrA), o_GetWindowLongPtrA);
    patch("user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(&T_SystemParametersInfoA), o_SystemParametersInfoA);
    patch("user32.dll", "ClientToScreen", reinterpret_cast<void*>(&T_ClientToScreen), o_ClientToScreen);
    patch("user32.dll", "MapWindowPoints", reinterpret_cast<void*>(&T_MapWindowPoints), o_MapWindowPoints);
    patch("user32.dll", "GetFocus", reinterpret_cast<void*>(&T_GetFocus), o_GetFocus);
    patch("user32.dll", "IsWindow", reinterpret_cast<void*>(&T_IsWindow), o_IsWindow);
    return ok;
}

uint32_t TimedProcessKey(uint32_t vk, uint64_t data, const uint8_t* ks)
{
    g_start = Now();
    return g_processKey(vk, data, ks);
}

int TimedOnPaint(HWND h)
{
    const int64_t t0 = Now();
    int r = 0;
    {
        PieceTimer t(kPaintPiece);
        g_inPaint = true;
        r = g_onPaint(h);
        g_inPaint = false;
    }
    g_paint += Now() - t0;
    return r;
}

LRESULT CALLBACK CountMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_watched && m->hwnd == g_watched) {
        ++g_messages;
        g_sizeMessages += m->message == WM_SIZE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK NullPaintProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(h, msg, w, l);
}

// A popup like the core's candidate window whose paint does nothing.
HWND MakeNullPaintPopup()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &NullPaintProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrvBenchNullPaint";
        registered = RegisterClassA(&wc) != 0;
    }
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "TrvBenchNullPaint", "", WS_POPUP,
                           500, 400, 50, 30, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The skin's fonts as the window makes them from the skin settings.
struct Fonts {
    HFONT hz = nullptr, en = nullptr, tip = nullptr;
    Fonts(int fontSize, int tipSize)
    {
        auto make = [](int h, int weight, const char* face) {
            return CreateFontA(h, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        };
        hz = make(fontSize, 400, "宋体");
        tip = make(tipSize, 400, "宋体");
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, hz);
        SIZE cn{};
        GetTextExtentPoint32A(dc, "啊", 2, &cn);
        int h = fontSize;
        for (; h < fontSize + 64; ++h) {
            HFONT trial = make(h, 400, "Times New Roman");
            SelectObject(dc, trial);
            SIZE a{};
            GetTextExtentPoint32A(dc, "A", 2, &a);
            SelectObject(dc, hz);
            DeleteObject(trial);
            if (a.cy > cn.cy) break;
        }
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        en = make(h, 700, "Times New Roman");
    }
    ~Fonts()
    {
        DeleteObject(hz);
        DeleteObject(en);
        DeleteObject(tip);
    }
};

// One text the floor draws: where, in which font and colour, with which flags.
struct FloorText {
    std::string text;
    RECT rc;
    HFONT font;
    COLORREF color;
    UINT flags;
};

// The floor's texts for what the window shows now, laid out by the
// benchmark itself in the same fonts: composition parts, then per row its
// label and its candidates.
std::vector<FloorText> FloorTexts(HDC measure, const Fonts& f, const std::string& comp, size_t caret,
                                  const std::vector<std::string>& labels,
                                  const std::vector<std::vector<std::string>>& rows)
{
    static const COLORREF kPY = 8405056, kFirst = 15614, kOther = 12417280, kNoCur = 10132122;
    std::vector<FloorText> out;
    auto extent = [&](HFONT font, const std::string& s) {
        SelectObject(measure, font);
        SIZE sz{};
        GetTextExtentPoint32A(measure, s.data(), int(s.size()), &sz);
        return sz;
    };
    size_t head = 0;
    while (head + 1 < comp.size() && (unsigned char)comp[head] >= 0x81 && (unsigned char)comp[head] != 0xA8) head += 2;
    caret = std::max(head, std::min(caret, comp.size()));
    int x = 10;
    const std::string parts[3] = {comp.substr(0, head), comp.substr(head, caret - head), comp.substr(caret)};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty()) continue;
        HFONT font = i == 0 ? f.hz : f.en;
        SIZE sz = extent(font, parts[i]);
        out.push_back({parts[i], RECT{x, 3, x + sz.cx, 3 + sz.cy}, font, kPY, DT_NOPREFIX | DT_NOCLIP});
        x += sz.cx + (i == 1 ? 8 : 0);
    }
    int y = 30;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].empty()) continue;
        SIZE lab = extent(f.tip, labels[r % labels.size()]);
        out.push_back({labels[r % labels.size()], RECT{10, y, 10 + lab.cx, y + lab.cy}, f.tip, kOther, DT_CENTER});
        int cx = 10 + lab.cx + 6, rowH = 0;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            SIZE sz = extent(f.hz, rows[r][c]);
            const COLORREF color = r == 0 ? (c == 0 ? kFirst : kOther) : kNoCur;
            out.push_back({rows[r][c], RECT{cx, y, cx + sz.cx, y + sz.cy}, f.hz, color, 0});
            cx += sz.cx + 11;
            rowH = std::max<int>(rowH, sz.cy);
        }
        y += rowH + 6;
    }
    return out;
}

// Per-key figures of one case.
struct CaseRun {
    std::vector<int64_t> painted, paint, floorF, floorP, hidden, bareHide, callbacks, setProperty;
    std::vector<double> paintedF, paintedFP, paintF, paintFP, hiddenBare, ownFP;
    std::vector<int64_t> hideMessages, bareMessages;
    SIZE largest{0, 0};
    // Painted keys only: each piece's time and calls summed, the keys that
    // resized the window, and key -> painted less the resize/region work.
    int64_t pieceTicks[kPieces] = {};
    long long pieceCalls[kPieces] = {};
    long long resizingKeys = 0, sizeMessages = 0;
    std::vector<double> lessResizeFP, resizeShare;
};

struct Ratio {
    double median, p99;
};
Ratio RatioStats(std::vector<double> v)
{
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

struct Case {
    const char* name;
    int rows, page;
    int fontSize;
    std::function<void(RefKeyboard&)> round;
};

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 20;
    bool fixture = false, longSession = false, buildAnswers = false;
    long long longEvents = 1000000, longEvery = 100000;
    int numbers = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fixture") == 0) {
            fixture = true;
        } else if (std::strcmp(argv[i], "--build-answers") == 0) {
            buildAnswers = true;
        } else if (std::strcmp(argv[i], "--long") == 0) {
            longSession = true;
        } else if (longSession) {
            (numbers++ == 0 ? longEvents : longEvery) = std::max(1LL, atoll(argv[i]));
        } else {
            rounds = std::max(1, atoi(argv[i]));
        }
    }

    RefPlugin plugin;
    UiExports ui;
    if (!plugin.Loaded() || !ui.Load(plugin.Module())) {
        std::printf("Trivasel.dll not found\n");
        return 1;
    }
    const std::string dir = skinfix::MakeInstallDir("benchpaint");
    skinfix::WriteStandardInstall(dir, "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=横排显示\r\nbTag=√\r\n"
                                       "FontSize=16\r\nbEditShow=1\r\n");

    bench::Libraries libs = bench::LoadLibraries(fixture);
    std::printf("%s\n", libs.description.c_str());
    RefCoreSetup setup = bench::NineLibraries(NO_PINYIN_LIST, dir + "list.ini");
    setup.codeMode = 0;
    RefCore core(setup);
    core.logGetInfo = false;
    core.keepPinyinAnswers = !buildAnswers;
    bench::ServeLibraries(core, libs);

    if (!TimePieces(plugin.Module())) {
        std::printf("Trivasel.dll does not import a timed call\n");
        return 1;
    }
    HWND focus = CreatePlainWindow(20, 20, 400, 300);
    g_onPaint = ui.OnPaintUI;
    UiExports routed = ui;
    routed.OnPaintUI = &TimedOnPaint;
    g_processKey = plugin.ProcessKey;
    plugin.ProcessKey = &TimedProcessKey;
    HWND nullPopup = MakeNullPaintPopup();
    HWND hidePopup = MakeNullPaintPopup();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountMessages, nullptr, GetCurrentThreadId());

    const Case cases[] = {
        {"9 x 9", 9, 9, 16,
         [](RefKeyboard& kb) {
             kb.Type("nihao");
             kb.Tap(VK_NEXT);
             kb.Tap(VK_PRIOR);
             kb.Tap(VK_BACK);
             kb.Type("o");
             kb.Tap(VK_ESCAPE);
             kb.Type("zhongguoren");
             kb.Tap(VK_NEXT);
             kb.Tap(VK_ESCAPE);
         }},
        {"3 x 5", 3, 5, 16,
         [](RefKeyboard& kb) {
             kb.Type("nihao");
             kb.Tap(VK_NEXT);
             kb.Tap(VK_BACK);
             kb.Type("o");
             kb.Tap(VK_ESCAPE);
             kb.Type("shijie");
             kb.Tap(VK_ESCAPE);
         }},
        {"long input, 3 x 5", 3, 5, 16,
         [](RefKeyboard& kb) {
             kb.Type("zhonghuarenmingongheguowansuishijierenminda");
             kb.Tap(VK_ESCAPE);
         }},
    };
    double lastMedian = 0, lastP99 = 0;
    for (const Case& cs : cases) {
        std::string zemq = "[ZEMQ]\r\nWordLibCount=" + std::to_string(cs.rows) + "\r\n";
        for (int i = 0; i < cs.rows; ++i)
            zemq += "LibName" + std::to_string(i) + "=词库" + std::to_string(i + 1) + "\r\n";
        skinfix::WriteTextFile(dir + "zemq.bin", zemq);
        std::vector<std::string> labels;
        for (int i = 0; i < cs.rows; ++i) labels.push_back("词库" + std::to_string(i + 1));
        core.pageSize = uint16_t(cs.page);
        core.maxRows = uint32_t(cs.rows);
        core.Init(plugin);
        if (ui.LoadUI(dir.c_str(), 0, nullptr) != 1) {
            std::printf("LoadUI failed\n");
            return 1;
        }
        auto window = std::make_unique<CoreWindow>(routed);
        HWND hwnd = window->Create(0, 0, 50, 30);
        CoreDisplay disp;
        disp.SetWindows(hwnd, focus);
        std::vector<uint32_t> order;
        for (int i = 0; i < cs.rows; ++i) order.push_back(uint32_t(i));
        disp.SetRowOrder(order);
        disp.SetPos(POINT{100, 100});

        Fonts fonts(cs.fontSize, 12);
        HDC screen = GetDC(nullptr);
        HDC measure = CreateCompatibleDC(screen);
        HDC floorDC = CreateCompatibleDC(screen);
        HBITMAP floorBmp = nullptr;
        SIZE floorSize{0, 0};
        HGDIOBJ floorOld = nullptr;
        CaseRun run;
        bool recording = false;
        long long events = 0;
        uint64_t ticksBefore = core.CallbackTicks();   // the core's own account of its callbacks

        RefKeyboard kb(plugin);
        kb.onEvent = [&](const RefKeyEvent& ev) {
            ++events;
            if (!ev.taken) {
                ticksBefore = core.CallbackTicks();
                return;
            }
            g_paint = 0;
            const bool empty = core.Input().empty();
            disp.SetComp(empty ? std::string() : core.display, empty ? 0 : core.displayCaret);
            disp.SetCandReady(1);
            const bool wasVisible = IsWindowVisible(hwnd) != FALSE;
            const uint64_t inCore = core.CallbackTicks() - ticksBefore;
            g_watched = hwnd;
            g_messages = 0;
            g_sizeMessages = 0;
            std::fill(std::begin(g_pieceTicks), std::end(g_pieceTicks), 0);
            std::fill(std::begin(g_pieceCalls), std::end(g_pieceCalls), 0);
            g_childTicks = 0;
            const int64_t s0 = Now();
            ui.SetPropertyUI(disp.get());
            const int64_t s1 = Now();
            const int64_t t = s1 - g_start;
            g_watched = nullptr;
            const int messages = g_messages;
            core.ClearLog();
            ticksBefore = core.CallbackTicks();
            if (!recording) return;
            RECT rc{};
            GetClientRect(hwnd, &rc);
            const int W = rc.right, H = rc.bottom;
            if (IsWindowVisible(hwnd)) {
                run.largest.cx = std::max<LONG>(run.largest.cx, W);
                run.largest.cy = std::max<LONG>(run.largest.cy, H);
                // F: the same texts into a memory DC of the window's size, one copy to the window.
                if (W != floorSize.cx || H != floorSize.cy) {
                    if (floorOld) SelectObject(floorDC, floorOld);
                    if (floorBmp) DeleteObject(floorBmp);
                    floorBmp = CreateCompatibleBitmap(screen, W, H);
                    floorOld = SelectObject(floorDC, floorBmp);
                    floorSize = SIZE{W, H};
                }
                const std::vector<FloorText> texts = FloorTexts(
                    measure, fonts, disp.Comp(), empty ? 0 : core.displayCaret, labels, bench::ShownRows(core, cs.rows));
                HDC wdc = GetDC(hwnd);
                SetBkMode(floorDC, TRANSPARENT);
                const int64_t f0 = Now();
                for (const FloorText& ft : texts) {
                    SelectObject(floorDC, ft.font);
                    SetTextColor(floorDC, ft.color);
                    RECT r = ft.rc;
                    DrawTextA(floorDC, ft.text.data(), int(ft.text.size()), &r, ft.flags);
                }
                BitBlt(wdc, 0, 0, W, H, floorDC, 0, 0, SRCCOPY);
                GdiFlush();
                const int64_t F = Now() - f0;
                ReleaseDC(hwnd, wdc);
                // P: the window system's share of an update of a popup of that size.
                SetWindowPos(nullPopup, nullptr, 500, 400, W, H, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                UpdateWindow(nullPopup);
                const int64_t p0 = Now();
                InvalidateRect(nullPopup, nullptr, TRUE);
                UpdateWindow(nullPopup);
                const int64_t P = Now() - p0;

                run.painted.push_back(t);
                run.callbacks.push_back(int64_t(inCore));
                run.setProperty.push_back(s1 - s0);
                run.ownFP.push_back(double(t - int64_t(inCore)) / double(F + P));
                for (int i = 0; i < kPieces; ++i) {
                    run.pieceTicks[i] += g_pieceTicks[i];
                    run.pieceCalls[i] += g_pieceCalls[i];
                }
                run.resizingKeys += g_pieceCalls[kMoveResize] > 0;
                run.sizeMessages += g_sizeMessages;
                const int64_t resize = g_pieceTicks[kMoveResize] + g_pieceTicks[kRegion];
                run.lessResizeFP.push_back(double(t - resize) / double(F + P));
                run.resizeShare.push_back(double(resize) / double(t));
                run.paint.push_back(g_paint);
                run.floorF.push_back(F);
                run.floorP.push_back(P);
                run.paintedF.push_back(double(t) / double(F));
                run.paintedFP.push_back(double(t) / double(F + P));
                run.paintF.push_back(double(g_paint) / double(F));
                run.paintFP.push_back(double(g_paint) / double(F + P));
            } else if (wasVisible) {
                // One bare hide of a shown popup of the same size.
                RECT wr{};
                GetWindowRect(hwnd, &wr);
                SetWindowPos(hidePopup, nullptr, 600, 400, wr.right - wr.left, wr.bottom - wr.top,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                UpdateWindow(hidePopup);
                g_watched = hidePopup;
                g_messages = 0;
                const int64_t h0 = Now();
                ShowWindow(hidePopup, SW_HIDE);
                const int64_t bare = Now() - h0;
                g_watched = nullptr;
                run.hidden.push_back(t);
                run.bareHide.push_back(bare);
                run.hiddenBare.push_back(double(t) / double(bare));
                run.hideMessages.push_back(messages);
                run.bareMessages.push_back(g_messages);
            }
        };
        for (int i = 0; i < (longSession ? 3 : 1); ++i) {   // warm-up
            cs.round(kb);
            core.ClearResults();
            kb.events.clear();
        }
        if (longSession) {
            // Nothing is recorded per key: the figures are the process's own.
            events = 0;
            long long next = 0;
            std::printf("long session, %s: %lld key events\n", cs.name, longEvents);
            std::printf("  %12s %16s %16s %12s\n", "events", "working set", "heap busy bytes", "GDI objects");
            for (;;) {
                if (events >= next) {
                    const bench::ProcessFigures pf = bench::MeasureProcess();
                    std::printf("  %12lld %16llu %16llu %12u\n", events, (unsigned long long)pf.workingSet,
                                (unsigned long long)pf.heapBusy, pf.gdiObjects);
                    std::fflush(stdout);
                    next += longEvery;
                }
                if (events >= longEvents) break;
                cs.round(kb);
                core.ClearResults();   // the core's result lists would otherwise grow for ever
                kb.events.clear();     // and so would the keyboard's record of its events
            }
            window.reset();
            break;
        }
        recording = true;
        for (int r = 0; r < rounds; ++r) {
            cs.round(kb);
            core.ClearResults();   // the core's result lists would otherwise grow for ever
            kb.events.clear();
        }

        const Stats s = Summarise(run.painted), p = Summarise(run.paint), f = Summarise(run.floorF),
                    w = Summarise(run.floorP), h = Summarise(run.hidden), b = Summarise(run.bareHide);
        const Stats cb = Summarise(run.callbacks), sp = Summarise(run.setProperty);
        const Ratio own = RatioStats(run.ownFP);
        const Ratio sF = RatioStats(run.paintedF), sFP = RatioStats(run.paintedFP), pF = RatioStats(run.paintF),
                    pFP = RatioStats(run.paintFP), hb = RatioStats(run.hiddenBare);
        auto mean = [](const std::vector<int64_t>& v) {
            double sum = 0;
            for (int64_t x : v) sum += double(x);
            return v.empty() ? 0.0 : sum / double(v.size());
        };
        std::printf("\n%s: window up to %ld x %ld; %zu keys to a painted window, %zu keys that hid it (%d rounds)\n",
                    cs.name, run.largest.cx, run.largest.cy, run.painted.size(), run.hidden.size(), rounds);
        std::printf("  %-36s %10s %10s\n", "(microseconds)", "median", "p99");
        std::printf("  %-36s %10.1f %10.1f\n", "key -> painted", s.median, s.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "  inside the core's callbacks", cb.median, cb.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "  SetPropertyUI", sp.median, sp.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "  OnPaintUI", p.median, p.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "floor F (texts + one BitBlt)", f.median, f.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "floor P (empty update of a popup)", w.median, w.p99);
        std::printf("  %-36s %10.2f %10.2f\n", "key -> painted / F", sF.median, sF.p99);
        std::printf("  %-36s %10.2f %10.2f\n", "key -> painted / (F + P)", sFP.median, sFP.p99);
        std::printf("  %-36s %10.2f %10.2f\n", "(key -> painted - callbacks) / (F + P)", own.median, own.p99);
        std::printf("  %-36s %10.2f %10.2f\n", "OnPaintUI / F", pF.median, pF.p99);
        std::printf("  %-36s %10.2f %10.2f\n", "OnPaintUI / (F + P)", pFP.median, pFP.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "key -> hidden", h.median, h.p99);
        std::printf("  %-36s %10.1f %10.1f\n", "bare ShowWindow(SW_HIDE)", b.median, b.p99);
        std::printf("  %-36s %10.2f %10.2f\n", "key -> hidden / bare hide", hb.median, hb.p99);
        std::printf("  messages to the window per hiding key: %.1f (bare hide: %.1f)\n", mean(run.hideMessages),
                    mean(run.bareMessages));
        {
            const double keys = double(std::max<size_t>(1, run.painted.size()));
            double sumPainted = 0, sumSet = 0, sumPieces = 0;
            for (int64_t x : run.painted) sumPainted += bench::Micro(x);
            for (int64_t x : run.setProperty) sumSet += bench::Micro(x);
            std::printf("  SetPropertyUI by piece, per painted key (mean): %lld of %zu keys resized the window, "
                        "%.2f WM_SIZE a key\n",
                        run.resizingKeys, run.painted.size(), double(run.sizeMessages) / keys);
            std::printf("  %-40s %9s %7s %9s\n", "", "us", "calls", "of k->p");
            for (int i = 0; i < kPieces; ++i) {
                const double us = bench::Micro(run.pieceTicks[i]);
                sumPieces += us;
                std::printf("  %-40s %9.1f %7.2f %8.1f%%\n", kPieceNames[i], us / keys, double(run.pieceCalls[i]) / keys,
                            100.0 * us / std::max(1.0, sumPainted));
            }
            std::printf("  %-40s %9.1f %7s %8.1f%%\n", "the library's own code (the rest)",
                        (sumSet - sumPieces) / keys, "", 100.0 * (sumSet - sumPieces) / std::max(1.0, sumPainted));
            const Ratio share = RatioStats(run.resizeShare), less = RatioStats(run.lessResizeFP);
            std::printf("  %-36s %9.1f%% %9.1f%%\n", "resize/region work / key -> painted", 100 * share.median,
                        100 * share.p99);
            std::printf("  %-36s %10.2f %10.2f\n", "(key -> painted - resize) / (F + P)", less.median, less.p99);
        }
        if (&cs == &cases[0]) {
            lastMedian = sFP.median;
            lastP99 = sFP.p99;
        }

        if (floorOld) SelectObject(floorDC, floorOld);
        if (floorBmp) DeleteObject(floorBmp);
        DeleteDC(floorDC);
        DeleteDC(measure);
        ReleaseDC(nullptr, screen);
        window.reset();
    }
    UnhookWindowsHookEx(hook);
    DestroyWindow(nullPopup);
    DestroyWindow(hidePopup);
    DestroyWindow(focus);
    skinfix::RemoveTree(dir);
    if (!longSession)
        std::printf("\npaint: %.2f x floor (median), %.2f x floor (p99)\n", lastMedian, lastP99);
    return 0;
}
