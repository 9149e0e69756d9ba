// Arranging with four different skin distances (the second fixture skin's
// 5, 8, 9 and 2): each term must take its own distance, so one swapped for
// another moves something in every orientation.
#include <gtest/gtest.h>
#include <vector>
#include "candwnd/Arrange.h"
#include "candwnd/CandLayout.h"

namespace {
RECT R(int x, int y, int cx, int cy)
{
    return RECT{x, y, x + cx, y + cy};
}
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top) + ")";
}

// Sizes as measuring would leave them: composition 32 x compHeight, row
// labels 24 x 12 (0 x 0 without labels), the given cells, the controls.
CCandLayout Measured(const std::vector<std::vector<SIZE>>& rows, BOOL tag, BOOL box, int compHeight = 16)
{
    CCandLayout l;
    l.m_szComp = SIZE{32, compHeight};
    for (UINT r = 0; r < rows.size(); ++r) {
        l.SetRowHeadSize(r, tag ? SIZE{24, 12} : SIZE{0, 0});
        for (UINT c = 0; c < rows[r].size(); ++c) l.SetCellSize(r, c, rows[r][c]);
    }
    l.m_szEdit = box ? SIZE{120, 16} : SIZE{0, 0};
    l.m_szSearch = SIZE{25, 25};
    l.m_szArrow = SIZE{15, 15};
    return l;
}

ArrangeInput Distinct(BOOL horizontal, int drawMethod, BOOL tag, BOOL box, int fontSize = 16)
{
    ArrangeInput in;
    in.bHorizontal = horizontal;
    in.nDrawMethod = drawMethod;
    in.bTag = tag;
    in.bHasEditBox = box;
    in.nPYHeight = 5;
    in.nPYleftDistance = 8;
    in.nHZleftDistance = 9;
    in.nDivLine = 2;
    in.nFontSize = fontSize;
    return in;
}
}  // namespace

TEST(ArrangeDistances, EachTermTakesItsOwnDistance)
{
    const std::vector<std::vector<SIZE>> twoRows = {{{32, 16}, {40, 16}}, {{24, 16}}};
    struct Row {
        const char* what;
        BOOL horizontal;
        int drawMethod;
        BOOL tag, box;
        std::vector<std::vector<SIZE>> rows;
        SIZE size;
        RECT comp, head0, cell00, cell01, cell10, edit, search, arrow;
    } table[] = {
        // comp at (nHZleftDistance, nPYHeight); rows from nPYHeight + 16 + nDivLine + 3 + nPYHeight.
        {"horizontal", 1, 0, 1, 1, twoRows, {189, 72},
         R(9, 5, 32, 16), R(9, 33, 24, 12), R(39, 31, 32, 16), R(82, 31, 40, 16), R(39, 53, 24, 16),
         R(41, 5, 120, 16), R(161, 5, 25, 25), R(171, 31, 15, 15)},
        // comp at (nPYleftDistance, nPYHeight); columns from nHZleftDistance, labels at
        // nPYHeight + 16 + 3 + 3 + nPYHeight; the box from nPYleftDistance.
        {"vertical", 0, 0, 1, 1, twoRows, {157, 107},
         R(8, 5, 32, 16), R(9, 32, 24, 12), R(9, 47, 32, 16), R(9, 69, 40, 16), R(65, 47, 24, 16),
         R(8, 88, 124, 16), R(132, 88, 25, 25), R(139, 47, 15, 15)},
        // A bar: one row, no labels; the box 291 left of the right edge at nPYHeight.
        {"bar", 1, 1, 0, 1, {{{24, 16}, {30, 16}}}, {419, 53},
         R(9, 5, 32, 16), R(9, 39, 0, 0), R(9, 31, 24, 16), R(44, 31, 30, 16), R(0, 0, 0, 0),
         R(128, 5, 120, 16), R(248, 5, 25, 25), R(401, 31, 15, 15)},
    };
    for (const Row& t : table) {
        SCOPED_TRACE(t.what);
        CCandLayout l = Measured(t.rows, t.tag, t.box);
        const SIZE size = ArrangeCells(l, Distinct(t.horizontal, t.drawMethod, t.tag, t.box));
        EXPECT_EQ(t.size.cx, size.cx);
        EXPECT_EQ(t.size.cy, size.cy);
        const std::pair<const char*, std::pair<RECT, RECT>> rects[] = {
            {"composition", {MakeRect(l.m_ptComp, l.m_szComp), t.comp}},
            {"label 0", {l.GetRowHeadRect(0), t.head0}},
            {"cell 0,0", {l.GetCellRect(0, 0), t.cell00}},
            {"cell 0,1", {l.GetCellRect(0, 1), t.cell01}},
            {"cell 1,0", {l.GetCellRect(1, 0), t.cell10}},
            {"edit", {MakeRect(l.m_ptEdit, l.m_szEdit), t.edit}},
            {"search", {MakeRect(l.m_ptSearch, l.m_szSearch), t.search}},
            {"arrow", {MakeRect(l.m_ptArrow, l.m_szArrow), t.arrow}},
        };
        for (const auto& r : rects)
            EXPECT_TRUE(Same(r.second.first, r.second.second))
                << r.first << ": " << Show(r.second.first) << " instead of " << Show(r.second.second);
    }
}

TEST(ArrangeDistances, VerticalWithNothingFoundCoversTheSearchButton)
{
    // No rows and no box: the button stands at (width - 28, nPYHeight); with a
    // small font the strip's spacing alone would end above its bottom.
    struct Case {
        int fontSize, pyHeight;
        LONG cx, cy;
    } cases[] = {
        {8, 5, 32 + 8 + 25 + 3, 5 + 25},            // 5 + 8 + 3 + 6 + 5 = 27 would cut the button
        {12, 3, 32 + 8 + 25 + 3, 3 + 25},           // 3 + 12 + 3 + 6 + 3 = 27
        {16, 5, 32 + 8 + 25 + 3, 5 + 16 + 3 + 6 + 5},   // the strip's spacing is the larger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontSize);
        CCandLayout l = Measured({}, 0, 0, c.fontSize);
        ArrangeInput in = Distinct(0, 0, 0, 0, c.fontSize);
        in.nPYHeight = c.pyHeight;
        const SIZE size = ArrangeCells(l, in);
        EXPECT_EQ(c.cx, size.cx);
        EXPECT_EQ(c.cy, size.cy);
        EXPECT_TRUE(Same(MakeRect(l.m_ptSearch, l.m_szSearch), R(c.cx - 28, c.pyHeight, 25, 25)));
        EXPECT_LE(l.m_ptSearch.y + l.m_szSearch.cy, size.cy);
    }
}
