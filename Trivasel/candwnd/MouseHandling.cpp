// Mouse handling of the candidate window: candidate choice, the rows toggle,
// row-header dragging, hover and the hand cursor, web searches, the bar skin's
// hot rectangles, and every other press, move and release handed back to the
// core's window as a non-client mouse message.
#include <string>
#include "candwnd/BarHotAreas.h"
#include "candwnd/CandidateWindow.h"
#include "candwnd/SearchBox.h"
#include "candwnd/SearchText.h"
#include "candwnd/WebSettings.h"
#include "zemq_core_abi.h"

// A move over a candidate cell sets it; the next move over anything else
// repaints once and clears it. One flag for all candidate windows.
BOOL g_bCandHover = FALSE;

namespace {

// MAKELPARAM(x, y) as a 32-bit value, sign-extended.
LPARAM ClientPointParam(POINT pt)
{
    // The WORD casts keep the low 16 bits of each coordinate, so a negative x cannot spill into
    // the y half: (-5, 10) becomes 0x000AFFFB. The point stays in client coordinates.
    const DWORD v = (static_cast<DWORD>(static_cast<WORD>(pt.y)) << 16) | static_cast<WORD>(pt.x);
    return static_cast<LPARAM>(static_cast<LONG>(v));
}

void Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ::SendMessageA(hWnd, message, wParam, lParam);
}

void ShowHandCursor()
{
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
}

}  // namespace

// For a candidate the low byte of the hit is the visible row and the high byte the column, so
// 0x0203 is column 2 of visible row 3. For a row header the callers take the whole value as the
// visible row.
int CCandidateWindow::HitTestWindow(CWnd* pWnd, POINT point, WORD* pHit)
{
    RECT rc{};
    pWnd->GetClientRect(&rc);
    *pHit = 0;
    return HitTest(&rc, point, pHit);
}

void CCandidateWindow::SelectCandidate(HWND hWnd, WORD hit)
{
    // Visible rows are numbered as drawn, so the number must be turned into an index of m_vecRows
    // before it is sent. A hit of 0x0102 sends the index of visible row 2 in wParam and column 1
    // in lParam.
    const UINT row = VisibleRowToIndex(hit & 0xFF);
    if (row >= m_vecRows.size()) return;  // a visible row the rows no longer have
    Send(hWnd, WM_CAND_SELECT, static_cast<WPARAM>(row), static_cast<LPARAM>((hit >> 8) & 0xFF));
}

void CCandidateWindow::OnLButtonDown(UINT nFlags, POINT point, CWnd* pWnd)
{
    if (m_nDrawMethod == 1) OnLButtonDownBar(nFlags, point, pWnd);
    else OnLButtonDownNormal(nFlags, point, pWnd);
}

void CCandidateWindow::OnLButtonDownNormal(UINT nFlags, POINT point, CWnd* pWnd)
{
    if (!pWnd) return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    WORD hit = 0;
    switch (HitTestWindow(pWnd, point, &hit)) {
    case HIT_NONE:
    case HIT_COMPOSITION:
        Send(hWnd, WM_NCLBUTTONDOWN, nFlags, ClientPointParam(point));
        break;
    case HIT_CANDIDATE:
        SelectCandidate(hWnd, hit);
        break;
    case HIT_SEARCH:
        SearchWeb(pWnd);
        break;
    case HIT_EDIT:
        BeginSearchEdit(pWnd);
        break;
    case HIT_ARROW: {
        // The target's handle is kept in the window's extra bytes at offset 0. Window handles have
        // only 32 significant bits, so reading a LONG and sign-extending it restores the handle in
        // a 64-bit process too.
        const HWND hTarget = reinterpret_cast<HWND>(static_cast<LONG_PTR>(::GetWindowLongA(hWnd, 0)));
        if (hTarget) Send(hTarget, WM_CAND_TOGGLEROWS, 1, 0);
        break;
    }
    case HIT_ROWHEAD:
        // Starts a drag: OnMouseMove swaps rows while the button is held and OnLButtonUp ends it.
        // The value -1 means that no row is being dragged.
        m_nDragRow = hit;
        break;
    default:  // HIT_OUTSIDE
        break;
    }
}

void CCandidateWindow::OnLButtonDownBar(UINT nFlags, POINT point, CWnd* pWnd)
{
    if (!pWnd) return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    WORD hit = 0;
    const int code = HitTestWindow(pWnd, point, &hit);
    // These rectangles were stored by the last OnMouseMove in bar mode with the left button up;
    // they are not computed again here. They are tested before the hit code, so a hot area wins
    // over a candidate beneath it.
    const BarHotAreas areas{m_rcBarEdit, m_rcBarSearch, m_rcBarLink2, m_rcBarLink1, m_rcBarClose};
    switch (BarPressTarget(areas, point)) {
    case BarTarget::Link1:
        OpenUrl(WebSettings::kBarLink1);
        return;
    case BarTarget::Search:
        SearchWeb(pWnd);
        return;
    case BarTarget::Link2:
        OpenUrl(WebSettings::kBarLink2);
        return;
    case BarTarget::Close:
        // Sends the same message that OnRButtonUp sends for a release over HIT_NONE.
        Send(hWnd, WM_NCRBUTTONUP, 0, 0);
        return;
    case BarTarget::Edit:
        if (m_bNotInExcel) BeginSearchEdit(pWnd);
        else SearchWeb(pWnd);
        return;
    case BarTarget::None:
        break;
    }
    if (code == HIT_CANDIDATE) SelectCandidate(hWnd, hit);
    else Send(hWnd, WM_NCLBUTTONDOWN, nFlags, ClientPointParam(point));
}

void CCandidateWindow::OnLButtonUp(CWnd* pWnd, UINT nFlags, POINT point)
{
    // The press that began a drag was not passed on, so its release is swallowed too. This comes
    // before the window check, so the drag ends even with a null pWnd.
    if (m_nDragRow != -1) {
        m_nDragRow = -1;
        return;
    }
    if (pWnd) Send(pWnd->GetSafeHwnd(), WM_NCLBUTTONUP, nFlags, ClientPointParam(point));
}

void CCandidateWindow::OnMouseMove(CWnd* pWnd, UINT nFlags, POINT point)
{
    if (!pWnd) return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    WORD hit = 0;
    const int code = HitTestWindow(pWnd, point, &hit);

    if (nFlags & MK_LBUTTON) {
        if (m_nDragRow == -1) {
            Send(hWnd, WM_NCMOUSEMOVE, nFlags, ClientPointParam(point));
        } else if (code == HIT_ROWHEAD && static_cast<int>(hit) != m_nDragRow) {
            // The held row now sits at the new place, so m_nDragRow must follow it. Dragging from
            // 1 to 3 swaps those two, and going on to 2 then swaps 3 and 2. Without the update,
            // the next move over the same header would swap the rows back.
            SwapRows(pWnd, static_cast<UINT>(m_nDragRow), hit);
            m_nDragRow = hit;
        }
        // With the button held, neither the hover state nor the bar's hot rectangles are updated.
        return;
    }

    if (m_nDrawMethod == 1) {
        RECT rc{};
        pWnd->GetClientRect(&rc);
        const BarHotAreas areas = ComputeBarHotAreas(rc);
        // Stored before the early return below, because OnLButtonDownBar depends on them.
        m_rcBarEdit = areas.rcEdit;
        m_rcBarSearch = areas.rcSearch;
        m_rcBarLink2 = areas.rcLink2;
        m_rcBarLink1 = areas.rcLink1;
        m_rcBarClose = areas.rcClose;
        if (BarPressTarget(areas, point) != BarTarget::None) {
            ShowHandCursor();
            return;
        }
    }

    // DrawCandidates finds the hovered cell from the cursor's position, so a plain repaint is
    // enough to remove the highlight. The flag keeps later moves from repainting again.
    if (g_bCandHover && code != HIT_CANDIDATE) {
        ::InvalidateRect(hWnd, nullptr, TRUE);
        g_bCandHover = FALSE;
    }

    switch (code) {
    case HIT_NONE:
    case HIT_COMPOSITION:
        Send(hWnd, WM_NCMOUSEMOVE, nFlags, ClientPointParam(point));
        break;
    case HIT_OUTSIDE:
        Send(hWnd, WM_MOUSELEAVE, 0, 0);
        break;
    case HIT_CANDIDATE:
        // Every move over a candidate repaints, since the flag does not tell which cell was
        // highlighted and the pointer may have passed to a neighbour.
        g_bCandHover = TRUE;
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ShowHandCursor();
        break;
    case HIT_SEARCH:
    case HIT_ARROW:
    case HIT_ROWHEAD:
        ShowHandCursor();
        break;
    case HIT_EDIT:
        // While the search edit is active the hand cursor is not set over its area, and the move
        // is reported as the mouse leaving.
        if (IsEditActive(hWnd)) Send(hWnd, WM_MOUSELEAVE, 0, 0);
        else ShowHandCursor();
        break;
    default:
        break;
    }
}

void CCandidateWindow::OnRButtonUp(UINT nFlags, POINT point, CWnd* pWnd)
{
    if (!pWnd) return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    WORD hit = 0;
    switch (HitTestWindow(pWnd, point, &hit)) {
    case HIT_NONE:
        Send(hWnd, WM_NCRBUTTONUP, 0, 0);
        break;
    case HIT_CANDIDATE: {
        const UINT row = VisibleRowToIndex(hit & 0xFF);
        const size_t col = (hit >> 8) & 0xFF;
        // Checked in this order because each test relies on the one before: the index, then the
        // row pointer, then the column in that row. Unlike SelectCandidate, which only sends
        // numbers, this reads the candidate's text.
        if (row >= m_vecRows.size() || !m_vecRows[row] || col >= m_vecRows[row]->size()) break;
        // The temporary strings live until the end of the full statement, so both c_str pointers
        // stay valid during the calls.
        OpenUrl(SearchAddress(CandidateQuery((*m_vecRows[row])[col].c_str())).c_str());
        break;
    }
    default:
        break;
    }
}
