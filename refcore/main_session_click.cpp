// Main-job step "click": a left click on a candidate of the shown candidate
// window. The core window answers the WM_CAND_SELECT that the click brings
// with zemqkb_SelectCandClause (the candidate's position on the page and the
// library its row shows), so the engine takes the candidate as if it had been
// chosen by key.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <utility>
#include "refcore/CoreWindow.h"
#include "refcore/OwnWindows.h"
#include "refcore/RefSession.h"

namespace {

// Below the composition strip, the search button and the search box.
constexpr int kRowsTop = 28;

struct ClickTap {
    WNDPROC super = nullptr;
    bool answer = false;
    Session* session = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> selects;
};
ClickTap g_tap;

LRESULT CALLBACK TapProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CAND_SELECT) {
        g_tap.selects.emplace_back(wp, lp);
        if (g_tap.answer && g_tap.session) {
            RefCore& core = g_tap.session->Core();
            const CoreU32Seq* order = core.ListOrder();
            const uint32_t list = (order && wp < order->size()) ? (*order)[wp] : LIST_CURRENT;
            g_tap.session->Print("    WM_CAND_SELECT(row %u, column %u): the core calls zemqkb_SelectCandClause(%u, %u)\n",
                                 unsigned(wp), unsigned(lp), unsigned(lp) + 1, list);
            g_tap.session->Plugin().SelectCandClause(static_cast<uint32_t>(lp) + 1, list);
        }
    }
    return CallWindowProcA(g_tap.super, h, m, wp, lp);
}

HWND FindCandidateWindow()
{
    return FirstOwnWindowOfClass(CoreWindow::kClassName, true);
}

// Where each candidate lies: a press and a release at every client point
// below the top strip, with the core not answering, tell by the
// WM_CAND_SELECT they bring.
std::map<std::pair<WPARAM, LPARAM>, RECT> FindCells(const UiExports& ui, HWND h)
{
    std::map<std::pair<WPARAM, LPARAM>, RECT> cells;
    RECT client{};
    GetClientRect(h, &client);
    for (LONG y = kRowsTop; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x) {
            g_tap.selects.clear();
            ui.OnLButtonDownUI(0, POINT{x, y}, h);
            ui.OnLButtonUpUI(0, POINT{x, y}, h);
            for (const auto& sel : g_tap.selects) {
                RECT& rc = cells[sel];
                if (rc.right <= rc.left) {
                    rc = RECT{x, y, x + 1, y + 1};
                } else {
                    rc.left = std::min(rc.left, x);
                    rc.top = std::min(rc.top, y);
                    rc.right = std::max(rc.right, x + 1);
                    rc.bottom = std::max(rc.bottom, y + 1);
                }
            }
        }
    g_tap.selects.clear();
    return cells;
}

// "click:<n>": candidate n (1-based) of the row shown first; "click:<r>.<n>":
// candidate n of engine row r.
bool StepClick(Session& s, const std::string& arg)
{
    HWND h = FindCandidateWindow();
    if (!h) {
        s.notes.push_back("no candidate window is shown (window:on and some typing first)");
        return false;
    }
    UiExports ui;
    if (!ui.Load(s.Plugin().Module())) return false;
    long row = -1, n = 0;
    const size_t dot = arg.find('.');
    if (dot == std::string::npos) {
        n = std::strtol(arg.c_str(), nullptr, 10);
    } else {
        row = std::strtol(arg.substr(0, dot).c_str(), nullptr, 10);
        n = std::strtol(arg.substr(dot + 1).c_str(), nullptr, 10);
    }
    if (n < 1) return false;

    g_tap.session = &s;
    g_tap.answer = false;
    g_tap.super = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TapProc)));
    auto cells = FindCells(ui, h);
    const RECT* target = nullptr;
    WPARAM targetRow = 0;
    LONG firstTop = LONG_MAX;
    for (const auto& c : cells) {
        const bool rowMatches = row >= 0 ? c.first.first == WPARAM(row) : c.second.top < firstTop;
        if (c.first.second == LPARAM(n - 1) && rowMatches) {
            target = &c.second;
            targetRow = c.first.first;
            if (row < 0) firstTop = c.second.top;
        }
    }
    bool ok = target != nullptr;
    if (ok) {
        const LONG x = (target->left + target->right) / 2, y = (target->top + target->bottom) / 2;
        s.Print("    left click at client (%ld, %ld) on candidate %ld of row %u\n", x, y, n, unsigned(targetRow));
        g_tap.answer = true;
        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    } else {
        s.notes.push_back("the window shows no candidate " + arg);
    }
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tap.super));
    g_tap = ClickTap{};
    return ok;
}

SessionStepRegistrar kClickStep("click", &StepClick,
                                "click:<n>        left click on candidate n of the first row shown (click:<r>.<n>: of row r)");

}  // namespace
