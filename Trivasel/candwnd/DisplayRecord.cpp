// The display record: row intake, showing and hiding, placement, the hit
// test, visible rows and row exchange.
#include <algorithm>
#include <climits>
#include "candwnd/Arrange.h"
#include "candwnd/CandidateWindow.h"
#include "engine/KbEngine.h"
#include "candwnd/Placement.h"
#include "candwnd/SearchBox.h"
#include "candwnd/UIProperty.h"

namespace {
// The window's rectangle in the coordinates MoveWindow takes (a child's in
// its parent's client area) equals rc.
bool WindowRectIs(HWND hWnd, const RECT& rc)
{
    RECT cur{};
    if (!::GetWindowRect(hWnd, &cur))
        return false;
    if (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)
        ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hWnd), reinterpret_cast<POINT*>(&cur), 2);
    return ::EqualRect(&cur, &rc) != FALSE;
}

bool IsShown(HWND hWnd)
{
    return (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Hiding a hidden window still costs the window system a round of messages.
void Hide(HWND hWnd)
{
    if (IsShown(hWnd))
        ::ShowWindow(hWnd, SW_HIDE);
}
}  // namespace

void CCandidateWindow::SetProperty(UIProperty* prop)
{
    m_pProperty = prop;
    if (!prop || !::IsWindow(prop->hWnd))
        return;
    CWnd* pWnd = CWnd::FromHandle(prop->hWnd);
    if (!pWnd)
        return;
    if (!ShouldShow(pWnd)) {
        m_layout.Clear();
        return;
    }
    RefreshRows(UINT(std::max(m_nWordLibCount, 0)));
    MeasureLayout(pWnd);
    PlaceWindow(pWnd, ArrangeLayout(pWnd));
    const SearchEditRecord* rec = FindEditRecord(prop->hWnd);
    if (rec && rec->bActive)
        PlaceEditBox(pWnd, FALSE);
    // A size kept through a search has sent no size message: the edit area
    // cut out for the box would stay a hole in the window.
    if (!IsEditActive(prop->hWnd))
        ApplyWindowRegion(pWnd);
    if (!IsShown(prop->hWnd))
        pWnd->ShowWindow(SW_SHOWNOACTIVATE);
    pWnd->Invalidate(TRUE);
    pWnd->UpdateWindow();
}

BOOL CCandidateWindow::ShouldShow(CWnd* pWnd)
{
    const UIProperty* prop = m_pProperty;
    const HWND hWnd = pWnd->GetSafeHwnd();
    if (prop->bHide) {
        if (m_nEditMode) {
            // A search edit is starting: the window stays, the box shows through its shape.
            if (m_hEditOwner == hWnd)
                ExcludeEditRegion(pWnd);
            return FALSE;
        }
        ApplyWindowRegion(pWnd);
        Hide(hWnd);
        return FALSE;
    }
    SearchEditRecord* rec = FindEditRecord(hWnd);
    if (rec) {
        if (EditBoxAlive(rec) && ::GetFocus() == rec->pEdit->GetSafeHwnd()) {
            rec->bActive = 1;
            m_nEditMode = 0;
        } else {
            rec->bActive = 0;
        }
    }
    if (CompLength(prop))
        return m_nEditMode == 0;
    if (rec && rec->bActive) {
        pWnd->Invalidate(TRUE);
        return FALSE;
    }
    Hide(hWnd);
    return FALSE;
}

void CCandidateWindow::RefreshRows(UINT nRows)
{
    UIProperty* prop = m_pProperty;
    if (!prop || !prop->nCandReady)
        return;
    m_vecRows.clear();
    const std::vector<CandRow>& rows = g_kbEngine.vecCandRows;
    for (size_t i = 0; i < nRows && i < rows.size(); ++i)
        m_vecRows.push_back(&rows[i]);
    prop->bAllRows = g_kbEngine.bAllRows;
    m_nShowRows = int(g_kbEngine.nShowRows);
    m_nCurRow = int(g_kbEngine.nCurRow);
    m_bTag = (m_bTag == 1 && g_kbEngine.bPerListRows) ? 1 : 0;
    m_nDragRow = -1;
}

void CCandidateWindow::PlaceWindow(CWnd* pWnd, SIZE size)
{
    const UIProperty* prop = m_pProperty;
    if (!prop || !pWnd)
        return;  // no record yet: the window stays where it is
    PlacementInput in;
    POINT def{15, 15};
    if (prop->hWndFocus && ::ClientToScreen(prop->hWndFocus, &def))
        in.ptDefault = def;
    in.pRequested = prop->pWndPos;
    in.size = size;

    // While the focus is in this window's own search box the window keeps its place.
    const RECT unset{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    RECT keep = unset;
    KeepRectWhileEditing(pWnd, &keep);
    if (keep.left != unset.left || keep.top != unset.top)
        in.pKeep = &keep;

    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &in.work, 0);
    const RECT rc = PlaceRect(in);
    if (prop->pWndPos) {
        prop->pWndPos->x = rc.left;
        prop->pWndPos->y = rc.top;
    }
    // An unchanged rectangle is not moved again: the window procedure sees no
    // position change, and the repaint below follows anyway.
    if (!WindowRectIs(pWnd->GetSafeHwnd(), rc))
        pWnd->MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

BOOL CCandidateWindow::SwapRows(CWnd* pWnd, UINT nVisibleA, UINT nVisibleB)
{
    UIProperty* prop = m_pProperty;
    const UINT a = VisibleRowToIndex(nVisibleA), b = VisibleRowToIndex(nVisibleB);
    // Both rows must exist in the window's references and in the core's row order before either changes.
    if (!prop || !prop->pRowOrder)
        return FALSE;
    CoreU32Seq& order = *prop->pRowOrder;
    if (a >= m_vecRows.size() || b >= m_vecRows.size() || a >= order.size() || b >= order.size())
        return FALSE;
    std::swap(m_vecRows[a], m_vecRows[b]);
    if (pWnd) {
        MeasureLayout(pWnd);
        ArrangeLayout(pWnd);
    }
    if (m_nCurRow == int(a))
        m_nCurRow = int(b);
    else if (m_nCurRow == int(b))
        m_nCurRow = int(a);
    std::swap(order[a], order[b]);
    if (pWnd)
        pWnd->Invalidate(TRUE);
    return TRUE;
}

int CCandidateWindow::HitTest(const RECT* pClient, POINT pt, WORD* pHit)
{
    return HitTestLayout(m_layout, pClient, pt, pHit);
}

UINT CCandidateWindow::VisibleRowToIndex(UINT nVisible)
{
    return VisibleRowToEngineRow(m_vecRows.data(), m_vecRows.size(), m_nWordLibCount, nVisible, m_nDrawMethod == 1,
                                 m_nCurRow);
}
