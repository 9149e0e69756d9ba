/*
 * Stores the cells and row headers that the measuring and arranging passes fill. Setters grow the
 * tables on demand, while getters go through bounds checks and return zeros for anything absent,
 * so callers may ask about an empty grid. Cells and headers are separate tables whose counts can
 * differ.
 */
#include "candwnd/CandLayout.h"
#include <algorithm>

// Skipped rows stay empty and skipped columns become zero cells. The returned reference lasts only
// until the next growth, which may move the storage.
CandCell& CCandLayout::Grow(UINT row, UINT col)
{
    if (m_rows.size() < size_t(row) + 1)
        m_rows.resize(size_t(row) + 1);
    std::vector<CandCell>& r = m_rows[row];
    if (r.size() < size_t(col) + 1)
        r.resize(size_t(col) + 1);
    return r[col];
}

CandCell& CCandLayout::GrowHead(UINT row)
{
    if (m_rowHeads.size() < size_t(row) + 1)
        m_rowHeads.resize(size_t(row) + 1);
    return m_rowHeads[row];
}

const CandCell* CCandLayout::Find(UINT row, UINT col) const
{
    if (row >= m_rows.size() || col >= m_rows[row].size())
        return nullptr;
    return &m_rows[row][col];
}

// Changes the position only, so the size stored by measuring survives arranging.
void CCandLayout::SetCellPos(UINT row, UINT col, POINT pt)
{
    CandCell& c = Grow(row, col);
    c.x = pt.x;
    c.y = pt.y;
}

void CCandLayout::SetCellSize(UINT row, UINT col, SIZE sz)
{
    CandCell& c = Grow(row, col);
    c.cx = sz.cx;
    c.cy = sz.cy;
}

POINT CCandLayout::GetCellPos(UINT row, UINT col) const
{
    const CandCell* c = Find(row, col);
    return c ? POINT{c->x, c->y} : POINT{0, 0};
}

SIZE CCandLayout::GetCellSize(UINT row, UINT col) const
{
    const CandCell* c = Find(row, col);
    return c ? SIZE{c->cx, c->cy} : SIZE{0, 0};
}

RECT CCandLayout::GetCellRect(UINT row, UINT col) const
{
    const CandCell* c = Find(row, col);
    return c ? RECT{c->x, c->y, c->x + c->cx, c->y + c->cy} : RECT{0, 0, 0, 0};
}

UINT CCandLayout::GetCellCount(UINT row) const
{
    return row < m_rows.size() ? UINT(m_rows[row].size()) : 0;
}

UINT CCandLayout::GetRowCount() const
{
    return UINT(m_rows.size());
}

RECT CCandLayout::GetRowHeadRect(UINT row) const
{
    if (row >= m_rowHeads.size())
        return RECT{0, 0, 0, 0};
    const CandCell& h = m_rowHeads[row];
    return RECT{h.x, h.y, h.x + h.cx, h.y + h.cy};
}

// The two maxima are independent and may come from different cells: 80x16 and 60x20 give 80x20.
SIZE CCandLayout::GetMaxCellSize(UINT row) const
{
    SIZE m{0, 0};
    if (row >= m_rows.size())
        return m;
    for (const CandCell& c : m_rows[row]) {
        m.cx = std::max<LONG>(m.cx, c.cx);
        m.cy = std::max<LONG>(m.cy, c.cy);
    }
    return m;
}

// Looks only at the last cell of each row, which is the rightmost when rows run horizontally; y
// stays 0.
POINT CCandLayout::GetMaxRight() const
{
    POINT p{0, 0};
    for (const auto& r : m_rows)
        if (!r.empty())
            p.x = std::max<LONG>(p.x, r.back().x + r.back().cx);
    return p;
}

// The counterpart for vertical rows, where the last cell is the lowest; only bottom is filled in.
RECT CCandLayout::GetMaxBottom() const
{
    RECT rc{0, 0, 0, 0};
    for (const auto& r : m_rows)
        if (!r.empty())
            rc.bottom = std::max<LONG>(rc.bottom, r.back().y + r.back().cy);
    return rc;
}

// The search and edit rectangles keep their values until the next measuring and arranging.
void CCandLayout::Clear()
{
    m_rows.clear();
    m_rowHeads.clear();
    m_ptComp = POINT{0, 0};
    m_szComp = SIZE{0, 0};
    m_ptArrow = POINT{0, 0};
    m_szArrow = SIZE{0, 0};
}

void CCandLayout::SetRowHeadSize(UINT row, SIZE sz)
{
    CandCell& h = GrowHead(row);
    h.cx = sz.cx;
    h.cy = sz.cy;
}

void CCandLayout::SetRowHeadPos(UINT row, POINT pt)
{
    CandCell& h = GrowHead(row);
    h.x = pt.x;
    h.y = pt.y;
}

UINT CCandLayout::GetRowHeadCount() const
{
    return UINT(m_rowHeads.size());
}

void CCandLayout::ClearRows()
{
    m_rows.clear();
}
