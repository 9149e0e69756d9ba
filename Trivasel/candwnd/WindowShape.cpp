// The outline of a core window: its client rectangle less the skin's corner
// masks, and less the edit area while its search box shows through. A window
// is given a new region only when its size, its cut-out or the skin changed:
// every SetWindowRgn makes the window system move and repaint the window.
#include "candwnd/CandidateWindow.h"

namespace {
// The masks are placed on the window with the fixed frame cell size.
constexpr int kCornerOffset = 6;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

void CCandidateWindow::ShapeWindow(CWnd* pWnd, BOOL bCutEdit)
{
    if (!pWnd || !pWnd->IsWindow()) return;
    const HWND hWnd = pWnd->GetSafeHwnd();
    RECT rc{};
    pWnd->GetClientRect(&rc);
    const RECT cut = bCutEdit ? MakeRect(m_layout.m_ptEdit, m_layout.m_szEdit) : RECT{};

    auto known = m_mapShape.find(hWnd);
    if (known != m_mapShape.end() && SameRect(known->second.client, rc) && SameRect(known->second.cut, cut))
        return;

    ScopedRgn shape(::CreateRectRgnIndirect(&rc));
    if (!shape) return;
    const POINT offsets[4] = {
        {0, 0},                                                   // top-left
        {0, rc.bottom - kCornerOffset},                           // bottom-left
        {rc.right - kCornerOffset, 0},                            // top-right
        {rc.right - kCornerOffset, rc.bottom - kCornerOffset},    // bottom-right
    };
    for (int i = 0; i < 4; ++i) {
        if (!m_hRgnCorner[i]) continue;
        ScopedRgn moved(::CreateRectRgn(0, 0, 0, 0));
        if (!moved) return;
        ::CombineRgn(moved, m_hRgnCorner[i], nullptr, RGN_COPY);
        ::OffsetRgn(moved, offsets[i].x, offsets[i].y);
        ::CombineRgn(shape, shape, moved, RGN_DIFF);
    }
    if (bCutEdit) {
        ScopedRgn edit(::CreateRectRgnIndirect(&cut));
        if (!edit) return;
        ::CombineRgn(shape, shape, edit, RGN_DIFF);
    }
    // From here on the window owns the region.
    if (!pWnd->SetWindowRgn(shape, TRUE)) return;
    shape.release();
    m_mapShape[hWnd] = WindowShapeState{rc, cut};
    if (bCutEdit) pWnd->Invalidate(TRUE);
}

void CCandidateWindow::ApplyWindowRegion(CWnd* pWnd)
{
    ShapeWindow(pWnd, FALSE);
}

void CCandidateWindow::ExcludeEditRegion(CWnd* pWnd)
{
    // Cut from the skin's shape, not from whatever region the window holds:
    // an edit area that moved leaves no old hole behind.
    ShapeWindow(pWnd, TRUE);
}

void CCandidateWindow::OnSize(CWnd* pWnd, UINT, int, int)
{
    if (!pWnd) return;
    ShapeWindow(pWnd, IsEditActive(pWnd->GetSafeHwnd()));
}

void CCandidateWindow::ForgetWindowShapes()
{
    m_mapShape.clear();
}
