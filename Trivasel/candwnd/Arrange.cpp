/*
 * Turns candidate rows and composition text into a grid of sizes and positions, then answers which
 * element lies under a point. MeasureCells must run before ArrangeCells, because arranging reads
 * the stored sizes; hit testing needs both. Within arranging, each element is placed from the one
 * before it, so the loops must run in ascending order. Rows are numbered by visibility, not by
 * engine index, and VisibleRowToEngineRow converts back.
 */
#include "candwnd/Arrange.h"
#include <algorithm>
#include "GbkText.h"

namespace {

// Right and bottom are outside, so neighbouring rectangles do not share a point and a zero-sized
// one, such as the edit area without an edit box, is not hit.
bool Contains(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace

size_t CompositionHeadLength(const char* text, size_t len)
{
    return GbkChineseHeadLength(text, len);
}

// Sums two widths: the Chinese head in the Hz font and the rest in the En font. The height does
// not come from the measurer, so empty text still keeps a strip of 16 or nFontSize.
SIZE MeasureCompText(const char* comp, size_t len, int nDrawMethod, int nFontSize, TextMeasurer& m)
{
    SIZE sz{0, 0};
    if (len) {
        size_t n = CompositionHeadLength(comp, len);
        if (n)
            sz.cx += m.Extent(TextFont::Hz, comp, int(n)).cx;
        if (n < len)
            sz.cx += m.Extent(TextFont::En, comp + n, int(len - n)).cx;
    }
    sz.cy = nDrawMethod != 0 ? 16 : nFontSize;
    return sz;
}

void MeasureCells(CCandLayout& layout, const MeasureInput& in, TextMeasurer& m)
{
    layout.ClearRows();

    SIZE comp = MeasureCompText(in.comp, in.compLen, in.nDrawMethod, in.nFontSize, m);
    // With the default margin of 5 this adds 18 to the text width.
    comp.cx += 8 + 2 * in.nCompMargin;
    layout.m_szComp = comp;

    SIZE label{0, 0};
    if (in.bTag && in.firstLibName)
        label = m.Extent(TextFont::Tip, in.firstLibName->c_str(), int(in.firstLibName->size()));
    // All row headers get the first library's label size, so they are equally wide; without a tag
    // or name they are zero.
    for (int i = 0; i < in.nWordLibCount; ++i)
        layout.SetRowHeadSize(UINT(i), label);

    const VisibleRows visible{in.rows, in.nRows, in.nWordLibCount, in.nDrawMethod == 1, in.nCurRow, in.nShowRows};
    // v counts only visible rows: if engine row 0 is empty, row 1 is stored as layout row 0. Empty
    // rows are skipped, so each stored row has a cell 0, on which arranging relies.
    ForEachVisibleRow(visible, [&](size_t r, UINT v) {
        const std::vector<std::string>& row = *in.rows[r];
        for (size_t c = 0; c < row.size(); ++c)
            layout.SetCellSize(v, UINT(c), m.Extent(TextFont::Hz, row[c].c_str(), int(row[c].size())));
        return true;
    });

    layout.m_szEdit = in.bHasEditBox ? SIZE{120, 16} : SIZE{0, 0};
    layout.m_szSearch = SIZE{25, 25};
    layout.m_szArrow = SIZE{15, 15};
}

namespace {

int CellBottom(const CCandLayout& l, UINT r, UINT c)
{
    return l.GetCellRect(r, c).bottom;
}

SIZE ArrangeHorizontal(CCandLayout& l, const ArrangeInput& in)
{
    l.m_ptComp = POINT{in.nHZleftDistance, in.nPYHeight};
    // With the default distances and a 16-high strip this is 6 + 16 + 3 + 3 + 6 = 34.
    const int firstTop = l.m_ptComp.y + l.m_szComp.cy + in.nDivLine + in.nPYBottomGap + in.nPYHeight;
    const UINT rows = l.GetRowCount();
    for (UINT r = 0; r < rows; ++r) {
        RECT head = l.GetRowHeadRect(r);
        // Centres the label on the row's first cell: a 20-high cell and a 12-high label give an
        // offset of 4.
        const int half = (l.GetCellSize(r, 0).cy - (head.bottom - head.top)) / 2;
        const int headY = r == 0 ? firstTop + half : CellBottom(l, r - 1, 0) + 6 + half;
        l.SetRowHeadPos(r, POINT{in.nHZleftDistance, headY});

        const int y = r == 0 ? firstTop : CellBottom(l, r - 1, 0) + in.nRowGap;
        const UINT cells = l.GetCellCount(r);
        for (UINT c = 0; c < cells; ++c) {
            // Each row starts at the right edge of header 0, which is therefore positioned before
            // any cell.
            const int x = c == 0 ? l.GetRowHeadRect(0).right + (in.bTag ? 6 : 0)
                                 : l.GetCellRect(r, c - 1).right + in.nCandGap;
            l.SetCellPos(r, c, POINT{x, y});
        }
    }

    const int E = in.nDrawMethod != 0 ? 230 : 0;
    int width = std::max<int>(l.m_szArrow.cx + l.GetMaxRight().x,
                              l.m_szComp.cx + l.m_ptComp.x + l.m_szSearch.cx + l.m_szEdit.cx + E) + 3;
    int height;
    if (rows)
        height = CellBottom(l, rows - 1, 0) + (in.nDrawMethod != 0 ? 6 : 3);
    else
        height = l.m_ptComp.y + l.m_szComp.cy + 2 * in.nPYHeight + in.nDivLine + in.nPYBottomGap + in.nFontSize;
    if (in.nDrawMethod != 0 && in.nBarBackgroundWidth > 0)
        width = std::max(width, in.nBarBackgroundWidth);

    // The 291 matches the left edge of rcEdit in ComputeBarHotAreas; the two must change together.
    const int editX = in.nDrawMethod == 1 ? width - 291 : width - l.m_szEdit.cx - l.m_szSearch.cx - 3;
    l.m_ptEdit = POINT{editX, in.nPYHeight};
    l.m_ptSearch = POINT{editX + l.m_szEdit.cx, in.nPYHeight};
    return SIZE{width, height};
}

// Each layout row becomes a column here: candidates run downwards and the next row stands to the
// right.
SIZE ArrangeVertical(CCandLayout& l, const ArrangeInput& in)
{
    l.m_ptComp = POINT{in.nPYleftDistance, in.nPYHeight};
    const int headY = l.m_ptComp.y + l.m_szComp.cy + in.nPYBottomGap + 3 + in.nPYHeight;
    const UINT rows = l.GetRowCount();
    for (UINT r = 0; r < rows; ++r) {
        // The next column clears the widest cell of the previous one: x 6, width 80 and gap 16
        // give 102.
        const int x = r == 0 ? in.nHZleftDistance
                             : l.GetCellPos(r - 1, 0).x + l.GetMaxCellSize(r - 1).cx + in.nRowHeadGap;
        l.SetRowHeadPos(r, POINT{x, headY});
        const UINT cells = l.GetCellCount(r);
        for (UINT c = 0; c < cells; ++c) {
            const int y = c == 0 ? l.GetRowHeadRect(0).bottom + (in.bHasEditBox ? 3 : 0)
                                 : CellBottom(l, r, c - 1) + 6;
            l.SetCellPos(r, c, POINT{x, y});
        }
    }

    const SIZE comp = l.m_szComp;
    const POINT compPt = l.m_ptComp;
    int width, height;
    int x0 = 0, lastCx = 0;
    if (rows) {
        // A single column counts as x 0. With two, the last at 102 and 60 wide, the default gap
        // and arrow make the width at least 16 + 15 + 102 + 60 + 3 = 196.
        x0 = rows - 1 != 0 ? l.GetCellPos(rows - 1, 0).x : 0;
        lastCx = l.GetMaxCellSize(rows - 1).cx;
    }
    if (in.bHasEditBox) {
        width = std::max<int>(comp.cx + compPt.x, in.nHZleftDistance + l.m_szEdit.cx + l.m_szSearch.cx);
        if (rows) {
            width = std::max<int>(width, in.nRowHeadGap + l.m_szArrow.cx + x0 + lastCx) + 3;
            height = l.GetMaxBottom().bottom + 6 + l.m_szEdit.cy;
        } else {
            height = comp.cy + compPt.y + l.m_szEdit.cy + in.nPYBottomGap + 6 + in.nPYHeight;
        }
    } else if (rows) {
        width = std::max<int>(comp.cx + compPt.x + l.m_szSearch.cx, in.nRowHeadGap + l.m_szArrow.cx + lastCx + x0) + 3;
        height = l.GetMaxBottom().bottom + 3;
    } else {
        // Text typed, nothing found: cover the composition strip and the search
        // button, which stands at the top right (below a small font's strip).
        width = comp.cx + compPt.x + l.m_szSearch.cx + 3;
        height = std::max<int>(compPt.y + comp.cy + in.nPYBottomGap + 6 + in.nPYHeight,
                               in.nPYHeight + l.m_szSearch.cy);
    }

    // Uses the measured edit height, which is also part of the window height: cells ending at 100
    // give height 122 and an edit top of 103.
    l.m_ptEdit = POINT{in.nPYleftDistance, height - l.m_szEdit.cy - 3};
    if (in.bHasEditBox) {
        // Replaces the measured width of 120 with the space left: 200 - 25 - 6 = 169. The search
        // button's position follows from it, so this comes first.
        l.m_szEdit = SIZE{width - l.m_szSearch.cx - in.nPYleftDistance, 16};
        l.m_ptSearch = POINT{l.m_ptEdit.x + l.m_szEdit.cx, l.m_ptEdit.y};
    } else {
        l.m_ptSearch = POINT{width - l.m_szSearch.cx - 3, in.nPYHeight};
    }
    return SIZE{width, height};
}

}  // namespace

SIZE ArrangeCells(CCandLayout& layout, const ArrangeInput& in)
{
    SIZE size = in.bHorizontal ? ArrangeHorizontal(layout, in) : ArrangeVertical(layout, in);
    // Level with the first candidate, or at y 0 when there is none, since GetCellPos then returns
    // zeros.
    layout.m_ptArrow = POINT{size.cx - layout.m_szArrow.cx - 3, layout.GetCellPos(0, 0).y};
    return size;
}

// The first match wins, with composition and controls ahead of the rows. *pHit is left untouched
// for codes that carry no value.
int HitTestLayout(const CCandLayout& l, const RECT* pClient, POINT pt, WORD* pHit)
{
    if (pClient && !IsRectEmpty(pClient) && !Contains(*pClient, pt))
        return HIT_OUTSIDE;
    if (Contains(MakeRect(l.m_ptComp, l.m_szComp), pt))
        return HIT_COMPOSITION;
    if (Contains(MakeRect(l.m_ptSearch, l.m_szSearch), pt))
        return HIT_SEARCH;
    if (Contains(MakeRect(l.m_ptArrow, l.m_szArrow), pt))
        return HIT_ARROW;
    if (Contains(MakeRect(l.m_ptEdit, l.m_szEdit), pt))
        return HIT_EDIT;
    const UINT rows = l.GetRowCount();
    for (UINT v = 0; v < rows; ++v) {
        if (Contains(l.GetRowHeadRect(v), pt)) {
            if (pHit)
                *pHit = WORD(v);
            return HIT_ROWHEAD;
        }
        const UINT cells = l.GetCellCount(v);
        for (UINT c = 0; c < cells; ++c) {
            if (Contains(l.GetCellRect(v, c), pt)) {
                if (pHit)
                    *pHit = WORD(((c & 0xFF) << 8) | (v & 0xFF));
                return HIT_CANDIDATE;
            }
        }
    }
    return HIT_NONE;
}

UINT VisibleRowToEngineRow(const CandRowRef* rows, size_t nRows, int nWordLibCount, UINT v, BOOL bBarSkin,
                           int nCurRow)
{
    // Stays ROW_NONE when the walk ends before reaching v. With only engine rows 1 and 3 filled, v
    // = 1 finds 3.
    UINT found = ROW_NONE;
    ForEachVisibleRow(VisibleRows{rows, nRows, nWordLibCount, bBarSkin, nCurRow, 0}, [&](size_t r, UINT visible) {
        if (visible != v)
            return true;
        found = UINT(r);
        return false;
    });
    return found;
}
