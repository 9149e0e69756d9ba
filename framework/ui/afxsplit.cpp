/*
 * Divides a window into a fixed grid of panes separated by draggable bars. CreateStatic sets up
 * the grid, CreateView fills its cells, and RecalcLayout turns the wanted sizes into current ones
 * through Distribute and moves the panes. Dragging only changes a wanted size and lays out again,
 * so the panes follow the mouse. SetRowInfo and SetColumnInfo merely store values, which show at
 * the next RecalcLayout.
 */
#include "ui/afxsplit.h"
#include "ui/afxres.h"
#include "ui/afxview.h"
#include "afxgdi.h"
#include <algorithm>

BOOL CSplitterWnd::CreateStatic(CWnd* pParent, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16 || !pParent) return FALSE;
    if (!AfxRegisterOwnClass(AFX_WNDCLASS_SPLITTER, CS_DBLCLKS, nullptr, nullptr,
                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    // Filled before the window is created, because a WM_SIZE during creation already runs
    // RecalcLayout, and Distribute needs at least one entry.
    m_rows.assign(nRows, Info{});
    m_cols.assign(nCols, Info{});
    RECT rc{};
    pParent->GetClientRect(&rc);
    return CreateEx(0, AFX_WNDCLASS_SPLITTER, "", dwStyle | WS_CLIPCHILDREN, 0, 0, rc.right, rc.bottom,
                    pParent->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CSplitterWnd::CreateView(int row, int col, CView* pView, SIZE sizeInit)
{
    if (!m_hWnd || !pView || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return FALSE;
    // A row or column shares one size among its cells, so the view created last in it decides the
    // wanted size.
    m_rows[row].ideal = sizeInit.cy;
    m_cols[col].ideal = sizeInit.cx;
    RECT rc{0, 0, sizeInit.cx, sizeInit.cy};
    if (!pView->Create(this, IdFromRowCol(row, col), rc)) return FALSE;
    RecalcLayout();
    return TRUE;
}

HWND CSplitterWnd::GetPaneHwnd(int row, int col) const
{
    return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(IdFromRowCol(row, col))) : nullptr;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row >= 0 && row < m_nRows) m_rows[row].ideal = cyIdeal, m_rows[row].min = cyMin;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col >= 0 && col < m_nCols) m_cols[col].ideal = cxIdeal, m_cols[col].min = cxMin;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = cyMin = 0;
    if (row >= 0 && row < m_nRows) cyCur = m_rows[row].cur, cyMin = m_rows[row].min;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = cxMin = 0;
    if (col >= 0 && col < m_nCols) cxCur = m_cols[col].cur, cxMin = m_cols[col].min;
}

// Hands out the space left after the bars from first to last. With 300 pixels to share and ideals
// of 100 and 50, three panes get 100, 50 and 150. An ideal below its minimum collapses the pane to
// 0: ideal 20 with minimum 30 gives 0, not 30.
void CSplitterWnd::Distribute(std::vector<Info>& v, int total)
{
    int left = total - kSplitBar * static_cast<int>(v.size() - 1);
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        int size = v[i].ideal < v[i].min ? 0 : std::max(0, v[i].ideal);
        v[i].cur = std::min(size, std::max(0, left));
        left -= v[i].cur;
    }
    // The last entry takes the rest; its ideal and minimum play no part.
    v.back().cur = std::max(0, left);
}

void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd) return;
    RECT rc{};
    GetClientRect(&rc);
    Distribute(m_rows, rc.bottom);
    Distribute(m_cols, rc.right);
    int y = 0;
    for (int r = 0; r < m_nRows; ++r) {
        int x = 0;
        for (int c = 0; c < m_nCols; ++c) {
            // Cells without a view are skipped but keep their space.
            if (HWND h = GetPaneHwnd(r, c)) ::MoveWindow(h, x, y, m_cols[c].cur, m_rows[r].cur, TRUE);
            x += m_cols[c].cur + kSplitBar;
        }
        y += m_rows[r].cur + kSplitBar;
    }
    Invalidate();
}

// Returns 1 + c for the bar after column c, -(1 + r) for the one after row r, and 0 for none.
// Counting from 1 keeps the first bar distinct from no hit. Where bars cross, the column bar wins.
int CSplitterWnd::HitBar(POINT pt) const
{
    int x = 0;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        x += m_cols[c].cur;
        if (pt.x >= x && pt.x < x + kSplitBar) return 1 + c;
        x += kSplitBar;
    }
    int y = 0;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        y += m_rows[r].cur;
        if (pt.y >= y && pt.y < y + kSplitBar) return -(1 + r);
        y += kSplitBar;
    }
    return 0;
}

LRESULT CSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        RecalcLayout();
        return 0;
    case WM_NOTIFY:
    case WM_COMMAND:
        // not taken by the pane itself: the frame's turn
        return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
    case WM_SETCURSOR: {
        POINT pt{};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        if (int bar = HitBar(pt)) {
            ::SetCursor(::LoadCursorA(nullptr, bar > 0 ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // The signed casts matter once the mouse is captured: left of or above the window the
        // coordinates are negative.
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        m_nDragBar = HitBar(pt);
        if (m_nDragBar) {
            const std::vector<Info>& v = m_nDragBar > 0 ? m_cols : m_rows;
            const size_t i = static_cast<size_t>(m_nDragBar > 0 ? m_nDragBar - 1 : -m_nDragBar - 1);
            int start = 0;
            // Sums up to the bar's near edge: the sizes through entry i plus the bars before it.
            // The offset is where the bar was grabbed, so it does not jump on the first move.
            for (size_t k = 0; k <= i; ++k) start += v[k].cur + (k < i ? kSplitBar : 0);
            m_nDragOffset = (m_nDragBar > 0 ? pt.x : pt.y) - start;
            ::SetCapture(m_hWnd);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (!m_nDragBar) break;
        const int pos = m_nDragBar > 0 ? static_cast<short>(LOWORD(lParam)) : static_cast<short>(HIWORD(lParam));
        std::vector<Info>& v = m_nDragBar > 0 ? m_cols : m_rows;
        const size_t i = static_cast<size_t>(m_nDragBar > 0 ? m_nDragBar - 1 : -m_nDragBar - 1);
        int start = 0;
        for (size_t k = 0; k < i; ++k) start += v[k].cur + kSplitBar;
        // Here start is the near edge of pane i. If the first column is 100 wide and its bar is
        // grabbed 1 pixel in, moving to x = 151 gives 151 - 1 - 0 = 150.
        v[i].ideal = std::max(0, pos - m_nDragOffset - start);
        // Otherwise Distribute would collapse the pane. The minimum stays 0 until SetRowInfo or
        // SetColumnInfo sets another.
        if (v[i].ideal < v[i].min) v[i].min = 0;  // a dragged size stays visible
        RecalcLayout();
        if (message == WM_LBUTTONUP) {
            m_nDragBar = 0;
            ::ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture ends the drag and keeps the last size, as each move was already
        // applied.
        m_nDragBar = 0;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
