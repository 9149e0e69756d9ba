#include "Kestrune/AttribListCtrl.h"
#include "Kestrune/KestruneDoc.h"
#include "Kestrune/TreeView.h"
#include "ui/afxrun.h"
#include "afxgdi.h"
#include <algorithm>

namespace {
constexpr int kRowIcon = 7;  // the page strip's icon shown on every row
constexpr int kInitialColumnWidth = 10;
constexpr COLORREF kHeaderRowBack = RGB(192, 192, 192);
constexpr char kConflictText[] = "与原有键有冲突,是否继续?";
constexpr char kConflictCaption[] = "警告";
}  // namespace

BOOL ST_Img_Attrib_ListCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT;
    return CListView::PreCreateWindow(cs);
}

void ST_Img_Attrib_ListCtrl::SetHostCallback(HostCommandProc callback, const std::string& installDir)
{
    m_pfnHost = callback;
    m_strInstallDir = installDir;
}

int ST_Img_Attrib_ListCtrl::NotifyHost(HWND hWnd, int command)
{
    if (!m_pfnHost) return 0;
    return m_pfnHost(hWnd, command) ? 1 : 0;
}

bool ST_Img_Attrib_ListCtrl::ReadHotkeySection(const std::string& iniPath)
{
    return m_hotkeys.ReadHotkeySection(iniPath);
}

int ST_Img_Attrib_ListCtrl::WriteHotkeySection(const std::string& section, const std::string& iniPath) const
{
    return m_hotkeys.WriteHotkeySection(section, iniPath);
}

// ---- filling

void ST_Img_Attrib_ListCtrl::ResetAll()
{
    if (m_hWnd) {
        ListView_DeleteAllItems(m_hWnd);
        for (int n = GetColumnCount(); n > 0; --n) ListView_DeleteColumn(m_hWnd, 0);
    }
    ResetData();
}

void ST_Img_Attrib_ListCtrl::ResetData()
{
    m_cells.Clear();
    SetImageList(nullptr, LVSIL_SMALL);  // taken back before the holder frees it
    m_imgRows.DeleteImageList();
    m_vecHeaderRows.clear();
    m_vecButtonRows.clear();
    m_nLastHoverRow = -1;
    HideDropDown();
    HideHotkeyCapture();
    DestroyButtons();
}

bool ST_Img_Attrib_ListCtrl::LoadRowImages(const std::string& bitmapPath)
{
    SetImageList(nullptr, LVSIL_SMALL);
    if (!J_TreeView::LoadIconStrip(bitmapPath, m_imgRows)) return false;
    SetImageList(&m_imgRows, LVSIL_SMALL);
    return true;
}

BOOL ST_Img_Attrib_ListCtrl::LoadPage(const std::string& skinIniPath, const std::string& listIniPath,
                                      const std::string& bitmapPath)
{
    ListView_SetExtendedListViewStyleEx(m_hWnd, ~0u, LVS_EX_FULLROWSELECT);
    m_strSkinIni = skinIniPath;
    m_strListIni = listIniPath;
    LoadRowImages(bitmapPath);
    return FillList();
}

BOOL ST_Img_Attrib_ListCtrl::FillList()
{
    const std::vector<AttribItem>* rows = m_cells.Rows();
    if (!rows) return FALSE;
    // one repaint at the end: the control redraws after every insertion otherwise
    SendMessage(WM_SETREDRAW, FALSE);
    for (size_t r = 0; r < rows->size(); ++r) {
        const std::vector<std::string>& left = (*rows)[r].vecLeft;
        for (size_t f = 0; f < left.size(); ++f) SetCell(static_cast<int>(r), static_cast<int>(f), left[f]);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
    LayoutButtons();
    return TRUE;
}

void ST_Img_Attrib_ListCtrl::SetCell(int pageRow, int field, const std::string& text)
{
    if (pageRow == 0) {
        InsertColumn(field, text, kInitialColumnWidth);
    } else {
        const int row = m_cells.ListRowOf(pageRow);
        if (row < 0) return;
        if (field == 0) InsertItem(row, text, kRowIcon);
        else SetItemText(row, field, field == 1 ? GetCellText(row, text) : text);
    }
    AutoSizeColumn(text, field);
}

std::string ST_Img_Attrib_ListCtrl::GetCellText(int listRow, const std::string&)
{
    const GridValue v = GetValueText(m_cells, listRow, m_strSkinIni, m_strListIni, m_hotkeys);
    if (v.bHeaderRow) m_vecHeaderRows.push_back(listRow);
    if (v.bButtonRow) m_vecButtonRows.push_back(listRow);
    AutoSizeColumn(v.strText, 1);
    return v.strText;
}

void ST_Img_Attrib_ListCtrl::AutoSizeColumn(const std::string& text, int column)
{
    if (!m_hWnd || column < 0 || column >= GetColumnCount()) return;
    SIZE size{};
    {
        // the window's own device context, with its default font: wider than
        // the control's, which leaves room for the label's padding
        ScopedGetDC dc(m_hWnd);
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    }
    const int current = GetColumnWidth(column);
    const int width = AutoSizedColumnWidth(current, size.cx, column);
    if (width > current) ListView_SetColumnWidth(m_hWnd, column, width);
}

BOOL ST_Img_Attrib_ListCtrl::SetValueText(int listRow, const std::string& text)
{
    if (!SetItemText(listRow, 1, text)) return FALSE;
    m_cells.MarkValueSet(listRow);
    return TRUE;
}

// ---- saving

void ST_Img_Attrib_ListCtrl::SavePageValues(const std::string& section, const std::string& iniPath, bool raw) const
{
    std::vector<std::string> values;
    const int count = GetItemCount();
    values.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) values.push_back(GetItemText(i, 1));
    WritePageValues(m_cells, values, section, iniPath, raw);
}

// ---- mouse and editing

bool ST_Img_Attrib_ListCtrl::HitTestCell(POINT pt, GridCell& cell, RECT& rect) const
{
    LVHITTESTINFO hit{};
    hit.pt = pt;
    const int row = static_cast<int>(::SendMessageA(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    RECT bounds{};
    if (row >= 0) ListView_GetItemRect(m_hWnd, row, &bounds, LVIR_BOUNDS);
    std::vector<int> widths;
    for (int c = 0, n = GetColumnCount(); c < n; ++c) widths.push_back(GetColumnWidth(c));
    return ::HitTestCell(pt, row, bounds, widths, cell, rect);
}

std::vector<std::string> ST_Img_Attrib_ListCtrl::ValuesAbove(int listRow) const
{
    std::vector<std::string> values;
    for (int j = 0; j < listRow && j < GetItemCount(); ++j) values.push_back(GetItemText(j, 1));
    return values;
}

std::string ST_Img_Attrib_ListCtrl::RowOptions(int listRow) const
{
    return EditorOptions(m_cells, listRow, ValuesAbove(listRow));
}

void ST_Img_Attrib_ListCtrl::BeginEdit(int listRow, bool hovering)
{
    const GridCell cell{1, listRow};
    RECT rect{};
    ListView_GetSubItemRect(m_hWnd, listRow, 1, LVIR_BOUNDS, &rect);
    switch (BeginEditAction(m_cells, listRow, hovering)) {
    case EditStart::DropDown:
        ShowDropDown(rect, GetItemText(listRow, 1), RowOptions(listRow), cell);
        return;
    case EditStart::HotkeyCapture:
        HideDropDown();
        BeginHotkeyCapture(rect, cell, GetItemText(listRow, 1));
        return;
    case EditStart::RowAction:
        HideDropDown();
        RunRowAction(listRow);
        return;
    case EditStart::None:
        HideDropDown();
        return;
    }
}

void ST_Img_Attrib_ListCtrl::OnMouseMove(POINT pt)
{
    GridCell cell;
    RECT rect{};
    const bool hit = HitTestCell(pt, cell, rect);
    const HoverStep step = HoverDecision(hit, cell.nRow, m_nLastHoverRow, DropDownVisible());
    if (step.bHideEditor) HideDropDown();
    if (step.bCommitFirst) SendMessage(WM_EDITOR_COMMIT, reinterpret_cast<WPARAM>(m_hDropDown), 1);
    if (step.bBeginEdit) {
        m_nLastHoverRow = cell.nRow;
        BeginEdit(cell.nRow, true);
    }
    if (hit) EnableRowButton(cell.nRow);
}

void ST_Img_Attrib_ListCtrl::OnLButtonDblClk(POINT pt)
{
    GridCell cell;
    RECT rect{};
    if (HitTestCell(pt, cell, rect)) BeginEdit(ListView_GetSelectionMark(m_hWnd), false);
}

void ST_Img_Attrib_ListCtrl::SetModified()
{
    if (m_pDocument) m_pDocument->SetModifiedFlag(true);
}

void ST_Img_Attrib_ListCtrl::CommitDropDown(int selectedIndex, const std::string& text, const GridCell& cell)
{
    if (!DropDownCommitChanges(selectedIndex, text, GetItemText(cell.nRow, cell.nColumn))) return;
    SetModified();
    SetItemText(cell.nRow, cell.nColumn, text);
    m_cells.MarkValueSet(cell.nRow);
    AutoSizeColumn(text, 1);
    ::SendMessageA(::GetParent(m_hWnd), WM_CELL_CHANGED, 0, 0);
}

void ST_Img_Attrib_ListCtrl::CommitHotkeyCapture(const std::string& captured, const GridCell& cell)
{
    const HotkeyCommit c = CommitHotkey(m_hotkeys, m_cells, cell.nRow, captured, [this] {
        return AfxMessageBox(kConflictText, MB_OKCANCEL, kConflictCaption, m_hWnd) == IDOK;
    });
    if (c.bChanged) {
        if (c.nOwnerListRow >= 0) {
            SetItemText(c.nOwnerListRow, 1, c.strOwnerCellText);
            m_cells.MarkValueSet(c.nOwnerListRow);
        }
        SetItemText(cell.nRow, cell.nColumn, c.strCellText);
        m_cells.MarkValueSet(cell.nRow);
        SetModified();
        AutoSizeColumn(c.strCellText, cell.nColumn);
    }
    ::SendMessageA(::GetParent(m_hWnd), WM_CELL_CHANGED, 0, 0);
}

LRESULT ST_Img_Attrib_ListCtrl::OnEditorCommit(HWND editor, LPARAM flag)
{
    if (flag != 1 || !editor) return 0;
    if (editor == m_hDropDown) {
        const int sel = static_cast<int>(::SendMessageA(editor, CB_GETCURSEL, 0, 0));
        char text[1024] = {};
        ::GetWindowTextA(editor, text, sizeof text);
        CommitDropDown(sel, text, m_dropCell);
    } else if (editor == m_hHotkeyBox) {
        CommitHotkeyCapture(m_strCaptured, m_captureCell);
    }
    return 0;
}

// ---- drawing and messages

LRESULT ST_Img_Attrib_ListCtrl::OnCustomDraw(NMLVCUSTOMDRAW& cd) const
{
    switch (cd.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        if (std::find(m_vecHeaderRows.begin(), m_vecHeaderRows.end(), static_cast<int>(cd.nmcd.dwItemSpec)) !=
            m_vecHeaderRows.end())
            cd.clrTextBk = kHeaderRowBack;
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

BOOL ST_Img_Attrib_ListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY) return FALSE;
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == NM_CUSTOMDRAW) {
        *pResult = OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return TRUE;
    }
    if (hdr->code == NM_DBLCLK) {
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

LRESULT ST_Img_Attrib_ListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(pt);
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
        // an open editor loses the focus and commits
        ::SetFocus(m_hWnd);
        break;
    case WM_EDITOR_COMMIT:
        return OnEditorCommit(reinterpret_cast<HWND>(wParam), lParam);
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        break;
    default:
        break;
    }
    return CListCtrlView::WindowProc(message, wParam, lParam);
}

// ---- editors and row buttons: the drop-down editor, the capture box and the
// row buttons come with their own windows; until then these do nothing.

void ST_Img_Attrib_ListCtrl::ShowDropDown(const RECT&, const std::string&, const std::string&, const GridCell& cell)
{
    m_dropCell = cell;
}
void ST_Img_Attrib_ListCtrl::HideDropDown()
{
    if (m_hDropDown) ::ShowWindow(m_hDropDown, SW_HIDE);
}
bool ST_Img_Attrib_ListCtrl::DropDownVisible() const { return m_hDropDown && ::IsWindowVisible(m_hDropDown); }
void ST_Img_Attrib_ListCtrl::BeginHotkeyCapture(const RECT&, const GridCell& cell, const std::string&)
{
    m_captureCell = cell;
}
void ST_Img_Attrib_ListCtrl::HideHotkeyCapture()
{
    if (m_hHotkeyBox) ::ShowWindow(m_hHotkeyBox, SW_HIDE);
}
void ST_Img_Attrib_ListCtrl::RunRowAction(int) {}
void ST_Img_Attrib_ListCtrl::LayoutButtons() {}
void ST_Img_Attrib_ListCtrl::DestroyButtons() {}
void ST_Img_Attrib_ListCtrl::EnableRowButton(int) {}
