/*
 * Builds the application's top-level window and keeps its bars and client in place. LoadFrame
 * creates the window and makes it the main frame; from then on WindowProc hands its messages to
 * the handlers. WM_SIZE and ShowControlBar both lead to RecalcLayout, which gives the client
 * whatever height the visible bars leave. Prompts for menu items and hot toolbar buttons end in
 * SetMessageText, which writes pane 0 of the status bar, while OnIdle keeps the lock-key panes
 * current.
 */
#include "ui/afxframe.h"
#include "ui/afxres.h"
#include "ui/afxrun.h"
#include "ui/afxholders.h"
#include "afxgdi.h"
#include "afxmodule.h"
#include "GbkText.h"
#include <algorithm>

namespace {
// Set at the end of a successful LoadFrame. A frame clears it only while it still points to that
// frame, so destroying an older frame leaves a newer one registered.
CFrameWnd* g_pMainFrame = nullptr;

// For a child window the menu argument of the creation call carries the control id.
HMENU ChildId(UINT nID) { return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)); }

// The text serves both as the pane's label and as the measure of its width in LayoutPanes.
struct Indicator {
    UINT id;
    int vk;
    const char* text;
};
constexpr Indicator kIndicators[] = {
    {ID_INDICATOR_CAPS, VK_CAPITAL, "CAP"},
    {ID_INDICATOR_NUM, VK_NUMLOCK, "NUM"},
    {ID_INDICATOR_SCRL, VK_SCROLL, "SCRL"},
};
const Indicator* FindIndicator(UINT id)
{
    for (const Indicator& i : kIndicators)
        if (i.id == id) return &i;
    return nullptr;
}
}  // namespace

CFrameWnd* AfxGetMainFrame() { return g_pMainFrame; }

// ---- toolbar ----

BOOL CToolBar::CreateEx(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // Tooltips are always asked for; the bar style decides whether they get a text.
    DWORD style = dwStyle | dwCtrlStyle | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    // Created with no size: CCS_NORESIZE and CCS_NOPARENTALIGN keep the toolbar from placing
    // itself, so that a rebar band can do it.
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, "", style, 0, 0, 0, 0, pParent->GetSafeHwnd(), ChildId(nID)))
        return FALSE;
    // The control needs the structure size before any button is added, hence before LoadToolBar.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE inst = AfxGetInstanceHandle();
    HRSRC res = ::FindResourceA(inst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(RT_TOOLBAR_RES));
    HGLOBAL mem = res ? ::LoadResource(inst, res) : nullptr;
    const WORD* w = mem ? static_cast<const WORD*>(::LockResource(mem)) : nullptr;
    DWORD size = res ? ::SizeofResource(inst, res) : 0;
    // The four header words take 8 bytes, so the size is checked before w[0] to w[3] are read.
    if (!w || size < 8 || w[0] != 1) return FALSE;
    const WORD cx = w[1], cy = w[2], count = w[3];
    // One word per entry follows the header: 5 entries need 8 + 2 * 5 = 18 bytes.
    if (size < 8u + 2u * count) return FALSE;
    std::vector<TBBUTTON> buttons(count);
    int image = 0;
    for (WORD i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[i];
        b = TBBUTTON{};
        b.idCommand = w[4 + i];
        if (b.idCommand == 0) {
            b.fsStyle = BTNS_SEP;
        } else {
            // Separators use up no image: the ids 10, 0, 11 give button 10 image 0 and button 11
            // image 1.
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
        }
    }
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy));
    // A resource with no entries counts as success and adds nothing.
    if (count && !SendMessage(TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons.data()))) return FALSE;
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

// ---- rebar ----

BOOL CReBar::Create(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    return CWnd::CreateEx(0, REBARCLASSNAMEA, "", dwStyle | dwCtrlStyle | CCS_NODIVIDER | CCS_NOPARENTALIGN, 0, 0,
                          0, 0, pParent->GetSafeHwnd(), ChildId(nID));
}

BOOL CReBar::AddBar(CWnd* pBar, UINT fBandStyle)
{
    SIZE sz{};
    // Asks for the total size of the toolbar's buttons, so they must be loaded before the bar is
    // added; without them the band gets no minimum size.
    pBar->SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&sz));
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE;
    band.fStyle = fBandStyle;
    band.hwndChild = pBar->GetSafeHwnd();
    band.cxMinChild = sz.cx;
    band.cyMinChild = sz.cy;
    band.cx = sz.cx;
    // Index -1 appends the band after the existing ones.
    return SendMessage(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) != 0;
}

// ---- status bar ----

BOOL CStatusBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
    return CWnd::CreateEx(0, STATUSCLASSNAMEA, "", dwStyle | SBARS_SIZEGRIP, 0, 0, 0, 0, pParent->GetSafeHwnd(),
                          ChildId(nID));
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int n)
{
    // A status bar takes at most 256 parts, and ids must hold n entries.
    if (n <= 0 || n > 255) return FALSE;
    m_ids.assign(ids, ids + n);
    // Runs parallel to m_ids: one remembered text per pane, empty at first.
    m_shown.assign(n, std::string());
    LayoutPanes();
    return TRUE;
}

// Pane widths are fixed from the right: each indicator gets the width of its label plus 12 pixels,
// and pane 0 takes what is left. Must run again whenever the bar's width changes, since
// SB_SETPARTS works with absolute right edges.
void CStatusBar::LayoutPanes()
{
    if (!m_hWnd || m_ids.empty()) return;
    RECT rc{};
    GetClientRect(&rc);
    std::vector<int> widths(m_ids.size());
    {
        ScopedGetDC dc(m_hWnd);
        // Measured with the bar's own font; the DC's default font would give widths that do not
        // match the drawn text.
        ScopedSelectObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        for (size_t i = 1; i < m_ids.size(); ++i) {
            const Indicator* ind = FindIndicator(m_ids[i]);
            // An id without a table entry still gets a pane, as wide as the one for "SCRL".
            const char* t = ind ? ind->text : "SCRL";
            SIZE ext{};
            ::GetTextExtentPoint32A(dc, t, static_cast<int>(strlen(t)), &ext);
            widths[i] = ext.cx + 12;
        }
    }
    const int grip = ::GetSystemMetrics(SM_CXVSCROLL);
    std::vector<int> edges(m_ids.size());
    int right = rc.right - grip;
    // Client width 400, grip 17 and widths 40 and 50 for panes 1 and 2: right starts at 383, pane
    // 2 ends there, pane 1 ends at 333 and pane 0 at 293. The edges sent are 293, 333, -1. With a
    // single pane the loop does not run and its only edge becomes -1.
    for (size_t i = m_ids.size(); i-- > 1;) {
        edges[i] = right;
        right -= widths[i];
    }
    edges[0] = std::max(0, right);
    edges.back() = -1;  // the last pane runs to the edge
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // Writes the remembered texts again after the new partition; pane 0 is left as it is.
    for (size_t i = 1; i < m_ids.size(); ++i)
        SendMessage(SB_SETTEXTA, i, reinterpret_cast<LPARAM>(m_shown[i].c_str()));
}

void CStatusBar::SetPaneText(int nPane, const char* text)
{
    if (!m_hWnd) return;
    SendMessage(SB_SETTEXTA, nPane, reinterpret_cast<LPARAM>(text ? text : ""));
    // Remembers the text so that LayoutPanes can restore it and UpdateIndicators can tell whether
    // it changed.
    if (nPane >= 0 && static_cast<size_t>(nPane) < m_shown.size()) m_shown[nPane] = text ? text : "";
}

void CStatusBar::UpdateIndicators()
{
    for (size_t i = 1; i < m_ids.size(); ++i) {
        const Indicator* ind = FindIndicator(m_ids[i]);
        if (!ind) continue;
        // The low bit of GetKeyState is the toggle state; the high bit would say whether the key
        // is held down.
        const char* want = (::GetKeyState(ind->vk) & 1) ? ind->text : "";
        // Only a changed text is sent, so the idle pass does not redraw the panes each time.
        if (m_shown[i] != want) SetPaneText(static_cast<int>(i), want);
    }
}

// ---- frame ----

CFrameWnd::CFrameWnd() = default;

// The derived part is already gone here, so messages sent during this DestroyWindow reach only the
// handlers of CFrameWnd and its base.
CFrameWnd::~CFrameWnd()
{
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
    if (m_hWnd) DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // An override may set its own class name first; the frame class is only the fallback.
    if (!cs.lpszClass) cs.lpszClass = AFX_WNDCLASS_FRAME;
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, const char* pszDocTitle)
{
    HINSTANCE inst = AfxGetInstanceHandle();
    HICON icon = ::LoadIconA(inst, MAKEINTRESOURCEA(nIDResource));
    if (!AfxRegisterOwnClass(AFX_WNDCLASS_FRAME, CS_DBLCLKS, icon, ::LoadCursorA(nullptr, IDC_ARROW),
                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    m_strIdle = AfxLoadString(AFX_IDS_IDLEMESSAGE);
    std::string title = AfxStringField(AfxLoadString(nIDResource), 0);

    CREATESTRUCTA cs{};
    cs.style = dwDefaultStyle;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.hInstance = inst;
    if (!PreCreateWindow(cs)) return FALSE;
    // Tested after PreCreateWindow, because an override may add or clear FWS_ADDTOTITLE. "App"
    // with document "a.txt" becomes "App - a.txt"; a null or empty document title adds nothing.
    if ((cs.style & FWS_ADDTOTITLE) && pszDocTitle && *pszDocTitle) title += std::string(" - ") + pszDocTitle;

    CLoadedMenu menu;
    menu.Load(inst, nIDResource);
    m_hAccelTable = ::LoadAcceleratorsA(inst, MAKEINTRESOURCEA(nIDResource));
    // WM_CREATE runs inside this call, so OnCreate and OnCreateClient work before this frame is
    // the main frame.
    if (!CreateEx(cs.dwExStyle, cs.lpszClass, title.c_str(), cs.style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                  menu.get()))
        return FALSE;  // the menu goes with its holder
    menu.release();    // the window's now
    g_pMainFrame = this;
    // Lays out the bars and the client that were made during creation.
    RecalcLayout();
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCTA* lpcs) { return OnCreateClient(lpcs) ? 0 : -1; }
BOOL CFrameWnd::OnCreateClient(CREATESTRUCTA*) { return TRUE; }

// Destroys the window without posting a quit message. Unless PostQuitFromFrame has been called,
// the run loop then ends with bFrameGone.
void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::PostQuitFromFrame(int nExitCode)
{
    // With the flag set, the run loop keeps going after the window is gone until it takes the
    // WM_QUIT, and reports the quit as the frame's own.
    m_bQuitPosted = true;
    ::PostQuitMessage(nExitCode);
}

void CFrameWnd::PostNcDestroy()
{
    if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

// Works from the outside in: the rebar takes the top, the status bar the bottom, and the client
// the rest. Hidden or missing bars take no space.
void CFrameWnd::RecalcLayout()
{
    if (!m_hWnd) return;
    RECT rc{};
    GetClientRect(&rc);
    int top = rc.top, bottom = rc.bottom;
    if (m_pReBar && m_pReBar->IsWindow() && ::IsWindowVisible(*m_pReBar)) {
        int h = static_cast<int>(m_pReBar->SendMessage(RB_GETBARHEIGHT));
        m_pReBar->MoveWindow(rc.left, top, rc.right - rc.left, h);
        top += h;
    }
    if (m_pStatusBar && m_pStatusBar->IsWindow() && ::IsWindowVisible(*m_pStatusBar)) {
        // Any WM_SIZE makes the status bar move itself to the parent's bottom edge, so it comes
        // before its rectangle is read and its panes are laid out.
        m_pStatusBar->SendMessage(WM_SIZE);
        RECT sb{};
        m_pStatusBar->GetWindowRect(&sb);
        bottom -= sb.bottom - sb.top;
        m_pStatusBar->LayoutPanes();
    }
    // The client is looked up by id, so any child with this id is sized. In a client area 600 high
    // with a rebar of 28 and a status bar of 22 it gets top 28 and height 550; the height never
    // goes below 0.
    if (HWND client = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(client, rc.left, top, rc.right - rc.left, std::max(0, bottom - top), TRUE);
}

void CFrameWnd::ShowControlBar(CWnd* pBar, BOOL bShow)
{
    if (!pBar || !pBar->IsWindow()) return;
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::SetMessageText(const char* text)
{
    if (m_pStatusBar) {
        m_pStatusBar->SetPaneText(0, text);
        // Paints at once, so the text shows even if the caller then stays busy without handling
        // messages.
        m_pStatusBar->UpdateWindow();
    }
}

void CFrameWnd::OnIdle()
{
    if (m_pStatusBar && m_pStatusBar->IsWindow()) m_pStatusBar->UpdateIndicators();
}

BOOL CFrameWnd::OnCommand(UINT nID)
{
    switch (nID) {
    case ID_APP_EXIT:
        // Goes through WM_CLOSE so that the command and the caption's close button share OnClose.
        SendMessage(WM_CLOSE);
        return TRUE;
    case ID_VIEW_TOOLBAR:
        if (m_pReBar) ShowControlBar(m_pReBar, !::IsWindowVisible(*m_pReBar));
        return TRUE;
    case ID_VIEW_STATUS_BAR:
        if (m_pStatusBar) ShowControlBar(m_pStatusBar, !::IsWindowVisible(*m_pStatusBar));
        return TRUE;
    default:
        return FALSE;
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hMenu)
{
    // Flags of 0xFFFF with a null menu are the system's sign for a closed menu.
    if (nFlags == 0xFFFF && !hMenu) {  // the menu closed
        SetMessageText(m_strIdle.c_str());
        return;
    }
    std::string prompt;
    // For a popup entry nItemID is a position in the menu, not a command id, so looking up a
    // string with it would show an unrelated prompt.
    if (!(nFlags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU))) prompt = AfxStringField(AfxLoadString(nItemID), 0);
    SetMessageText(prompt.empty() ? m_strIdle.c_str() : prompt.c_str());
}

// Sets the check marks just before the menu shows, from the bars' real visibility; ids that this
// menu lacks are ignored.
void CFrameWnd::OnInitMenuPopup(HMENU hMenu)
{
    auto check = [&](UINT id, CWnd* bar) {
        if (bar && bar->IsWindow())
            ::CheckMenuItem(hMenu, id, MF_BYCOMMAND | (::IsWindowVisible(*bar) ? MF_CHECKED : MF_UNCHECKED));
    };
    check(ID_VIEW_TOOLBAR, m_pReBar);
    check(ID_VIEW_STATUS_BAR, m_pStatusBar);
}

BOOL CFrameWnd::OnNotify(NMHDR* hdr, LRESULT* pResult)
{
    // The tooltip and fly-by styles live in the toolbar object, so without m_pToolBar both are
    // off.
    const bool tips = m_pToolBar && (m_pToolBar->GetBarStyle() & AFX_CBRS_TOOLTIPS);
    const bool flyby = m_pToolBar && (m_pToolBar->GetBarStyle() & AFX_CBRS_FLYBY);
    switch (hdr->code) {
    case TTN_GETDISPINFOA: {
        if (!tips) return FALSE;
        auto* di = reinterpret_cast<NMTTDISPINFOA*>(hdr);
        // For a toolbar button idFrom is the command id, and field 1 of its string is the tooltip.
        std::string tip = AfxStringField(AfxLoadString(static_cast<UINT>(hdr->idFrom)), 1);
        GbkCopyToBuffer(di->szText, sizeof di->szText, tip);
        di->lpszText = di->szText;
        *pResult = 0;
        return TRUE;
    }
    case TTN_GETDISPINFOW: {
        if (!tips) return FALSE;
        auto* di = reinterpret_cast<NMTTDISPINFOW*>(hdr);
        std::string tip = AfxStringField(AfxLoadString(static_cast<UINT>(hdr->idFrom)), 1);
        // szText holds 80 characters; the limit of 79 keeps one for the terminator, which the call
        // does not write for a counted input. A failed or empty conversion returns 0 and leaves an
        // empty tip.
        int n = ::MultiByteToWideChar(CP_ACP, 0, tip.c_str(), static_cast<int>(tip.size()), di->szText, 79);
        di->szText[std::max(0, n)] = L'\0';
        di->lpszText = di->szText;
        *pResult = 0;
        return TRUE;
    }
    case TBN_HOTITEMCHANGE: {
        if (!flyby) return FALSE;
        auto* hot = reinterpret_cast<NMTBHOTITEM*>(hdr);
        std::string prompt;
        // When the pointer leaves the toolbar there is no new item, so the idle message comes
        // back.
        if (!(hot->dwFlags & HICF_LEAVING)) prompt = AfxStringField(AfxLoadString(hot->idNew), 0);
        SetMessageText(prompt.empty() ? m_strIdle.c_str() : prompt.c_str());
        *pResult = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_SIZE:
        Default();
        RecalcLayout();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam))) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT r = 0;
        if (OnNotify(reinterpret_cast<NMHDR*>(lParam), &r)) return r;
        break;
    }
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_EXITMENULOOP:
        SetMessageText(m_strIdle.c_str());
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
