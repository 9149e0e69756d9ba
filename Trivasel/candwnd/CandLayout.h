// The candidate window's cell grid: where the composition text, every
// candidate, every row label and the three controls lie in the client area.
// Measuring writes the sizes, arranging the positions; everything else reads.
#pragma once
#include <windows.h>
#include <vector>

// Hit codes of the window's hit test.
enum : int {
    HIT_NONE = 0,
    HIT_OUTSIDE = 1,
    HIT_COMPOSITION = 2,
    HIT_CANDIDATE = 3,
    HIT_SEARCH = 4,
    HIT_EDIT = 5,
    HIT_ARROW = 6,
    HIT_ROWHEAD = 7,
};

struct CandCell {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

class CCandLayout {
public:
    void SetCellPos(UINT row, UINT col, POINT pt);
    void SetCellSize(UINT row, UINT col, SIZE sz);
    POINT GetCellPos(UINT row, UINT col) const;
    SIZE GetCellSize(UINT row, UINT col) const;
    RECT GetCellRect(UINT row, UINT col) const;
    UINT GetCellCount(UINT row) const;
    UINT GetRowCount() const;
    RECT GetRowHeadRect(UINT row) const;
    SIZE GetMaxCellSize(UINT row) const;
    POINT GetMaxRight() const;
    RECT GetMaxBottom() const;
    void Clear();

    // Row headers grow on demand like the cells; out-of-range reads give zeros.
    void SetRowHeadSize(UINT row, SIZE sz);
    void SetRowHeadPos(UINT row, POINT pt);
    UINT GetRowHeadCount() const;
    // Empties the rows and keeps the row headers (the start of measuring).
    void ClearRows();

    POINT m_ptComp{};
    SIZE m_szComp{};
    std::vector<std::vector<CandCell>> m_rows;
    std::vector<CandCell> m_rowHeads;
    POINT m_ptSearch{};
    SIZE m_szSearch{};
    POINT m_ptEdit{};
    SIZE m_szEdit{};
    POINT m_ptArrow{};
    SIZE m_szArrow{};

private:
    CandCell& Grow(UINT row, UINT col);
    CandCell& GrowHead(UINT row);
    const CandCell* Find(UINT row, UINT col) const;
};

// A position and size pair as a rectangle (x, y, x + cx, y + cy).
inline RECT MakeRect(POINT pt, SIZE sz)
{
    return RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy};
}
