/*
 * Runs a plugin host with core windows and finds out by trial clicks where their cells and row
 * headers lie. Type and Show fill one shared record and hand it to SetPropertyUI. A tap on each
 * window answers WM_CAND_SELECT through SelectCandClause while answerSelect is on. The probes
 * switch that off, press and release across the client area, and build rectangles from the
 * messages each point did or did not bring.
 */
#include "MouseSession.h"
#include <cstring>
#include "fixtures/skins/SkinFixtures.h"


POINT Center(const RECT& rc)
{
    // For a one-pixel rectangle {4, 6, 5, 7} the division rounds down to (4, 6), the pixel itself.
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

std::string DefaultSkinIni(int editShow, const char* skinName)
{
    std::string s = "[GloBal]\r\nSkinName=";
    s += skinName ? skinName : skinfix::kDefaultSkin;
    s += "\r\nbHorizon=横排显示\r\nbTag=√\r\nFontSize=16\r\n";
    // A negative editShow leaves the key out of the file altogether, which differs from writing 0.
    if (editShow >= 0) s += "bEditShow=" + std::to_string(editShow) + "\r\n";
    return s;
}

namespace {
RefHostOptions HostFor(const std::string& tag, const SessionOptions& o)
{
    RefHostOptions h;
    h.tag = tag;
    h.core = RefCoreSetup().WithLibraries(3).WithPage(o.pageSize).WithRows(3).KeepCode().WithOrder(o.listOrder);
    h.iniInFolder = false;
    h.keyFiles = RefHostOptions::kNoKeyFiles;
    h.dllPath = o.dllPath;
    h.fillOnQuery = false;
    const std::string skinIni = o.skinIni.empty() ? DefaultSkinIni() : o.skinIni;
    // skinIni is captured by value because the callback is returned inside h and outlives this
    // function's locals.
    h.prepareFolder = [skinIni](const std::string& folder) { skinfix::WriteStandardInstall(folder, skinIni); };
    return h;
}
}  // namespace

MouseSession::MouseSession(const std::string& tag, const SessionOptions& o)
    : host_(HostFor(tag, o)), plugin(host_.plugin), ui(host_.ui), core(host_.core), installDir(host_.Folder())
{
    if (o.loadUi && ui.LoadUI) ui.LoadUI(installDir.c_str(), 0, nullptr);

    std::vector<uint32_t> order = o.listOrder;
    // An empty order becomes 0, 1, 2, one row for each of the three libraries HostFor sets up.
    if (order.empty()) order = {0, 1, 2};
    MakeCoreU32s(rowOrder_, order, orderStore_);
    // The record points at this session's own pos and rowOrder_, so both must stay in place as
    // long as the record is used.
    record.pWndPos = &pos;
    record.pRowOrder = &rowOrder_;
    MakeCoreString(record.strComp, std::string(), compStore_);
}

MouseSession::~MouseSession()
{
    while (!windows_.empty()) {
        HWND h = windows_.back().window->hwnd();
        // The tap goes before its window, so the messages of the destruction no longer reach the
        // handler, which uses this session.
        windows_.back().tap.reset();
        if (h) windows_.back().window->Destroy();
        windows_.pop_back();
    }
}

HWND MouseSession::NewWindow(int x, int y)
{
    Entry e;
    e.window = std::make_unique<CoreWindow>(ui);
    HWND h = e.window->Create(x, y, 50, 30);
    if (!h) return nullptr;
    // Window handles have only 32 significant bits, so the cast to LONG loses nothing.
    SetWindowLongA(h, 0, static_cast<LONG>(reinterpret_cast<LONG_PTR>(h)));
    e.tap = std::make_unique<MessageTap>(h, [this](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_CAND_SELECT || !answerSelect || !plugin.SelectCandClause) return;
        // Engine row wParam shows the library the display order names for it.
        const CoreU32Seq* order = core.ListOrder();
        // With the order {2, 0, 1}, wParam 1 and lParam 3 become SelectCandClause(4, 0): clauses
        // count from 1 there. A row past the order, or no order at all, means LIST_CURRENT.
        uint32_t listId = (order && wParam < order->size()) ? (*order)[wParam] : LIST_CURRENT;
        plugin.SelectCandClause(static_cast<uint32_t>(lParam) + 1, listId);
    });
    // Moving the entry leaves the tap at its heap address, which the window's chain holds as a raw
    // pointer.
    windows_.push_back(std::move(e));
    return h;
}

CoreWindow* MouseSession::Window(HWND hWnd)
{
    for (auto& e : windows_)
        if (e.window->hwnd() == hWnd) return e.window.get();
    return nullptr;
}

void MouseSession::DestroyWindow(HWND hWnd)
{
    for (auto it = windows_.begin(); it != windows_.end(); ++it) {
        if (it->window->hwnd() != hWnd) continue;
        it->tap.reset();
        it->window->Destroy();
        // The erase invalidates the iterator, so the loop must end here. An unknown handle changes
        // nothing.
        windows_.erase(it);
        return;
    }
}

void MouseSession::Type(HWND hWnd, const std::string& input)
{
    core.SetInput(input);
    if (plugin.ResetKBInfo) plugin.ResetKBInfo(0);
    Show(hWnd, input, true);
}

void MouseSession::Show(HWND hWnd, const std::string& comp, bool candReady, bool hide)
{
    record.hWnd = hWnd;
    compStore_.Clear();
    MakeCoreString(record.strComp, comp, compStore_);
    // The caret stands after the last byte, not the last character: two double-byte characters
    // give 4.
    record.nCaret = static_cast<uint32_t>(comp.size());
    record.nCandReady = candReady ? 1 : 0;
    record.bHide = hide ? 1 : 0;
    if (ui.SetPropertyUI) ui.SetPropertyUI(&record);
}

std::vector<uint32_t> MouseSession::RowOrder() const
{
    std::vector<uint32_t> v;
    for (size_t i = 0; i < rowOrder_.size(); ++i) v.push_back(rowOrder_[i]);
    return v;
}

namespace {
void Grow(RECT& rc, LONG x, LONG y)
{
    // An empty rectangle, as a new map entry has, becomes the single pixel. Right and bottom are
    // exclusive: (4, 6) gives {4, 6, 5, 7}, and adding (6, 6) gives {4, 6, 7, 7}.
    if (rc.right <= rc.left) {
        rc = RECT{x, y, x + 1, y + 1};
        return;
    }
    if (x < rc.left) rc.left = x;
    if (y < rc.top) rc.top = y;
    if (x + 1 > rc.right) rc.right = x + 1;
    if (y + 1 > rc.bottom) rc.bottom = y + 1;
}
}  // namespace

// A press with downFlags and a release at every second client point from
// yFrom down (cells are far larger, and only their centres are used), with
// the core not answering WM_CAND_SELECT; onPoint sees the messages each
// point brought.
void MouseSession::ProbePoints(HWND hWnd, int yFrom, UINT downFlags,
                               const std::function<void(LONG, LONG, const std::vector<CoreWindowMessage>&)>& onPoint)
{
    RECT client{};
    GetClientRect(hWnd, &client);
    auto& log = Messages(hWnd);
    const bool answer = answerSelect;
    // An answered click would select a clause and could change the candidates in the middle of the
    // scan. The caller's setting is restored at the end.
    answerSelect = false;
    for (LONG y = yFrom; y < client.bottom; y += 2)
        for (LONG x = 0; x < client.right; x += 2) {
            // Cleared before each press, so onPoint sees the messages of this point alone.
            log.clear();
            ui.OnLButtonDownUI(downFlags, POINT{x, y}, hWnd);
            ui.OnLButtonUpUI(0, POINT{x, y}, hWnd);
            onPoint(x, y, log);
        }
    log.clear();
    answerSelect = answer;
}

std::map<std::pair<WPARAM, LPARAM>, RECT> MouseSession::ProbeCells(HWND hWnd, int yFrom)
{
    // Keyed by the wParam and lParam sent. With points two pixels apart, a rectangle may fall one
    // pixel short of the cell at an edge.
    std::map<std::pair<WPARAM, LPARAM>, RECT> cells;
    ProbePoints(hWnd, yFrom, 0, [&](LONG x, LONG y, const std::vector<CoreWindowMessage>& log) {
        for (const auto& m : log)
            if (m.message == WM_CAND_SELECT) Grow(cells[{m.wParam, m.lParam}], x, y);
    });
    return cells;
}

std::vector<RECT> MouseSession::ProbeRowHeads(HWND hWnd, int yFrom)
{
    std::vector<RECT> heads;
    ProbePoints(hWnd, yFrom, MK_LBUTTON, [&](LONG x, LONG y, const std::vector<CoreWindowMessage>& log) {
        // A header is known by silence: points that brought any message are left out.
        if (!log.empty()) return;
        // Rows stand one under the other: a point joins the header whose
        // rectangle it touches vertically, else starts the next one.
        for (auto& rc : heads)
            if (y <= rc.bottom + 1 && x >= rc.left - 2 && x <= rc.right + 1) {
                // The slack is one probing step: a header last hit at y = 10 has bottom 11, so y =
                // 12 still joins it, while y = 14 starts a new one.
                Grow(rc, x, y);
                return;
            }
        heads.push_back(RECT{x, y, x + 1, y + 1});
    });
    return heads;
}
