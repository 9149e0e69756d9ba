/*
 * Builds the settings window and carries data between its three panes, the page model and the ini
 * files. LoadAll needs the window to exist, because it takes the panes from the splitters before
 * it fills the model and builds the tree. From then on the tree sends WM_SELECT_PAGE and the skin
 * chooser WM_SELECT_SKIN, which WindowProc routes to ShowPage and OnSelectSkin. The grid holds the
 * values being edited: ShowPage fills it from the ini files and SavePage writes it back. The
 * document's modified flag decides whether closing asks about saving.
 */
#include "Kestrune/MainFrame.h"
#include "Kestrune/AttribListCtrl.h"
#include "Kestrune/KestruneApp.h"
#include "Kestrune/KestruneDoc.h"
#include "Kestrune/SkinListView.h"
#include "Kestrune/TreeView.h"
#include "Kestrune/model/GridLogic.h"
#include "Kestrune/res/resource.h"
#include "ui/afxres.h"
#include "ui/afxrun.h"
#include "IniFile.h"
#include "afxgdi.h"
#include <cstring>

namespace {
// 0xCF0000 is WS_OVERLAPPEDWINDOW and 0x8000 is FWS_ADDTOTITLE.
constexpr DWORD kFrameStyle = 0xCF8000;  // overlapped window with the document title in the caption
// Pixels of this colour in the toolbar strips become transparent.
constexpr COLORREF kToolBarMask = RGB(212, 208, 200);
constexpr char kCaption[] = "Borvane拼音";
constexpr char kIconStrip[] = "skin\\attrib_tree.bmp";

// Cuts a bitmap resource into 24 x 24 images, so a strip 240 pixels wide gives ten. If the bitmap
// does not load, the list exists but stays empty. The list copies the pixels, so the bitmap is not
// needed afterwards.
void LoadStrip(CImageList& list, UINT id)
{
    if (!list.Create(24, 24, ILC_COLOR32 | ILC_MASK, 1, 1)) return;
    ScopedBitmap bmp(static_cast<HBITMAP>(
        ::LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (bmp) list.Add(bmp, kToolBarMask);
}
}  // namespace

// The strips are loaded before there is a window, so OnCreate finds both lists ready for the
// toolbar.
CMainFrame::CMainFrame(CKestruneDoc* pDoc) : m_pDoc(pDoc)
{
    LoadStrip(m_imgToolBar, IDB_TOOLBAR);
    LoadStrip(m_imgToolBarHot, IDB_TOOLBAR_HOT);
}

// The window goes here, while the bars, splitters and pane objects it uses are still alive;
// members are destroyed only after this body.
CMainFrame::~CMainFrame()
{
    if (m_hWnd) DestroyWindow();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // Replaces whatever style the caller or the base class chose.
    cs.style = kFrameStyle;
    // Topmost from the start as well: a z-order change made inside WM_CREATE
    // (OnCreate) does not hold on every system.
    cs.dwExStyle |= WS_EX_TOPMOST;
    return TRUE;
}

// Any -1 from here makes the creation of the window fail. The toolbar comes before the rebar
// because it is added to it as a band.
int CMainFrame::OnCreate(CREATESTRUCTA* lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CCS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndReBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_TOP,
                           AFX_IDW_REBAR) ||
        !m_wndReBar.AddBar(&m_wndToolBar, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CCS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, 4))
        return -1;
    m_wndStatusBar.SetPaneText(0, AfxLoadString(AFX_IDS_IDLEMESSAGE).c_str());
    // The toolbar keeps only the handles and does not own the lists, which is why they are members
    // that live as long as the frame.
    m_wndToolBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imgToolBar.GetSafeHandle()));
    m_wndToolBar.SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imgToolBarHot.GetSafeHandle()));
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | AFX_CBRS_TOOLTIPS | AFX_CBRS_FLYBY);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Set only once all the bars exist, so a failed creation leaves these pointers untouched.
    m_pToolBar = &m_wndToolBar;
    m_pReBar = &m_wndReBar;
    m_pStatusBar = &m_wndStatusBar;
    return 0;
}

BOOL CMainFrame::OnCreateClient(CREATESTRUCTA*)
{
    // Two nested splitters: the outer one has the tree on the left, and its right cell is itself a
    // splitter with the skin chooser above the grid. The inner one takes the id of cell (0, 1), by
    // which the outer one finds it as a pane. The chooser's row starts with height 0 and gets its
    // real height in ShowPage.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    m_tree = std::make_unique<J_TreeView>(m_pDoc);
    m_skins = std::make_unique<J_SkinListView>();
    m_grid = std::make_unique<ST_Img_Attrib_ListCtrl>(m_pDoc);
    const bool ok = m_wndSplitter.CreateView(0, 0, m_tree.get(), SIZE{125, 100}) &&
                    m_wndSplitterRight.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE,
                                                    CSplitterWnd::IdFromRowCol(0, 1)) &&
                    m_wndSplitterRight.CreateView(0, 0, m_skins.get(), SIZE{100, 0}) &&
                    m_wndSplitterRight.CreateView(1, 0, m_grid.get(), SIZE{100, 100});
    // The inner splitter is a child of the outer one, so it is taken down first.
    if (!ok) {
        m_wndSplitterRight.DestroyWindow();
        m_wndSplitter.DestroyWindow();
        return FALSE;
    }
    m_wndSplitter.RecalcLayout();
    return TRUE;
}

// Null when the pane is absent or of another class; the same holds for the two getters below, and
// callers test for it.
J_TreeView* CMainFrame::GetTreeView() const { return dynamic_cast<J_TreeView*>(m_wndSplitter.GetPane(0, 0)); }
J_SkinListView* CMainFrame::GetSkinList() const
{
    return dynamic_cast<J_SkinListView*>(m_wndSplitterRight.GetPane(0, 0));
}
ST_Img_Attrib_ListCtrl* CMainFrame::GetAttribList() const
{
    return dynamic_cast<ST_Img_Attrib_ListCtrl*>(m_wndSplitterRight.GetPane(1, 0));
}

BOOL CMainFrame::LoadAll(HostCommandProc callback)
{
    m_pTreeView = GetTreeView();
    m_pAttribList = GetAttribList();
    m_pSkinList = GetSkinList();
    m_strInstallDir = theApp.m_strInstallDir;
    if (m_pAttribList) m_pAttribList->SetHostCallback(callback, m_strInstallDir);
    // A start page of -1 means that none was asked for, and the page noted by the last OnClose is
    // used, or 0 if there is none. A start page of 3 is taken as it is, without reading the file.
    if (m_pTreeView) {
        m_pTreeView->m_nCurPage = theApp.m_nStartPage != -1
                                      ? theApp.m_nStartPage
                                      : IniReadInt("STATUS", "iItemLast", 0, ListIniPath());
    }
    {
        ScopedGetDC dc(m_hWnd);
        FillFontList(dc, m_attribData);
    }
    // Gives Load a list to work with when there is no grid.
    std::vector<std::string> noGrid;
    m_attribData.Load(m_strInstallDir + "dat.txt", m_pAttribList ? m_pAttribList->HotkeyIds() : noGrid);
    if (m_pTreeView) m_pTreeView->m_pAttribData = &m_attribData;
    LoadPagesAndSkins();
    return TRUE;
}

// The rest of loading, after the page model: the hotkeys, the skins, then the
// tree, whose first selection shows a page at once (everything above is needed then).
void CMainFrame::LoadPagesAndSkins()
{
    if (m_pAttribList) m_pAttribList->ReadHotkeySection(ListIniPath());
    if (m_pSkinList) m_pSkinList->FillSkins(m_strInstallDir);
    if (m_pTreeView) m_pTreeView->InitTree(m_strInstallDir + kIconStrip, "attrib.txt");
}

// A page that is negative, past the end or empty is refused before anything changes, so the page
// shown so far stays. The tree's -1 for no selection ends here as well.
BOOL CMainFrame::ShowPage(int page)
{
    if (page < 0 || static_cast<size_t>(page) >= m_attribData.vecPages.size() || m_attribData.IsPageEmpty(page))
        return FALSE;
    if (!m_pAttribList) return FALSE;
    m_pAttribList->ResetAll();
    const std::string name = m_attribData.GetPageName(page);
    // The grid gets the address of the items inside m_attribData, not a copy.
    m_pAttribList->Cells().Assign(&m_attribData.vecItems[page], name);
    RECT rc{};
    m_wndSplitterRight.GetClientRect(&rc);
    // The chooser's height depends on the page name and the height of the right side. The layout
    // is settled before LoadPage fills the grid.
    const SplitterRowSize row = ChooserRowSize(name, rc.bottom - rc.top);
    m_wndSplitterRight.SetRowInfo(0, row.nIdeal, row.nMin);
    m_wndSplitterRight.RecalcLayout();
    m_pAttribList->LoadPage(m_strInstallDir + "skin.ini", ListIniPath(), m_strInstallDir + kIconStrip);
    return TRUE;
}

// The values come from the grid, so page must be the one it shows; the number only chooses where
// they go. The interface page goes to "GloBal" in skin.ini, any other to "main" in list.ini. The
// hotkeys are written with either.
BOOL CMainFrame::SavePage(int page)
{
    if (page == 0) page = 1;  // the root is saved as its first child
    // The sign is tested before IsPageEmpty uses the index, so -1 returns FALSE.
    if (page < 0 || m_attribData.IsPageEmpty(page) || !m_pAttribList) return FALSE;
    m_pAttribList->WriteHotkeySection("HOTKEY", ListIniPath());
    if (IsInterfacePageName(m_attribData.GetPageName(page)))
        m_pAttribList->SavePageValues("GloBal", m_strInstallDir + "skin.ini", true);
    else
        m_pAttribList->SavePageValues("main", ListIniPath(), false);
    return TRUE;
}

int CMainFrame::SelectedPage() const { return m_pTreeView ? m_pTreeView->GetSelectedPageIndex() : -1; }

void CMainFrame::OnSavePage()
{
    SavePage(SelectedPage());
    SetMessageText("保存成功");
    // With the flag cleared, neither the tree nor OnClose asks about these edits again.
    m_pDoc->SetModifiedFlag(false);
}

void CMainFrame::OnRestoreDefaults()
{
    if (AfxMessageBox("确认恢复默认设置?", MB_OKCANCEL, kCaption, m_hWnd) != IDOK) return;
    if (!m_pAttribList) return;
    // The host is told first; the hotkeys and the page are then read again from the ini files, so
    // the grid shows what the host left there.
    m_pAttribList->NotifyHost(m_hWnd, HC_RESTORE_DEFAULTS);
    m_pAttribList->ReadHotkeySection(ListIniPath());
    ShowPage(SelectedPage());
}

LRESULT CMainFrame::OnSelectSkin(WPARAM wParam, LPARAM lParam)
{
    // Selecting a skin only puts its name into row 0 of the grid. The text belongs to the sender
    // and is used only during this call.
    if (wParam == 0) {
        if (!m_pAttribList || !lParam) return 0;
        return m_pAttribList->SetValueText(0, reinterpret_cast<const char*>(lParam));
    }
    // Saved before the host is told, so the host finds the chosen values in the files when it
    // applies the skin.
    SavePage(SelectedPage());
    if (m_pAttribList) m_pAttribList->NotifyHost(m_hWnd, HC_APPLY_SKIN);
    return 1;
}

void CMainFrame::OnClose()
{
    // Stored before the question, so the page is remembered even when closing is then cancelled.
    if (m_pTreeView)
        IniWriteText("STATUS", "iItemLast", std::to_string(m_pTreeView->m_nCurPage).c_str(), ListIniPath());
    if (m_pDoc->IsModified()) {
        const int answer = AfxMessageBox("是否保存改动?", MB_YESNOCANCEL | MB_ICONEXCLAMATION, kCaption, m_hWnd);
        // Cancel leaves the window open with its edits and the flag still set.
        if (answer == IDCANCEL) return;
        if (answer == IDYES) OnSavePage();
        m_pDoc->SetModifiedFlag(false);
    }
    ShowWindow(SW_HIDE);
    DestroyWindow();
    // The quit is posted only after the window is gone; the frame object itself still exists, as
    // the application owns it.
    PostQuitFromFrame(0);
}

BOOL CMainFrame::OnCommand(UINT nID)
{
    switch (nID) {
    // Comes from the window's commands and also from the tree, when the user agrees to save before
    // changing pages.
    case ID_SAVE_PAGE:
        OnSavePage();
        return TRUE;
    case ID_RESTORE_DEFAULTS:
        OnRestoreDefaults();
        return TRUE;
    case ID_APP_ABOUT:
        theApp.OnAppAbout();
        return TRUE;
    default:
        return CFrameWnd::OnCommand(nID);
    }
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SELECT_PAGE:
        // The sender gets TRUE only when the page was really shown.
        return ShowPage(static_cast<int>(wParam));
    case WM_SELECT_SKIN:
        return OnSelectSkin(wParam, lParam);
    case WM_SETFOCUS:
        // the keyboard goes to the page tree, as to the active view
        if (J_TreeView* tree = GetTreeView()) {
            ::SetFocus(*tree);
            return 0;
        }
        break;
    default:
        break;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
