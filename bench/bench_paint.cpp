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
// typing widens the window at every key. Per case SetPropertyUI and then
// OnPaintUI are split by piece (the library's imports pointed at timers), and
// OnPaintUI less the window-server round trips it makes (GetDC/ReleaseDC,
// GetCursorPos/ScreenToClient, the window queries and the export's GetPropA)
// is set against F. The last line is the 9 x 9 case's key-to-painted time as
// a multiple of F + P.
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
// Null turns the counting in CountMessages off. The key handler in main sets it around
// SetPropertyUI and around the bare hide, so that messages caused by the floor measurements stay
// out.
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
    // Must stay last: it is the count that sizes the name, tick and call arrays, and the loops
    // over the pieces stop at it.
    kPieces
};
// Indexed by Piece when the table is printed, so a new piece needs its name at the same position;
// a name left out would hand printf a null pointer.
const char* const kPieceNames[kPieces] = {
    "MoveWindow to a new size", "MoveWindow, same size", "SetWindowRgn", "GetTextExtentPoint32A",
    "GetDC + ReleaseDC", "SelectObject (measuring)", "ShowWindow", "InvalidateRect",
    "UpdateWindow less the paint", "OnPaintUI", "window queries (rect, style, work area)"};
// Totals of one key event: main's key handler zeroes them just before SetPropertyUI and adds them
// to the CaseRun afterwards if the window is visible.
int64_t g_pieceTicks[kPieces];
int g_pieceCalls[kPieces];
int64_t g_childTicks = 0;   // time of the timed calls made inside the current one
// Set by TimedOnPaint around the export. It switches the import timers from the SetPropertyUI
// pieces to the paint pieces.
bool g_inPaint = false;
int g_sizeMessages = 0;     // WM_SIZE to g_watched

// Charges its scope to a piece, less the timed calls nested in it. Each timer starts g_childTicks
// at zero, lets nested timers add their spans to it, and subtracts the sum at the end. For a
// MoveWindow of 100 ticks that sets a region for 30, the region gets 30 and the move 100 - 30 =
// 70, so the pieces add up without counting anything twice.
class PieceTimer {
public:
    // on_ is fixed here and read again by the destructor, so a timer that saved nothing restores
    // nothing, even when g_inPaint changes during its life, as it does in TimedOnPaint. Inside the
    // paint a kPaintPiece timer alone may start, which leaves the time of the paint's own calls
    // within that piece.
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
        // The enclosing timer has to take off this whole span, children included; saved_ brings
        // back what its earlier children took.
        g_childTicks = saved_ + d;
    }
    void Reassign(Piece p) { piece_ = p; }

private:
    Piece piece_;
    bool on_;
    int64_t saved_ = 0, t0_ = 0;
};

// Inside OnPaintUI the same imports, and the drawing calls, count to pieces of
// the paint instead (a paint makes a few hundred such calls; what each timer
// costs is printed first).
enum PaintPiece {
    kPaintDC,          // GetDC + ReleaseDC
    kPaintCursor,      // GetCursorPos + ScreenToClient
    kPaintQueries,     // GetClientRect and the other window queries
    kPaintProp,        // GetPropA: the export's lookup of the window's wrapper
    kPaintToWindow,    // BitBlt whose destination is the window's DC
    kPaintMemCopies,   // BitBlt, StretchBlt, PatBlt into memory DCs
    kPaintText,        // DrawTextA, GetTextExtentPoint32A
    kPaintObjects,     // SelectObject, CreatePen, CreateBitmap, CreateCompatibleBitmap/DC, DeleteObject/DC
    kPaintAttributes,  // colours, modes, pen moves and lines, object, mapping and clip queries
    // Must stay last, since it sizes the paint arrays and ends the loops over them.
    kPaintPieces
};
// Indexed by PaintPiece, so the order has to match the enum.
const char* const kPaintPieceNames[kPaintPieces] = {
    "GetDC + ReleaseDC", "GetCursorPos + ScreenToClient", "window queries (client rect, IsWindow)",
    "GetPropA (the export's window lookup)",
    "BitBlt to the window", "copies into memory DCs", "text (DrawTextA, extents)",
    "objects (select, create, delete)", "attributes, lines, GDI queries"};
// Cleared and collected per key like g_pieceTicks, but without a subtraction for nested calls:
// g_paintDepth keeps those from being timed at all.
int64_t g_paintTicks[kPaintPieces];
int g_paintCalls[kPaintPieces];
int g_paintDepth = 0;          // a timed call inside a timed call counts to the outer one
HDC g_paintWindowDC = nullptr; // the DC the current paint got from GetDC

// Times a call made inside OnPaintUI unless another timed call is already running. The outer call
// then keeps its full span, and the sum of the pieces cannot exceed the paint by counting a nested
// call twice.
class PaintTimer {
public:
    // Decided once, so that the destructor lowers g_paintDepth exactly when the constructor raised
    // it.
    explicit PaintTimer(PaintPiece p) : piece_(p), on_(g_inPaint && g_paintDepth == 0)
    {
        if (!on_) return;
        ++g_paintDepth;
        t0_ = Now();
    }
    ~PaintTimer()
    {
        if (!on_) return;
        g_paintTicks[piece_] += Now() - t0_;
        ++g_paintCalls[piece_];
        --g_paintDepth;
    }

private:
    PaintPiece piece_;
    bool on_;
    int64_t t0_ = 0;
};

// What one timed call of the paint costs in its timer (microseconds).
double PaintTimerCost()
{
    // A PaintTimer does nothing outside a paint, so the flag is forced on for the loop and put
    // back afterwards. Divided by the 100,000 rounds, the loop's time gives the cost of one timer.
    const bool saved = g_inPaint;
    g_inPaint = true;
    const int n = 100000;
    const int64_t t0 = Now();
    for (int i = 0; i < n; ++i) {
        PaintTimer t(kPaintAttributes);
        // An empty statement that the compiler must assume touches memory; it keeps the timer's
        // updates of the globals from being merged across rounds.
        asm volatile("" ::: "memory");
    }
    const double cost = bench::Micro(Now() - t0) / n;
    g_inPaint = saved;
    // Throws away what the loop charged to this piece. Any real figures in it would go too, so the
    // function has to run before the first measured paint.
    g_paintTicks[kPaintAttributes] = 0;
    g_paintCalls[kPaintAttributes] = 0;
    return cost;
}

// The real functions, filled in by TimePieces and null until then. The T_ wrappers forward through
// them, while the benchmark's own calls go straight to Windows, because the library's import table
// is the one that is changed.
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
decltype(&GetPropA) o_GetPropA;
decltype(&GetCursorPos) o_GetCursorPos;
decltype(&ScreenToClient) o_ScreenToClient;
decltype(&BitBlt) o_BitBlt;
decltype(&StretchBlt) o_StretchBlt;
decltype(&PatBlt) o_PatBlt;
decltype(&DrawTextA) o_DrawTextA;
decltype(&CreatePen) o_CreatePen;
decltype(&CreateBitmap) o_CreateBitmap;
decltype(&CreateCompatibleBitmap) o_CreateCompatibleBitmap;
decltype(&CreateCompatibleDC) o_CreateCompatibleDC;
decltype(&DeleteObject) o_DeleteObject;
decltype(&DeleteDC) o_DeleteDC;
decltype(&SetTextColor) o_SetTextColor;
decltype(&SetBkColor) o_SetBkColor;
decltype(&SetBkMode) o_SetBkMode;
decltype(&SetStretchBltMode) o_SetStretchBltMode;
decltype(&MoveToEx) o_MoveToEx;
decltype(&LineTo) o_LineTo;
decltype(&GetObjectA) o_GetObjectA;
decltype(&GetMapMode) o_GetMapMode;
decltype(&GetClipBox) o_GetClipBox;
decltype(&DPtoLP) o_DPtoLP;

BOOL WINAPI T_MoveWindow(HWND h, int x, int y, int w, int hgt, BOOL repaint)
{
    RECT cur{};
    // The old size is read through the original pointer before the timer starts, so this extra
    // query counts to neither the move nor the window queries. It also means that GetWindowRect
    // must have been patched before the library moves a window.
    o_GetWindowRect(h, &cur);
    // A 300 x 200 window moved to another place at 300 x 200 counts as kMoveOnly, and one going to
    // 320 x 200 as kMoveResize.
    PieceTimer t(cur.right - cur.left != w || cur.bottom - cur.top != hgt ? kMoveResize : kMoveOnly);
    return o_MoveWindow(h, x, y, w, hgt, repaint);
}
int WINAPI T_SetWindowRgn(HWND h, HRGN r, BOOL redraw) { PieceTimer t(kRegion); return o_SetWindowRgn(h, r, redraw); }
BOOL WINAPI T_GetTextExtentPoint32A(HDC dc, LPCSTR s, int n, LPSIZE sz)
{
    // Both timers are created but at most one runs: the first is off inside the paint and the
    // second is off outside it. The wrappers below that hold two timers work the same way.
    PieceTimer t(kExtent);
    PaintTimer pt(kPaintText);
    return o_GetTextExtentPoint32A(dc, s, n, sz);
}
HDC WINAPI T_GetDC(HWND h)
{
    PieceTimer t(kDC);
    PaintTimer pt(kPaintDC);
    HDC dc = o_GetDC(h);
    // Remembered so that the copy wrappers can tell a copy to the window from one into a memory
    // DC. A later GetDC in the same paint replaces it.
    if (g_inPaint) g_paintWindowDC = dc;
    return dc;
}
int WINAPI T_ReleaseDC(HWND h, HDC dc)
{
    PieceTimer t(kDC);
    PaintTimer pt(kPaintDC);
    return o_ReleaseDC(h, dc);
}
HGDIOBJ WINAPI T_SelectObject(HDC dc, HGDIOBJ o)
{
    PieceTimer t(kFontSelect);
    PaintTimer pt(kPaintObjects);
    return o_SelectObject(dc, o);
}
BOOL WINAPI T_ShowWindow(HWND h, int cmd) { PieceTimer t(kShow); return o_ShowWindow(h, cmd); }
BOOL WINAPI T_InvalidateRect(HWND h, const RECT* r, BOOL erase) { PieceTimer t(kInvalidate); return o_InvalidateRect(h, r, erase); }
// The window's WM_PAINT is handled before UpdateWindow returns, so the timer of OnPaintUI nests in
// this one and its span is taken off.
BOOL WINAPI T_UpdateWindow(HWND h) { PieceTimer t(kUpdate); return o_UpdateWindow(h); }
// A window query, timed to its piece outside and inside the paint.
struct QueryTimer {
    // Holding both timers in one object lets a wrapper choose the right account with a single
    // local variable.
    PieceTimer t{kQueries};
    PaintTimer pt{kPaintQueries};
};
BOOL WINAPI T_GetWindowRect(HWND h, LPRECT r) { QueryTimer t; return o_GetWindowRect(h, r); }
BOOL WINAPI T_GetClientRect(HWND h, LPRECT r) { QueryTimer t; return o_GetClientRect(h, r); }
LONG WINAPI T_GetWindowLongA(HWND h, int i) { QueryTimer t; return o_GetWindowLongA(h, i); }
LONG_PTR WINAPI T_GetWindowLongPtrA(HWND h, int i) { QueryTimer t; return o_GetWindowLongPtrA(h, i); }
BOOL WINAPI T_SystemParametersInfoA(UINT a, UINT b, PVOID c, UINT d)
{
    QueryTimer t;
    return o_SystemParametersInfoA(a, b, c, d);
}
BOOL WINAPI T_ClientToScreen(HWND h, LPPOINT p) { QueryTimer t; return o_ClientToScreen(h, p); }
int WINAPI T_MapWindowPoints(HWND a, HWND b, LPPOINT p, UINT n) { QueryTimer t; return o_MapWindowPoints(a, b, p, n); }
HWND WINAPI T_GetFocus() { QueryTimer t; return o_GetFocus(); }
BOOL WINAPI T_IsWindow(HWND h) { QueryTimer t; return o_IsWindow(h); }
// Timed inside the paint only (outside it they count to the library's own code, as before).
HANDLE WINAPI T_GetPropA(HWND h, LPCSTR n) { PaintTimer t(kPaintProp); return o_GetPropA(h, n); }
BOOL WINAPI T_GetCursorPos(LPPOINT p) { PaintTimer t(kPaintCursor); return o_GetCursorPos(p); }
BOOL WINAPI T_ScreenToClient(HWND h, LPPOINT p) { PaintTimer t(kPaintCursor); return o_ScreenToClient(h, p); }
BOOL WINAPI T_BitBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, DWORD rop)
{
    // The test of d matters because g_paintWindowDC is null until the paint has called GetDC; a
    // null destination would otherwise match it and count as a copy to the window.
    PaintTimer t(d && d == g_paintWindowDC ? kPaintToWindow : kPaintMemCopies);
    return o_BitBlt(d, x, y, w, h, s, sx, sy, rop);
}
BOOL WINAPI T_StretchBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, int sw, int sh, DWORD rop)
{
    PaintTimer t(d && d == g_paintWindowDC ? kPaintToWindow : kPaintMemCopies);
    return o_StretchBlt(d, x, y, w, h, s, sx, sy, sw, sh, rop);
}
BOOL WINAPI T_PatBlt(HDC d, int x, int y, int w, int h, DWORD rop)
{
    PaintTimer t(d && d == g_paintWindowDC ? kPaintToWindow : kPaintMemCopies);
    return o_PatBlt(d, x, y, w, h, rop);
}
int WINAPI T_DrawTextA(HDC d, LPCSTR s, int n, LPRECT r, UINT f) { PaintTimer t(kPaintText); return o_DrawTextA(d, s, n, r, f); }
HPEN WINAPI T_CreatePen(int st, int w, COLORREF c) { PaintTimer t(kPaintObjects); return o_CreatePen(st, w, c); }
HBITMAP WINAPI T_CreateBitmap(int w, int h, UINT p, UINT b, const void* bits)
{
    PaintTimer t(kPaintObjects);
    return o_CreateBitmap(w, h, p, b, bits);
}
HBITMAP WINAPI T_CreateCompatibleBitmap(HDC d, int w, int h)
{
    PaintTimer t(kPaintObjects);
    return o_CreateCompatibleBitmap(d, w, h);
}
HDC WINAPI T_CreateCompatibleDC(HDC d) { PaintTimer t(kPaintObjects); return o_CreateCompatibleDC(d); }
BOOL WINAPI T_DeleteObject(HGDIOBJ o) { PaintTimer t(kPaintObjects); return o_DeleteObject(o); }
BOOL WINAPI T_DeleteDC(HDC d) { PaintTimer t(kPaintObjects); return o_DeleteDC(d); }
COLORREF WINAPI T_SetTextColor(HDC d, COLORREF c) { PaintTimer t(kPaintAttributes); return o_SetTextColor(d, c); }
COLORREF WINAPI T_SetBkColor(HDC d, COLORREF c) { PaintTimer t(kPaintAttributes); return o_SetBkColor(d, c); }
int WINAPI T_SetBkMode(HDC d, int m) { PaintTimer t(kPaintAttributes); return o_SetBkMode(d, m); }
int WINAPI T_SetStretchBltMode(HDC d, int m) { PaintTimer t(kPaintAttributes); return o_SetStretchBltMode(d, m); }
BOOL WINAPI T_MoveToEx(HDC d, int x, int y, LPPOINT p) { PaintTimer t(kPaintAttributes); return o_MoveToEx(d, x, y, p); }
BOOL WINAPI T_LineTo(HDC d, int x, int y) { PaintTimer t(kPaintAttributes); return o_LineTo(d, x, y); }
int WINAPI T_GetObjectA(HANDLE h, int n, LPVOID p) { PaintTimer t(kPaintAttributes); return o_GetObjectA(h, n, p); }
int WINAPI T_GetMapMode(HDC d) { PaintTimer t(kPaintAttributes); return o_GetMapMode(d); }
int WINAPI T_GetClipBox(HDC d, LPRECT r) { PaintTimer t(kPaintAttributes); return o_GetClipBox(d, r); }
BOOL WINAPI T_DPtoLP(HDC d, LPPOINT p, int n) { PaintTimer t(kPaintAttributes); return o_DPtoLP(d, p, n); }

// Points the library's imports at the timers; false if one is missing.
bool TimePieces(HMODULE m)
{
    bool ok = true;
    // Patches one import and hands the old address back in the type of its o_ pointer. The
    // original goes through a void* first, as PatchImport knows nothing of the function's
    // signature.
    auto patch = [&](const char* dll, const char* name, void* timer, auto& original) {
        void* o = nullptr;
        // PatchImport stands left of the && so that it still runs after an earlier failure; the
        // other way round, one missing import would leave all later ones unpatched. A missing
        // import leaves its o_ pointer null.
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
    // 64-bit user32 exports this name while 32-bit user32 does not, so the list as a whole fits a
    // 64-bit library.
    patch("user32.dll", "GetWindowLongPtrA", reinterpret_cast<void*>(&T_GetWindowLongPtrA), o_GetWindowLongPtrA);
    patch("user32.dll", "SystemParametersInfoA", reinterpret_cast<void*>(&T_SystemParametersInfoA), o_SystemParametersInfoA);
    patch("user32.dll", "ClientToScreen", reinterpret_cast<void*>(&T_ClientToScreen), o_ClientToScreen);
    patch("user32.dll", "MapWindowPoints", reinterpret_cast<void*>(&T_MapWindowPoints), o_MapWindowPoints);
    patch("user32.dll", "GetFocus", reinterpret_cast<void*>(&T_GetFocus), o_GetFocus);
    patch("user32.dll", "IsWindow", reinterpret_cast<void*>(&T_IsWindow), o_IsWindow);
    patch("user32.dll", "GetPropA", reinterpret_cast<void*>(&T_GetPropA), o_GetPropA);
    patch("user32.dll", "GetCursorPos", reinterpret_cast<void*>(&T_GetCursorPos), o_GetCursorPos);
    patch("user32.dll", "ScreenToClient", reinterpret_cast<void*>(&T_ScreenToClient), o_ScreenToClient);
    patch("gdi32.dll", "BitBlt", reinterpret_cast<void*>(&T_BitBlt), o_BitBlt);
    patch("gdi32.dll", "StretchBlt", reinterpret_cast<void*>(&T_StretchBlt), o_StretchBlt);
    patch("gdi32.dll", "PatBlt", reinterpret_cast<void*>(&T_PatBlt), o_PatBlt);
    patch("user32.dll", "DrawTextA", reinterpret_cast<void*>(&T_DrawTextA), o_DrawTextA);
    patch("gdi32.dll", "CreatePen", reinterpret_cast<void*>(&T_CreatePen), o_CreatePen);
    patch("gdi32.dll", "CreateBitmap", reinterpret_cast<void*>(&T_CreateBitmap), o_CreateBitmap);
    patch("gdi32.dll", "CreateCompatibleBitmap", reinterpret_cast<void*>(&T_CreateCompatibleBitmap), o_CreateCompatibleBitmap);
    patch("gdi32.dll", "CreateCompatibleDC", reinterpret_cast<void*>(&T_CreateCompatibleDC), o_CreateCompatibleDC);
    patch("gdi32.dll", "DeleteObject", reinterpret_cast<void*>(&T_DeleteObject), o_DeleteObject);
    patch("gdi32.dll", "DeleteDC", reinterpret_cast<void*>(&T_DeleteDC), o_DeleteDC);
    patch("gdi32.dll", "SetTextColor", reinterpret_cast<void*>(&T_SetTextColor), o_SetTextColor);
    patch("gdi32.dll", "SetBkColor", reinterpret_cast<void*>(&T_SetBkColor), o_SetBkColor);
    patch("gdi32.dll", "SetBkMode", reinterpret_cast<void*>(&T_SetBkMode), o_SetBkMode);
    patch("gdi32.dll", "SetStretchBltMode", reinterpret_cast<void*>(&T_SetStretchBltMode), o_SetStretchBltMode);
    patch("gdi32.dll", "MoveToEx", reinterpret_cast<void*>(&T_MoveToEx), o_MoveToEx);
    patch("gdi32.dll", "LineTo", reinterpret_cast<void*>(&T_LineTo), o_LineTo);
    patch("gdi32.dll", "GetObjectA", reinterpret_cast<void*>(&T_GetObjectA), o_GetObjectA);
    patch("gdi32.dll", "GetMapMode", reinterpret_cast<void*>(&T_GetMapMode), o_GetMapMode);
    patch("gdi32.dll", "GetClipBox", reinterpret_cast<void*>(&T_GetClipBox), o_GetClipBox);
    patch("gdi32.dll", "DPtoLP", reinterpret_cast<void*>(&T_DPtoLP), o_DPtoLP);
    return ok;
}

uint32_t TimedProcessKey(uint32_t vk, uint64_t data, const uint8_t* ks)
{
    // Restarts the clock for each key. The end is read in main's key handler after SetPropertyUI
    // returns, so the span also takes in what runs between the two calls.
    g_start = Now();
    return g_processKey(vk, data, ks);
}

int TimedOnPaint(HWND h)
{
    const int64_t t0 = Now();
    int r = 0;
    {
        // This timer starts before g_inPaint is set and ends after it is cleared, so that the
        // paint nests correctly in the UpdateWindow that caused it. The inner braces end it before
        // g_paint is added up.
        PieceTimer t(kPaintPiece);
        g_inPaint = true;
        // Cleared before and after the paint, since a DC handle from an earlier paint may be given
        // out again for a different DC.
        g_paintWindowDC = nullptr;
        r = g_onPaint(h);
        g_inPaint = false;
        g_paintWindowDC = nullptr;
    }
    // Added rather than assigned, because one key event may lead to more than one paint.
    g_paint += Now() - t0;
    return r;
}

LRESULT CALLBACK CountMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // lParam points to a CWPSTRUCT when code is HC_ACTION, so code is tested before m is read.
    // This kind of hook sees sent messages; posted ones do not pass through it.
    if (code == HC_ACTION && g_watched && m->hwnd == g_watched) {
        ++g_messages;
        g_sizeMessages += m->message == WM_SIZE;
    }
    // The call is passed on whatever was counted, so that other hooks in the chain still run.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK NullPaintProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update region. Without them the window would stay
        // invalid and WM_PAINT would come again and again.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    // Reports the background as erased, which keeps the default erase out of floor P.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcA(h, msg, w, l);
}

// A popup like the core's candidate window whose paint does nothing.
HWND MakeNullPaintPopup()
{
    // main makes two of these popups and a class name can be registered once per process, so the
    // success is remembered. A failed registration is tried again at the next call.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &NullPaintProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TrvBenchNullPaint";
        registered = RegisterClassA(&wc) != 0;
    }
    // Created without WS_VISIBLE, so it stays hidden until a measurement shows it;
    // WS_EX_NOACTIVATE keeps a click on it from making it the active window.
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
        // The count is in bytes: one Chinese character takes 2 in GBK. The height in cn.cy is what
        // the search below compares with.
        GetTextExtentPoint32A(dc, "啊", 2, &cn);
        // Tries Latin heights upwards from fontSize and stops at the first whose line is taller
        // than the Chinese font's. With cn.cy at 16, a trial measuring 16 goes on and one
        // measuring 17 ends the search. If none is taller, h ends at fontSize + 64.
        int h = fontSize;
        for (; h < fontSize + 64; ++h) {
            HFONT trial = make(h, 400, "Times New Roman");
            SelectObject(dc, trial);
            SIZE a{};
            GetTextExtentPoint32A(dc, "A", 2, &a);
            // GDI does not delete a font while it is selected into a DC, so hz takes the trial's
            // place before the trial is deleted.
            SelectObject(dc, hz);
            DeleteObject(trial);
            if (a.cy > cn.cy) break;
        }
        // Puts the screen DC's own font back before the DC is released, which also leaves hz free
        // to be deleted by the destructor.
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
    // kPY colours the composition, kFirst the first candidate of row 0, kOther the labels and the
    // rest of row 0, and kNoCur the candidates of the other rows.
    static const COLORREF kPY = 8405056, kFirst = 15614, kOther = 12417280, kNoCur = 10132122;
    std::vector<FloorText> out;
    // Leaves the measured font selected in the measure DC. Each call selects its own font first,
    // so the order of the calls does not matter.
    auto extent = [&](HFONT font, const std::string& s) {
        SelectObject(measure, font);
        SIZE sz{};
        GetTextExtentPoint32A(measure, s.data(), int(s.size()), &sz);
        return sz;
    };
    // Length in bytes of the leading double-byte characters, counted two at a time. It stops at a
    // byte below 0x81 or at lead byte 0xA8; for "你hao" it ends at 2.
    size_t head = 0;
    while (head + 1 < comp.size() && (unsigned char)comp[head] >= 0x81 && (unsigned char)comp[head] != 0xA8) head += 2;
    // Keeps the caret between head and the end of the text, since caret - head below would wrap
    // around if the caret lay before head. With head 2 and 5 bytes, caret 0 becomes 2 and caret 9
    // becomes 5.
    caret = std::max(head, std::min(caret, comp.size()));
    int x = 10;
    // With head 2 and caret 4, "你hao" splits into "你", "ha" and "o". Parts that come out empty are
    // skipped and take up no width.
    const std::string parts[3] = {comp.substr(0, head), comp.substr(head, caret - head), comp.substr(caret)};
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty()) continue;
        HFONT font = i == 0 ? f.hz : f.en;
        SIZE sz = extent(font, parts[i]);
        out.push_back({parts[i], RECT{x, 3, x + sz.cx, 3 + sz.cy}, font, kPY, DT_NOPREFIX | DT_NOCLIP});
        // Leaves a gap of 8 pixels at the caret, after the part before it; when that part is empty
        // there is no gap.
        x += sz.cx + (i == 1 ? 8 : 0);
    }
    int y = 30;
    for (size_t r = 0; r < rows.size(); ++r) {
        // A row without candidates draws no label and takes no height, so the rows below move up.
        if (rows[r].empty()) continue;
        // The remainder lets labels repeat if there are more rows than labels; labels must not be
        // empty once a row has candidates.
        SIZE lab = extent(f.tip, labels[r % labels.size()]);
        out.push_back({labels[r % labels.size()], RECT{10, y, 10 + lab.cx, y + lab.cy}, f.tip, kOther, DT_CENTER});
        // With a label 36 wide the first candidate starts at 10 + 36 + 6 = 52, and after a
        // candidate 40 wide the next one starts at 52 + 40 + 11 = 103. rowH follows the tallest
        // candidate and leaves the label's height out.
        int cx = 10 + lab.cx + 6, rowH = 0;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            SIZE sz = extent(f.hz, rows[r][c]);
            // Row 0 is taken as the current list, and its first candidate as the selected one.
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
    // Ticks with one entry per key. A painted key adds to each of these but hidden and bareHide,
    // which get theirs from the keys that hide the window.
    std::vector<int64_t> painted, paint, floorF, floorP, hidden, bareHide, callbacks, setProperty;
    // Ratios are formed for each key against the floors measured right after it, and the median is
    // taken of the ratios. That differs from dividing one median by another, where the two may
    // come from different keys.
    std::vector<double> paintedF, paintedFP, paintF, paintFP, hiddenBare, ownFP;
    // Messages sent to the window by a hiding key, and to the popup by its bare hide; these are
    // counts, not ticks.
    std::vector<int64_t> hideMessages, bareMessages;
    // Width and height are raised separately, so the pair need not be a size the window ever had.
    SIZE largest{0, 0};
    // Painted keys only: each piece's time and calls summed, the keys that
    // resized the window, and key -> painted less the resize/region work.
    int64_t pieceTicks[kPieces] = {};
    long long pieceCalls[kPieces] = {};
    // resizingKeys goes up by one for a key however often it resized the window, while
    // sizeMessages adds up each WM_SIZE.
    long long resizingKeys = 0, sizeMessages = 0;
    std::vector<double> lessResizeFP, resizeShare;
    // Painted keys only: OnPaintUI's pieces (ticks), and
    // OnPaintUI less its window-server round trips over F.
    int64_t paintPieceTicks[kPaintPieces] = {};
    long long paintPieceCalls[kPaintPieces] = {};
    std::vector<double> paintLessTripsF;
};

struct Ratio {
    double median, p99;
};
// Picks the same ranks as Summarise but converts nothing, since ratios have no unit. Of 10 values
// the median is v[5] and p99 is v[9], the largest; an empty run gives zeros instead of reading
// v[0].
Ratio RatioStats(std::vector<double> v)
{
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

// One layout to measure: rows is the number of libraries shown, page the candidates per row, and
// round the keys typed once per round.
struct Case {
    const char* name;
    int rows, page;
    // Used for the floor's fonts. The install written in main has its own FontSize=16, so the two
    // have to be changed together or F is drawn at another size than the window.
    int fontSize;
    std::function<void(RefKeyboard&)> round;
};

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 20;
    bool fixture = false, longSession = false, buildAnswers = false;
    long long longEvents = 1000000, longEvery = 100000;
    // Counts the plain numbers after --long: the first sets the number of events, a later one the
    // interval. "--long 500000 50000" runs 500,000 events and prints every 50,000. Numbers placed
    // before --long still go to rounds.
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
            // The lower bound of 1 also covers text that is not a number, which atoi turns into 0.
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

    // Has to succeed before the library gets a window: a wrapper whose original was not found
    // would call through a null pointer.
    if (!TimePieces(plugin.Module())) {
        std::printf("Trivasel.dll does not import a timed call\n");
        return 1;
    }
    // Printed so that the timers' own share of OnPaintUI can be judged: at 0.05 us a call, a paint
    // with 300 timed calls would carry 15 us of timing.
    std::printf("timers inside the paint: %.3f us a timed call (counted in OnPaintUI)\n", PaintTimerCost());
    HWND focus = CreatePlainWindow(20, 20, 400, 300);
    g_onPaint = ui.OnPaintUI;
    // A copy whose paint entry leads to TimedOnPaint. ui itself keeps the real export, and
    // g_onPaint was taken from it, so the timer does not end up calling itself.
    UiExports routed = ui;
    routed.OnPaintUI = &TimedOnPaint;
    // The real address must be saved before the entry is replaced, or TimedProcessKey would call
    // itself without end.
    g_processKey = plugin.ProcessKey;
    plugin.ProcessKey = &TimedProcessKey;
    // Two popups are needed because P is taken on a window that stays shown from key to key, while
    // the other one is hidden by each bare hide.
    HWND nullPopup = MakeNullPaintPopup();
    HWND hidePopup = MakeNullPaintPopup();
    // Limited to this thread, which is the one that creates the windows whose messages are
    // counted.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountMessages, nullptr, GetCurrentThreadId());

    // The 9 x 9 case must stay first: the closing line takes its figures from cases[0], and --long
    // runs that case and then leaves the loop.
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
    // Named for the last line printed, not for the last case; cases[0] fills them.
    double lastMedian = 0, lastP99 = 0;
    for (const Case& cs : cases) {
        // For 3 rows this writes WordLibCount=3 and LibName0 to LibName2 with the names 词库1 to
        // 词库3. labels below is built from the same pattern for the floor, so a change to one needs
        // the same change to the other.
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
        // Built from routed, so that the paints go through TimedOnPaint. It is held by pointer so
        // that it can be destroyed at a chosen point, before the next case loads the UI again.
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
        // Measuring has a DC of its own, because FloorTexts keeps changing the font there while
        // floorDC holds the floor's bitmap and colours.
        HDC measure = CreateCompatibleDC(screen);
        HDC floorDC = CreateCompatibleDC(screen);
        // Made when the first painted key is recorded and again when the window's size changes.
        // floorOld is the bitmap the DC had before, and it must go back in before a floor bitmap
        // is deleted.
        HBITMAP floorBmp = nullptr;
        SIZE floorSize{0, 0};
        HGDIOBJ floorOld = nullptr;
        CaseRun run;
        bool recording = false;
        long long events = 0;
        uint64_t ticksBefore = core.CallbackTicks();   // the core's own account of its callbacks

        RefKeyboard kb(plugin);
        // Completes each key: it gives the core's composition to the display, lets SetPropertyUI
        // update the window, stops the clock and then measures the floors for the size the window
        // now has. It captures the case's locals by reference, so kb must not send keys after they
        // are gone.
        kb.onEvent = [&](const RefKeyEvent& ev) {
            ++events;
            if (!ev.taken) {
                // A key that was not taken updates no window. Its callback time is dropped here,
                // or it would be charged to the next key that is taken.
                ticksBefore = core.CallbackTicks();
                return;
            }
            g_paint = 0;
            // With no input the composition text is cleared and the caret set to 0, whatever the
            // core's display still holds.
            const bool empty = core.Input().empty();
            disp.SetComp(empty ? std::string() : core.display, empty ? 0 : core.displayCaret);
            disp.SetCandReady(1);
            // Read before the update, because a key counts as hiding the window when it was
            // visible here and is not visible afterwards.
            const bool wasVisible = IsWindowVisible(hwnd) != FALSE;
            // Taken before SetPropertyUI, so it covers the callbacks made while the key itself was
            // handled.
            const uint64_t inCore = core.CallbackTicks() - ticksBefore;
            g_watched = hwnd;
            g_messages = 0;
            g_sizeMessages = 0;
            // The accounts are cleared right before the timed call, so that calls the library made
            // while handling the key do not show up in the split of SetPropertyUI.
            std::fill(std::begin(g_pieceTicks), std::end(g_pieceTicks), 0);
            std::fill(std::begin(g_pieceCalls), std::end(g_pieceCalls), 0);
            std::fill(std::begin(g_paintTicks), std::end(g_paintTicks), 0);
            std::fill(std::begin(g_paintCalls), std::end(g_paintCalls), 0);
            g_childTicks = 0;
            const int64_t s0 = Now();
            ui.SetPropertyUI(disp.get());
            // The paint happens inside the call, so the window is already painted when this time
            // is read.
            const int64_t s1 = Now();
            const int64_t t = s1 - g_start;
            // Stops the count before the floors below touch the window, and the number is saved
            // because g_messages is used again for the bare hide.
            g_watched = nullptr;
            const int messages = g_messages;
            core.ClearLog();
            ticksBefore = core.CallbackTicks();
            // What stands above also has to run during the warm-up and the long session, as it
            // drives the window; what follows is measurement and is skipped there.
            if (!recording) return;
            RECT rc{};
            GetClientRect(hwnd, &rc);
            const int W = rc.right, H = rc.bottom;
            if (IsWindowVisible(hwnd)) {
                run.largest.cx = std::max<LONG>(run.largest.cx, W);
                run.largest.cy = std::max<LONG>(run.largest.cy, H);
                // F: the same texts into a memory DC of the window's size, one copy to the window.
                if (W != floorSize.cx || H != floorSize.cy) {
                    // A bitmap cannot be deleted while it is selected into a DC, so the DC's first
                    // bitmap goes back in before the old one is deleted.
                    if (floorOld) SelectObject(floorDC, floorOld);
                    if (floorBmp) DeleteObject(floorBmp);
                    // Made compatible with the screen and not with floorDC: a new memory DC holds
                    // a one-pixel monochrome bitmap, and one made to match it would be monochrome
                    // too.
                    floorBmp = CreateCompatibleBitmap(screen, W, H);
                    floorOld = SelectObject(floorDC, floorBmp);
                    floorSize = SIZE{W, H};
                }
                // Layout and measuring finish before the clock starts, as does GetDC below, so
                // that F holds the drawing and the copy alone.
                const std::vector<FloorText> texts = FloorTexts(
                    measure, fonts, disp.Comp(), empty ? 0 : core.displayCaret, labels, bench::ShownRows(core, cs.rows));
                HDC wdc = GetDC(hwnd);
                SetBkMode(floorDC, TRANSPARENT);
                const int64_t f0 = Now();
                for (const FloorText& ft : texts) {
                    SelectObject(floorDC, ft.font);
                    SetTextColor(floorDC, ft.color);
                    // DrawTextA takes a rectangle it may change, and ft is const, so it gets a
                    // copy.
                    RECT r = ft.rc;
                    DrawTextA(floorDC, ft.text.data(), int(ft.text.size()), &r, ft.flags);
                }
                // This covers the library's own picture in the window, so it has to come after the
                // timed paint.
                BitBlt(wdc, 0, 0, W, H, floorDC, 0, 0, SRCCOPY);
                // GDI collects drawing calls in a batch; flushing it before the clock is read
                // makes F include work that is still waiting.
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
                // With t 900, inCore 300, F 200 and P 100 this is 600 / 300 = 2.0.
                run.ownFP.push_back(double(t - int64_t(inCore)) / double(F + P));
                for (int i = 0; i < kPieces; ++i) {
                    run.pieceTicks[i] += g_pieceTicks[i];
                    run.pieceCalls[i] += g_pieceCalls[i];
                }
                for (int i = 0; i < kPaintPieces; ++i) {
                    run.paintPieceTicks[i] += g_paintTicks[i];
                    run.paintPieceCalls[i] += g_paintCalls[i];
                }
                // These pieces are taken off the paint, since the floor makes no such calls within
                // its timed part. With g_paint 250, trips 50 and F 200 the ratio below is 1.0.
                const int64_t trips = g_paintTicks[kPaintDC] + g_paintTicks[kPaintCursor] +
                                      g_paintTicks[kPaintQueries] + g_paintTicks[kPaintProp];
                run.paintLessTripsF.push_back(double(g_paint - trips) / double(F));
                run.resizingKeys += g_pieceCalls[kMoveResize] > 0;
                run.sizeMessages += g_sizeMessages;
                // The two can be added because the pieces exclude each other: a region set from
                // inside MoveWindow is already missing from the move's time.
                const int64_t resize = g_pieceTicks[kMoveResize] + g_pieceTicks[kRegion];
                // With t 900, resize 150 and F + P 300 this gives 2.5, and the share on the next
                // line is 150 / 900, about 0.17.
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
                // The rectangle of a hidden window can still be read, which gives the size it had
                // when it was shown.
                GetWindowRect(hwnd, &wr);
                // The popup must be visible first, as hiding a hidden window would measure next to
                // nothing. Its paint is also finished before the clock starts.
                SetWindowPos(hidePopup, nullptr, 600, 400, wr.right - wr.left, wr.bottom - wr.top,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                UpdateWindow(hidePopup);
                // Counts the messages of the bare hide in the same way, so that the two numbers
                // printed per hiding key can be compared.
                g_watched = hidePopup;
                g_messages = 0;
                const int64_t h0 = Now();
                ShowWindow(hidePopup, SW_HIDE);
                const int64_t bare = Now() - h0;
                g_watched = nullptr;
                run.hidden.push_back(t);
                run.bareHide.push_back(bare);
                run.hiddenBare.push_back(double(t) / double(bare));
                // The saved number from SetPropertyUI, since g_messages now holds the count of the
                // bare hide.
                run.hideMessages.push_back(messages);
                run.bareMessages.push_back(g_messages);
            }
        };
        // recording is still false, so these rounds leave no figures behind. The long session gets
        // three of them, so that its first line is printed after early allocations have been made.
        for (int i = 0; i < (longSession ? 3 : 1); ++i) {   // warm-up
            cs.round(kb);
            core.ClearResults();
            kb.events.clear();
        }
        if (longSession) {
            // Nothing is recorded per key: the figures are the process's own.
            events = 0;
            // Starts at 0, so the first pass prints the state before any counted key.
            long long next = 0;
            std::printf("long session, %s: %lld key events\n", cs.name, longEvents);
            std::printf("  %12s %16s %16s %12s\n", "events", "working set", "heap busy bytes", "GDI objects");
            for (;;) {
                // Checked between whole rounds, so a line can come a little after its mark: with
                // rounds of 60 events the one for 100,000 would be printed at 100,020. The number
                // shown is the real count.
                if (events >= next) {
                    const bench::ProcessFigures pf = bench::MeasureProcess();
                    std::printf("  %12lld %16llu %16llu %12u\n", events, (unsigned long long)pf.workingSet,
                                (unsigned long long)pf.heapBusy, pf.gdiObjects);
                    std::fflush(stdout);
                    next += longEvery;
                }
                // Tested after printing, so a run whose length is a multiple of the interval still
                // gets its final line. With 250,000 events and an interval of 100,000 the last
                // line is the one near 200,000.
                if (events >= longEvents) break;
                cs.round(kb);
                core.ClearResults();   // the core's result lists would otherwise grow for ever
                kb.events.clear();     // and so would the keyboard's record of its events
            }
            // The window goes before the focus window and the install directory are removed after
            // the loop, which is left here without running the other cases.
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
        // For message counts, which must not pass through the tick conversion in Summarise; an
        // empty run gives 0.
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
            // At least 1, so that a case without a painted key prints zeros instead of dividing by
            // zero. The max with 1.0 in the percentages below does the same for the time sums.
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
                // Time and calls are averaged over all painted keys, including those that never
                // reached the piece, so a call made by one key in four shows as 0.25.
                std::printf("  %-40s %9.1f %7.2f %8.1f%%\n", kPieceNames[i], us / keys, double(run.pieceCalls[i]) / keys,
                            100.0 * us / std::max(1.0, sumPainted));
            }
            // What is left of SetPropertyUI once the pieces are taken off. OnPaintUI is one of
            // them, so its time is not in this rest: a sum of 5000 us with 4200 us in pieces over
            // 10 keys leaves 80 us a key.
            std::printf("  %-40s %9.1f %7s %8.1f%%\n", "the library's own code (the rest)",
                        (sumSet - sumPieces) / keys, "", 100.0 * (sumSet - sumPieces) / std::max(1.0, sumPainted));
            const Ratio share = RatioStats(run.resizeShare), less = RatioStats(run.lessResizeFP);
            std::printf("  %-36s %9.1f%% %9.1f%%\n", "resize/region work / key -> painted", 100 * share.median,
                        100 * share.p99);
            std::printf("  %-36s %10.2f %10.2f\n", "(key -> painted - resize) / (F + P)", less.median, less.p99);

            // The same split one level down, now as shares of OnPaintUI. Its rest also contains
            // the cost of the timers themselves, which is why that cost is printed at the start.
            double sumPaint = 0, sumPaintPieces = 0;
            for (int64_t x : run.paint) sumPaint += bench::Micro(x);
            std::printf("  OnPaintUI by piece, per painted key (mean)\n");
            std::printf("  %-40s %9s %7s %9s\n", "", "us", "calls", "of paint");
            for (int i = 0; i < kPaintPieces; ++i) {
                const double us = bench::Micro(run.paintPieceTicks[i]);
                sumPaintPieces += us;
                std::printf("  %-40s %9.1f %7.2f %8.1f%%\n", kPaintPieceNames[i], us / keys,
                            double(run.paintPieceCalls[i]) / keys, 100.0 * us / std::max(1.0, sumPaint));
            }
            std::printf("  %-40s %9.1f %7s %8.1f%%\n", "the library's own code (the rest)",
                        (sumPaint - sumPaintPieces) / keys, "", 100.0 * (sumPaint - sumPaintPieces) / std::max(1.0, sumPaint));
            const Ratio trips = RatioStats(run.paintLessTripsF);
            std::printf("  %-48s %10.2f %10.2f\n", "OnPaintUI less its window-server round trips / F", trips.median,
                        trips.p99);
        }
        // Comparing addresses works because cs is a reference into the array; a copy would never
        // match.
        if (&cs == &cases[0]) {
            lastMedian = sFP.median;
            lastP99 = sFP.p99;
        }

        // Same order as at a change of size: the first bitmap goes back in, then the floor's is
        // deleted.
        if (floorOld) SelectObject(floorDC, floorOld);
        if (floorBmp) DeleteObject(floorBmp);
        // Deleting the DCs here frees the fonts still selected in them, so that the destructor of
        // fonts can delete those at the end of the loop body.
        DeleteDC(floorDC);
        DeleteDC(measure);
        ReleaseDC(nullptr, screen);
        // Destroyed while the library is still loaded and before the next case writes a new
        // zemq.bin and calls LoadUI.
        window.reset();
    }
    UnhookWindowsHookEx(hook);
    DestroyWindow(nullPopup);
    DestroyWindow(hidePopup);
    DestroyWindow(focus);
    // Done last, once the windows that used the install are gone.
    skinfix::RemoveTree(dir);
    // The long session records no ratios, so both figures would still be 0 and the line is left
    // out.
    if (!longSession)
        std::printf("\npaint: %.2f x floor (median), %.2f x floor (p99)\n", lastMedian, lastP99);
    return 0;
}
