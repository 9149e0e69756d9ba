#include "Kestrune/ComboEditor.h"
#include <algorithm>
#include <vector>

BOOL ST_Img_Attrib_ListCtrl_ComboBox::CreateEditor(CWnd* pGrid)
{
    const RECT rc{0, 0, 100, 100};
    if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, rc, pGrid, IDC_VALUE_COMBO))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void ST_Img_Attrib_ListCtrl_ComboBox::ShowEditor(const RECT& rect, const std::string& currentText,
                                                 const std::string& options, const GridCell& cell)
{
    if (!m_hWnd || cell.nColumn < 0 || cell.nRow < 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
    ResetContent();
    SetWindowText(currentText);
    std::vector<std::string> pieces;
    EditorSplitString(options, pieces, kOptionSeparator);
    for (const std::string& p : pieces) AddString(p);
    m_nSelectedIndex = EditorSelection(pieces, currentText);
    m_strChosenText = m_nSelectedIndex >= 0 ? pieces[static_cast<size_t>(m_nSelectedIndex)] : std::string();
    SetCurSel(m_nSelectedIndex);

    // The window's height is the closed box plus the opened list: room for up
    // to ten items below the cell. The closed box takes the height its font
    // gives it, whatever the cell's.
    const int width = rect.right - rect.left;
    MoveWindow(rect.left, rect.top, width, rect.bottom - rect.top, TRUE);
    RECT closed{};
    GetWindowRect(&closed);
    const int items = static_cast<int>(pieces.size() < static_cast<size_t>(kMaxDroppedItems) ? pieces.size()
                                                                                                : kMaxDroppedItems);
    const int itemHeight = GetItemHeight(0) > 0 ? GetItemHeight(0) : rect.bottom - rect.top;
    const int closedHeight = std::max<int>(closed.bottom - closed.top, rect.bottom - rect.top);
    MoveWindow(rect.left, rect.top, width, closedHeight + items * itemHeight + 2, TRUE);
    m_nCellColumn = cell.nColumn;
    m_nCellRow = cell.nRow;
    ShowWindow(SW_SHOW);
    SetFocus();
}

BOOL ST_Img_Attrib_ListCtrl_ComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    if (message != WM_COMMAND) return FALSE;
    const UINT code = HIWORD(wParam);
    if (code != CBN_SELCHANGE && code != CBN_KILLFOCUS) return FALSE;
    OnEditDone();
    *pResult = 0;
    return TRUE;
}

void ST_Img_Attrib_ListCtrl_ComboBox::OnEditDone()
{
    // Hiding the focused box inside a choice takes its focus away, which comes
    // back here: the outer call commits, once.
    if (m_bInEditDone) return;
    m_bInEditDone = true;
    m_nSelectedIndex = GetCurSel();
    m_strChosenText = m_nSelectedIndex >= 0 ? GetLBText(m_nSelectedIndex) : std::string();
    ShowWindow(SW_HIDE);
    m_bInEditDone = false;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageA(parent, WM_EDITOR_COMMIT, reinterpret_cast<WPARAM>(m_hWnd), 1);
}
