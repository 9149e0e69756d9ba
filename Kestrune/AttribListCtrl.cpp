/*
 * Runs a report-mode list view as an editable settings grid. The page's cell table drives it: page
 * row 0 supplies the columns, later rows become list rows, and the value column's text is worked
 * out from the two ini paths and the hotkey bindings. The table must therefore be filled through
 * Cells() after a reset and before LoadPage. Mouse and menu events open an editor over a value
 * cell; the editor sends WM_EDITOR_COMMIT back, and the commit updates the list text, the table's
 * set mark and the document's modified flag. Saving reads the values back from the list's own
 * text.
 */
#include "Kestrune/AttribListCtrl.h"
#include "Kestrune/KestruneDoc.h"
#include "Kestrune/res/resource.h"
#include "Kestrune/TreeView.h"
#include "ui/afxrun.h"
#include "afxgdi.h"
#include <algorithm>

namespace {
// Image indexes count from 0, so this is the eighth picture of the strip.
constexpr int kRowIcon = 7;  // the page strip's icon shown on every row
// A small start is enough: AutoSizeColumn widens the column as texts arrive and does not shrink
// it.
constexpr int kInitialColumnWidth = 10;
constexpr COLORREF kHeaderRowBack = RGB(192, 192, 192);
}  // namespace

BOOL ST_Img_Attrib_ListCtrl::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Replaces whatever style was passed in. Single selection lets the menu and double-click code
    // work with one row, and LVS_SHOWSELALWAYS keeps that row marked while an editor has the
    // focus.
    cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT;
    return CListView::PreCreateWindow(cs);
}

BOOL ST_Img_Attrib_ListCtrl::Create(CWnd* pParent, UINT nID, const RECT& rect)
{
    if (!CListCtrlView::Create(pParent, nID, rect)) return FALSE;
    // Both editors are children of the list, so its window has to exist first.
    m_comboEditor.CreateEditor(this);
    m_hotkeyBox.CreateBox(this);
    return TRUE;
}

void ST_Img_Attrib_ListCtrl::SetHostCallback(HostCommandProc callback, const std::string& installDir)
{
    m_pfnHost = callback;
    m_strInstallDir = installDir;
    // The capture box gets its key names here, not in Create, so this call has to come before a
    // hotkey can be captured.
    m_hotkeyBox.LoadKeyTables(installDir);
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
        // Deleting column 0 shifts the others down, so the same index is deleted until the count
        // taken at the start is used up.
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
    // Row numbers start again with the next page; a kept number could make its row look like the
    // one already hovered.
    m_nLastHoverRow = -1;
    HideDropDown();
    HideHotkeyCapture();
    DestroyButtons();
}

// On false the list is left without images: the old strip is detached before the load and a strip
// is attached again only on success.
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
    // The mask covers all bits, so every extended style other than full-row selection is switched
    // off.
    ListView_SetExtendedListViewStyleEx(m_hWnd, ~0u, LVS_EX_FULLROWSELECT);
    // Both paths are stored before FillList because GetCellText reads them for each value;
    // RunRowAction uses the list path again later.
    m_strSkinIni = skinIniPath;
    m_strListIni = listIniPath;
    // A strip that cannot be loaded costs the rows their icons but does not stop the fill.
    LoadRowImages(bitmapPath);
    return FillList();
}

// Returns FALSE, with nothing drawn or changed, when the table has no rows. Page row 0 has to be
// handled first, since cells can only be set and sized in columns that exist.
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
    // Placed after the loop: by now GetCellText has listed all button rows and the columns have
    // reached their final widths, on which the button rectangles depend.
    LayoutButtons();
    return TRUE;
}

void ST_Img_Attrib_ListCtrl::SetCell(int pageRow, int field, const std::string& text)
{
    if (pageRow == 0) {
        InsertColumn(field, text, kInitialColumnWidth);
    } else {
        // Page rows and list rows are numbered differently, as the headings take page row 0. A
        // negative result means the page row has no list row and is skipped.
        const int row = m_cells.ListRowOf(pageRow);
        if (row < 0) return;
        // Field 0 creates the list row and the later fields only set texts in it, so fields must
        // come in ascending order. Field 1 shows the computed value instead of the page's own
        // text.
        if (field == 0) InsertItem(row, text, kRowIcon);
        else SetItemText(row, field, field == 1 ? GetCellText(row, text) : text);
    }
    AutoSizeColumn(text, field);
}

// Besides returning the value text, this records the row as a header or button row. It must run
// once per row and fill: a second call would enter the row twice and shift the button indexes that
// EnableRowButton relies on.
std::string ST_Img_Attrib_ListCtrl::GetCellText(int listRow, const std::string&)
{
    const GridValue v = GetValueText(m_cells, listRow, m_strSkinIni, m_strListIni, m_hotkeys);
    if (v.bHeaderRow) m_vecHeaderRows.push_back(listRow);
    if (v.bButtonRow) m_vecButtonRows.push_back(listRow);
    AutoSizeColumn(v.strText, 1);
    return v.strText;
}

// Grows a column to fit a text and never narrows it. Calls for a column that does not exist yet,
// or without a window, do nothing.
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

// Marks the row as set only if the list took the text. The document's modified flag is not touched
// and the parent gets no WM_CELL_CHANGED.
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
    // The position in values is the list row, so no row may be left out, not even one with an
    // empty value.
    for (int i = 0; i < count; ++i) values.push_back(GetItemText(i, 1));
    WritePageValues(m_cells, values, section, iniPath, raw);
}

// ---- mouse and editing

bool ST_Img_Attrib_ListCtrl::HitTestCell(POINT pt, GridCell& cell, RECT& rect) const
{
    LVHITTESTINFO hit{};
    hit.pt = pt;
    // The message yields -1 when no row is under the point; bounds then stays all zero and the row
    // is passed on as it is.
    const int row = static_cast<int>(::SendMessageA(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    RECT bounds{};
    if (row >= 0) ListView_GetItemRect(m_hWnd, row, &bounds, LVIR_BOUNDS);
    std::vector<int> widths;
    for (int c = 0, n = GetColumnCount(); c < n; ++c) widths.push_back(GetColumnWidth(c));
    // The leading :: picks the free function, which works out the column from the widths; without
    // it the name would mean this member.
    return ::HitTestCell(pt, row, bounds, widths, cell, rect);
}

// Collects only the rows before listRow: for row 3 these are the values of rows 0, 1 and 2. The
// texts come from the list, so committed edits count at once.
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

// Opens whatever the row calls for, over column 1. Every case except DropDown hides the drop-down
// first; that case moves the same box to the new cell instead.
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
    // Sent, not posted, so the old cell is written before BeginEdit below gives the editor another
    // cell and text.
    if (step.bCommitFirst) SendMessage(WM_EDITOR_COMMIT, reinterpret_cast<WPARAM>(m_comboEditor.GetSafeHwnd()), 1);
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
    // The hit test only tells whether a cell was struck; the row edited is the list's selection
    // mark.
    if (HitTestCell(pt, cell, rect)) BeginEdit(ListView_GetSelectionMark(m_hWnd), false);
}

void ST_Img_Attrib_ListCtrl::SetModified()
{
    if (m_pDocument) m_pDocument->SetModifiedFlag(true);
}

void ST_Img_Attrib_ListCtrl::CommitDropDown(int selectedIndex, const std::string& text, const GridCell& cell)
{
    // The drop-down also commits when it merely loses the focus. Leaving here when nothing changed
    // keeps that from marking the document modified or notifying the parent.
    if (!DropDownCommitChanges(selectedIndex, text, GetItemText(cell.nRow, cell.nColumn))) return;
    SetModified();
    SetItemText(cell.nRow, cell.nColumn, text);
    m_cells.MarkValueSet(cell.nRow);
    AutoSizeColumn(text, 1);
    ::SendMessageA(::GetParent(m_hWnd), WM_CELL_CHANGED, 0, 0);
}

// A commit can touch two rows: the edited one and, when nOwnerListRow is not negative, another
// whose text changes with it. That row is written and marked too, so that it is saved with its new
// text. The parent is told even if nothing changed, unlike in CommitDropDown.
void ST_Img_Attrib_ListCtrl::CommitHotkeyCapture(const std::string& captured, const GridCell& cell)
{
    const HotkeyCommit c = CommitHotkey(m_hotkeys, m_cells, cell.nRow, captured,
                                        [this] { return ST_ListCtrl_HotKey::ConfirmConflict(m_hWnd); });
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
    // The null check matters because GetSafeHwnd gives null for an editor that was never created,
    // which a null sender would match.
    if (flag != 1 || !editor) return 0;
    if (editor == m_comboEditor.GetSafeHwnd())
        CommitDropDown(m_comboEditor.m_nSelectedIndex, m_comboEditor.m_strChosenText, m_comboEditor.Cell());
    else if (editor == m_hotkeyBox.GetSafeHwnd())
        CommitHotkeyCapture(m_hotkeyBox.m_strCaptured, m_hotkeyBox.Cell());
    return 0;
}

// ---- drawing and messages

LRESULT ST_Img_Attrib_ListCtrl::OnCustomDraw(NMLVCUSTOMDRAW& cd) const
{
    switch (cd.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Without this answer the control sends no per-row stage and the header rows would not be
        // coloured.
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
    // Double clicks are dealt with in WindowProc from the mouse message itself, so the
    // notification is ended here.
    if (hdr->code == NM_DBLCLK) {
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

LRESULT ST_Img_Attrib_ListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts keep the sign: a low word of 0xFFFB is x = -5, not 65531. Only the mouse cases use
    // pt.
    const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(pt);
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: {
        // an open editor loses the focus and commits; the buttons follow their rows
        ::SetFocus(m_hWnd);
        // The list scrolls first, because LayoutButtons asks it for the cells' new rectangles.
        const LRESULT r = CListCtrlView::WindowProc(message, wParam, lParam);
        LayoutButtons();
        return r;
    }
    case WM_EDITOR_COMMIT:
        return OnEditorCommit(reinterpret_cast<HWND>(wParam), lParam);
    case WM_LAYOUT_BUTTONS:
        // Cleared before the layout, so a header change from here on can post a new request.
        m_bLayoutPending = false;
        LayoutButtons();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        break;
    case WM_RBUTTONDOWN: {
        // the list view's own handling moves the selection to the clicked row first
        const LRESULT r = CListCtrlView::WindowProc(message, wParam, lParam);
        ShowHotkeyMenu(pt);
        return r;
    }
    case WM_COMMAND:
        // A zero lParam marks a menu command; a control's notification carries its window there.
        // The test needs the menu's ids to lie in one unbroken range.
        if (lParam == 0 && LOWORD(wParam) >= ID_ADD_HOTKEY && LOWORD(wParam) <= ID_CLEAR_HOTKEYS) {
            OnHotkeyMenuCommand(LOWORD(wParam));
            return 0;
        }
        if (RunRowButtonCommand(m_hWnd, LOWORD(wParam), m_pfnHost)) return 0;
        break;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        // The header may report in ANSI or Unicode form, so both codes are accepted.
        if (hdr && hdr->hwndFrom == ListView_GetHeader(m_hWnd) &&
            (hdr->code == HDN_ITEMCHANGEDA || hdr->code == HDN_ITEMCHANGEDW)) {
            CListCtrlView::WindowProc(message, wParam, lParam);
            OnHeaderItemChanged();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CListCtrlView::WindowProc(message, wParam, lParam);
}

// ---- editors and row buttons

void ST_Img_Attrib_ListCtrl::ShowDropDown(const RECT& rect, const std::string& text, const std::string& options,
                                          const GridCell& cell)
{
    m_comboEditor.ShowEditor(rect, text, options, cell);
}
void ST_Img_Attrib_ListCtrl::HideDropDown() { m_comboEditor.HideEditor(); }
bool ST_Img_Attrib_ListCtrl::DropDownVisible() const { return m_comboEditor.IsVisible(); }
void ST_Img_Attrib_ListCtrl::BeginHotkeyCapture(const RECT& rect, const GridCell& cell, const std::string& text)
{
    m_hotkeyBox.BeginEdit(rect, cell, text);
}
void ST_Img_Attrib_ListCtrl::HideHotkeyCapture() { m_hotkeyBox.HideBox(); }

// Shows the text the command returns. Unlike an editor commit, this neither marks the value as set
// nor flags the document.
void ST_Img_Attrib_ListCtrl::RunRowAction(int listRow)
{
    const std::string value = RunRowActionCommand(m_hWnd, m_pfnHost, m_strListIni, m_cells.GetCell(listRow, RF_KEY));
    SetItemText(listRow, 1, value);
    AutoSizeColumn(value, 1);
}

void ST_Img_Attrib_ListCtrl::LayoutButtons()
{
    if (!m_hWnd) return;
    std::vector<RECT> cells;
    // Rectangles go out in the order of m_vecButtonRows, which ties a button's index to its row.
    for (int row : m_vecButtonRows) {
        RECT rc{};
        ListView_GetSubItemRect(m_hWnd, row, 1, LVIR_BOUNDS, &rc);
        cells.push_back(rc);
    }
    m_rowButtons.Layout(cells, this);
}
void ST_Img_Attrib_ListCtrl::DestroyButtons() { m_rowButtons.DestroyAll(); }
// Turns a list row into a button index: with button rows 2 and 5, row 5 gives 1 and row 3 gives
// -1, meaning no button.
void ST_Img_Attrib_ListCtrl::EnableRowButton(int listRow)
{
    const auto it = std::find(m_vecButtonRows.begin(), m_vecButtonRows.end(), listRow);
    m_rowButtons.EnableOnly(it == m_vecButtonRows.end() ? -1 : static_cast<int>(it - m_vecButtonRows.begin()));
}

void ST_Img_Attrib_ListCtrl::OnHeaderItemChanged()
{
    // The header tells before the list view has moved its cells: the buttons
    // are laid out once the change is through (one layout for a burst of changes).
    if (!m_bLayoutPending) m_bLayoutPending = ::PostMessageA(m_hWnd, WM_LAYOUT_BUTTONS, 0, 0) != FALSE;
}

// Opens the menu only if the marked row is a hotkey row and the click lies inside it, so a click
// on the empty area below does not act on a row marked earlier.
void ST_Img_Attrib_ListCtrl::ShowHotkeyMenu(POINT pt)
{
    const int row = ListView_GetSelectionMark(m_hWnd);
    if (row < 0 || !m_cells.CellIs(row, RF_KIND, "ST_HotKey")) return;
    RECT bounds{};
    if (!ListView_GetItemRect(m_hWnd, row, &bounds, LVIR_BOUNDS) || !::PtInRect(&bounds, pt)) return;
    ST_ListCtrl_HotKey::TrackMenu(m_hWnd, pt);
}

void ST_Img_Attrib_ListCtrl::OnHotkeyMenuCommand(UINT id)
{
    const int row = ListView_GetSelectionMark(m_hWnd);
    if (row < 0) return;
    if (id == ID_ADD_HOTKEY) {
        // Adding only opens the capture box; the binding changes later, in CommitHotkeyCapture.
        BeginEdit(row, false);
        return;
    }
    std::string cellText;
    // Mode 1 goes with ID_DELETE_HOTKEY, mode 2 with the other id that gets this far. The call
    // fills cellText with what the cell shows afterwards.
    m_hotkeys.RemoveHotkey(m_cells.GetCell(row, RF_KEY), id == ID_DELETE_HOTKEY ? 1 : 2, cellText);
    SetItemText(row, 1, cellText);
    m_cells.MarkValueSet(row);
    SetModified();
}
