// The display record: row intake, showing and hiding, placement, the hit
// test, visible rows and row exchange.
#include <algorithm>
#include "Arrange.h"
#include "CandidateWindow.h"
#include "UIProperty.h"

int CCandidateWindow::HitTest(const RECT* pClient, POINT pt, WORD* pHit)
{
    return HitTestLayout(m_layout, pClient, pt, pHit);
}

UINT CCandidateWindow::VisibleRowToIndex(UINT nVisible)
{
    return VisibleRowToEngineRow(m_vecRows.data(), m_vecRows.size(), m_nWordLibCount, nVisible, m_nDrawMethod == 1,
                                 m_nCurRow);
}
