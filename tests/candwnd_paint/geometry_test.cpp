// Cell grid, arranging, hit testing, visible rows and placement: pure
// functions checked against hand-computed tables.
#include <gtest/gtest.h>
#include <climits>
#include "candwnd/Arrange.h"
#include "candwnd/CandLayout.h"
#include "candwnd/Placement.h"

// Checks the layout arithmetic without a window or real fonts. Measuring turns rows of text into
// sizes in a grid object, arranging then gives those sizes positions and returns the window size,
// and hit testing reads the finished grid to name what lies under a point. Measuring therefore has
// to come before arranging, and both get the same settings. The visible-row functions tie a grid
// row back to its engine row, and placement moves a finished size into the work area. Expected
// values are worked out by hand from a fake measurer with fixed widths.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Stands at global scope like the comparison above, because RECT is a global type and the test
// library finds operators through the namespace of their argument. Inside the unnamed namespace
// they would not be found. Prints the four edges, not the size.
static std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {
// Takes a corner and a size, while RECT stores edges: R(10, 20, 5, 6) is {10, 20, 15, 26}.
RECT R(int x, int y, int cx, int cy)
{
    return RECT{x, y, x + cx, y + cy};
}

// Fixed advance per byte, fixed height per font: enough to check arithmetic.
class FakeMeasurer : public TextMeasurer {
public:
    // The text itself is ignored and only its byte count matters, so a two-byte character is twice
    // as wide as an ASCII one. In the Hz font "1.bb" has 4 bytes and measures 32 x 16.
    SIZE Extent(TextFont f, const char*, int len) override
    {
        switch (f) {
        case TextFont::Hz: return SIZE{8 * len, 16};
        case TextFont::En: return SIZE{7 * len, 18};
        default: return SIZE{6 * len, 12};
        }
    }
};

TEST(CandLayout, GrowsOnDemandAndAnswersZerosOutOfRange)
{
    CCandLayout l;
    // Writing to row 3, column 2 creates rows 0 to 3, but cells only in row 3; the rows in between
    // exist and stay empty.
    l.SetCellSize(3, 2, SIZE{5, 6});
    ASSERT_EQ(l.GetRowCount(), 4u);
    EXPECT_EQ(l.GetCellCount(0), 0u);
    EXPECT_EQ(l.GetCellCount(2), 0u);
    EXPECT_EQ(l.GetCellCount(3), 3u);
    EXPECT_EQ(l.GetCellRect(3, 0), R(0, 0, 0, 0));
    EXPECT_EQ(l.GetCellRect(3, 2), R(0, 0, 5, 6));
    // Position and size are stored separately, so setting one keeps the other.
    l.SetCellPos(3, 2, POINT{10, 20});
    EXPECT_EQ(l.GetCellRect(3, 2), R(10, 20, 5, 6));

    for (int c = 0; c < 5; ++c)
        l.SetCellSize(0, c, SIZE{1, 1});
    // Cells 0 to 4 exist, so column 5 is the first one past the end; reading it gives zeros and
    // does not grow the row.
    EXPECT_EQ(l.GetCellRect(0, 5), R(0, 0, 0, 0));
    EXPECT_EQ(l.GetCellRect(9, 0), R(0, 0, 0, 0));
    EXPECT_EQ(l.GetCellCount(9), 0u);
    EXPECT_EQ(l.GetRowHeadRect(0), R(0, 0, 0, 0));
    EXPECT_EQ(l.GetMaxCellSize(9).cx, 0);
}

TEST(CandLayout, MaximaLookAtLastCellsAndNeverGoBelowZero)
{
    CCandLayout l;
    l.SetCellSize(2, 0, SIZE{0, 0});
    l.ClearRows();
    l.SetCellSize(1, 0, SIZE{3, 3});  // row 0 stays without cells
    l.SetCellPos(1, 0, POINT{-5, -9});  // right edge -2, bottom -6
    // The maxima start from 0, so cells wholly at negative coordinates do not pull them below it.
    EXPECT_EQ(l.GetMaxRight().x, 0);
    EXPECT_EQ(l.GetMaxBottom().bottom, 0);

    l.SetCellPos(0, 0, POINT{100, 0});  // wide first cell; only last cells count
    l.SetCellSize(0, 0, SIZE{50, 40});
    l.SetCellPos(0, 1, POINT{10, 5});
    l.SetCellSize(0, 1, SIZE{20, 10});
    // The first cell reaches 100 + 50 = 150 but is not looked at; the last one gives 10 + 20 = 30
    // and, downwards, 5 + 10 = 15.
    EXPECT_EQ(l.GetMaxRight().x, 30);
    EXPECT_EQ(l.GetMaxBottom().bottom, 15);
    // Unlike the two maxima above, this one looks at all cells of the row, so the wide first cell
    // counts.
    SIZE m = l.GetMaxCellSize(0);
    EXPECT_EQ(m.cx, 50);
    EXPECT_EQ(m.cy, 40);

    // A grid holding a cell without size and a row without cells must still answer 0.
    CCandLayout empty;
    empty.SetCellSize(0, 0, SIZE{0, 0});
    empty.ClearRows();
    empty.SetCellPos(1, 0, POINT{0, 0});
    EXPECT_EQ(empty.GetMaxRight().x, 0);
}

TEST(CandLayout, ClearKeepsSearchButtonAndEditArea)
{
    CCandLayout l;
    l.SetCellSize(1, 1, SIZE{4, 4});
    l.SetRowHeadSize(2, SIZE{7, 7});
    l.m_ptComp = POINT{1, 2};
    l.m_szComp = SIZE{3, 4};
    l.m_ptArrow = POINT{5, 6};
    l.m_szArrow = SIZE{15, 15};
    l.m_ptSearch = POINT{50, 3};
    l.m_szSearch = SIZE{25, 25};
    l.m_ptEdit = POINT{10, 3};
    l.m_szEdit = SIZE{40, 16};
    l.Clear();
    EXPECT_EQ(l.GetRowCount(), 0u);
    EXPECT_EQ(l.GetRowHeadCount(), 0u);
    EXPECT_EQ(MakeRect(l.m_ptComp, l.m_szComp), R(0, 0, 0, 0));
    EXPECT_EQ(MakeRect(l.m_ptArrow, l.m_szArrow), R(0, 0, 0, 0));
    EXPECT_EQ(MakeRect(l.m_ptSearch, l.m_szSearch), R(50, 3, 25, 25));
    EXPECT_EQ(MakeRect(l.m_ptEdit, l.m_szEdit), R(10, 3, 40, 16));
    WORD hit = 0xFFFF;
    RECT client{0, 0, 200, 50};
    // The kept button spans x 50 to 75 and y 3 to 28, so the point is still found after clearing.
    EXPECT_EQ(HitTestLayout(l, &client, POINT{60, 10}, &hit), HIT_SEARCH);
    EXPECT_EQ(HitTestLayout(l, &client, POINT{20, 10}, &hit), HIT_EDIT);
}

// The text is cut in two: the head is measured in the Hz font and the rest in the En font. Lengths
// are in bytes, so two Chinese characters make a head of 4.
TEST(Measure, CompositionSplitsAtFirstAsciiOrTonedPinyin)
{
    struct Case {
        const char* text;
        size_t head;
    } cases[] = {
        {"ni", 0},
        {"你好ni", 4},
        {"你好", 4},
        {"\xA8\xA6ni", 0},       // a toned pinyin letter first
        {"你\xA8\xA6好", 2},     // everything from the toned letter on is Latin
        {"你\xC4", 3},           // a trailing lone byte stays with the head
        {"", 0},
    };
    FakeMeasurer m;
    for (const Case& c : cases) {
        size_t len = strlen(c.text);
        EXPECT_EQ(CompositionHeadLength(c.text, len), c.head) << c.text;
        SIZE sz = MeasureCompText(c.text, len, 0, 20, m);
        // For the third case the head is 4 and the rest empty: 8 * 4 = 32. For the second it is 8
        // * 4 + 7 * 2 = 46.
        EXPECT_EQ(sz.cx, LONG(8 * c.head + 7 * (len - c.head))) << c.text;
        EXPECT_EQ(sz.cy, 20);
    }
    // With 1 or 2 as the third argument the height is fixed at 16; with 0, as in the loop, it is
    // the 20 passed in.
    EXPECT_EQ(MeasureCompText("", 0, 1, 20, m).cy, 16);
    EXPECT_EQ(MeasureCompText("", 0, 2, 20, m).cy, 16);
}

// Owns the texts and the list of pointers to them. The pointers lead into this object's own data,
// so rows may be emptied or changed in place, but adding rows or copying the object would leave
// the pointers behind.
struct Rows {
    std::vector<std::vector<std::string>> data;
    std::vector<CandRowRef> refs;
    explicit Rows(std::vector<std::vector<std::string>> d) : data(std::move(d))
    {
        for (auto& r : data)
            refs.push_back(&r);
    }
};

// Stores pointers to the rows, the label name and the text, so all three must outlive the result.
// Passing a name also turns the labels on, and the word-library count starts equal to the number
// of rows, so that it limits nothing.
MeasureInput MakeMeasure(const Rows& rows, const std::string* lib, const char* comp = "ni")
{
    MeasureInput in;
    in.comp = comp;
    in.compLen = strlen(comp);
    in.nFontSize = 16;
    in.bTag = lib != nullptr;
    in.firstLibName = lib;
    in.nWordLibCount = int(rows.refs.size());
    in.rows = rows.refs.data();
    in.nRows = rows.refs.size();
    in.nCurRow = 0;
    return in;
}

// Checks which engine rows end up in the grid. An empty row is skipped without taking up a visible
// row, and three limits apply: rows shown, word libraries and engine rows.
TEST(Measure, RowsTakeVisibleRowsAndStopAtRowsShown)
{
    FakeMeasurer m;
    Rows four({{"1.a"}, {}, {"1.bb", "2.c"}, {"1.ddd"}, {"1.e"}});
    struct Case {
        int drawMethod, showRows, curRow, libCount;
        std::vector<UINT> cellsPerRow;
    } cases[] = {
        {0, 0, 0, 5, {1, 2, 1, 1}},  // empty engine row 1 takes no visible row; 0 rows shown: no limit
        {0, 2, 0, 5, {1, 2}},
        {0, 1, 0, 5, {1}},
        {1, 0, 2, 5, {2}},           // bar skin: the current row only
        {1, 0, 1, 5, {}},            // bar skin whose current row is empty
        {0, 0, 0, 3, {1, 2}},        // no more rows than word libraries
        {0, 0, 0, 9, {1, 2, 1, 1}},  // fewer engine rows than word libraries
        {0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CCandLayout l;
        MeasureInput in = MakeMeasure(four, nullptr);
        in.nDrawMethod = c.drawMethod;
        in.nShowRows = c.showRows;
        in.nCurRow = c.curRow;
        in.nWordLibCount = c.libCount;
        MeasureCells(l, in, m);
        // The count is asserted first because the loop below reads the wanted list by visible row.
        ASSERT_EQ(l.GetRowCount(), c.cellsPerRow.size()) << c.drawMethod << "/" << c.showRows << "/" << c.libCount;
        for (size_t v = 0; v < c.cellsPerRow.size(); ++v)
            EXPECT_EQ(l.GetCellCount(UINT(v)), c.cellsPerRow[v]);
    }
    CCandLayout l;
    MeasureCells(l, MakeMeasure(four, nullptr), m);
    // Visible row 1 is engine row 2, since engine row 1 is empty: 4 bytes * 8 = 32, and "2.c"
    // gives 3 * 8 = 24.
    EXPECT_EQ(l.GetCellSize(1, 0).cx, 32);  // "1.bb" of engine row 2
    EXPECT_EQ(l.GetCellSize(1, 1).cx, 24);
    // "ni" is 2 * 7 = 14 wide, and measuring the whole grid adds 18 to the composition's width.
    EXPECT_EQ(l.m_szComp.cx, 14 + 18);
    EXPECT_EQ(l.m_szComp.cy, 16);

    // A null reference counts as a row without candidates.
    std::vector<CandRowRef> refs = {nullptr, &four.data[0]};
    MeasureInput in = MakeMeasure(four, nullptr);
    in.rows = refs.data();
    in.nRows = refs.size();
    // The grid still holds four rows from the measurement above, so the count of 1 also shows that
    // old rows are dropped.
    MeasureCells(l, in, m);
    EXPECT_EQ(l.GetRowCount(), 1u);
}

TEST(Measure, RowHeadersAndControls)
{
    FakeMeasurer m;
    Rows rows({{"1.a"}, {"1.b"}, {"1.c"}});
    std::string lib = "abcd";
    CCandLayout l;
    MeasureInput in = MakeMeasure(rows, &lib);
    in.bHasEditBox = 1;
    MeasureCells(l, in, m);
    ASSERT_EQ(l.GetRowHeadCount(), 3u);
    for (UINT r = 0; r < 3; ++r) {
        RECT h = l.GetRowHeadRect(r);
        // Every label gets the width of the one name given: "abcd" is 4 * 6 = 24, in the 12 high
        // label font.
        EXPECT_EQ(h.right - h.left, 24);
        EXPECT_EQ(h.bottom - h.top, 12);
    }
    EXPECT_EQ(l.m_szEdit.cx, 120);
    EXPECT_EQ(l.m_szEdit.cy, 16);
    EXPECT_EQ(l.m_szSearch.cx, 25);
    EXPECT_EQ(l.m_szArrow.cx, 15);

    in.bTag = 0;
    in.bHasEditBox = 0;
    // Measured into the same grid again: sizes of labels and edit box left from the first pass
    // must go back to zero.
    MeasureCells(l, in, m);
    EXPECT_EQ(l.GetRowHeadRect(2), R(0, 0, 0, 0));
    EXPECT_EQ(l.m_szEdit.cx, 0);

    in.bTag = 1;
    in.firstLibName = nullptr;  // labels on but no name known
    MeasureCells(l, in, m);
    EXPECT_EQ(l.GetRowHeadRect(0), R(0, 0, 0, 0));
}

// The grid of the worked cases: engine rows {"1.aa","2.bbb"}, {}, {"1.c"}.
struct Worked {
    Rows rows{{{"1.aa", "2.bbb"}, {}, {"1.c"}}};
    std::string lib = "abcd";
    FakeMeasurer m;
    CCandLayout l;

    // Measures and then arranges with the same flags and font size; if the two differed, positions
    // would be computed for sizes that do not fit them. Returns the window size, while the
    // positions stay in the grid for the caller to check.
    SIZE Run(BOOL horizontal, BOOL tag, BOOL edit, int drawMethod = 0, int curRow = 0, int barWidth = 0,
             int fontSize = 16)
    {
        MeasureInput mi = MakeMeasure(rows, tag ? &lib : nullptr);
        mi.bHasEditBox = edit;
        mi.nDrawMethod = drawMethod;
        mi.nCurRow = curRow;
        mi.nFontSize = fontSize;
        MeasureCells(l, mi, m);
        ArrangeInput ai;
        ai.bHorizontal = horizontal;
        ai.nDrawMethod = drawMethod;
        ai.bTag = tag;
        ai.bHasEditBox = edit;
        // These distances are shared by all the worked cases below; two of them are equal here, so
        // these cases cannot tell the two left distances apart.
        ai.nPYHeight = 3;
        ai.nPYleftDistance = 10;
        ai.nHZleftDistance = 10;
        ai.nDivLine = 3;
        ai.nFontSize = fontSize;
        ai.nBarBackgroundWidth = barWidth;
        return ArrangeCells(l, ai);
    }
};

TEST(Arrange, HorizontalWithLabelsAndSearchBox)
{
    Worked w;
    SIZE s = w.Run(1, 1, 1);
    EXPECT_EQ(MakeRect(w.l.m_ptComp, w.l.m_szComp), R(10, 3, 32, 16));
    // Rows start at 3 + 16 + 3 + 3 + 3 = 28. The label is 4 lower in height than the cell, so it
    // is centred 2 further down.
    EXPECT_EQ(w.l.GetRowHeadRect(0), R(10, 30, 24, 12));
    // The label ends at 10 + 24 = 34 and the cell starts 6 after it. The next cell follows 11
    // behind the first: 40 + 32 + 11 = 83.
    EXPECT_EQ(w.l.GetCellRect(0, 0), R(40, 28, 32, 16));
    EXPECT_EQ(w.l.GetCellRect(0, 1), R(83, 28, 40, 16));
    EXPECT_EQ(w.l.GetRowHeadRect(1), R(10, 52, 24, 12));
    // Each row lies 22 below the last: the 16 of the cell and 6 between rows.
    EXPECT_EQ(w.l.GetCellRect(1, 0), R(40, 50, 24, 16));
    // The search line is the wider part here: the composition ends at 42, and box, button and
    // margin need 120 + 25 + 3 = 148. The cells end at 123 already.
    EXPECT_EQ(s.cx, 190);
    // The last row ends at 50 + 16 = 66, and 3 are left below it.
    EXPECT_EQ(s.cy, 69);
    EXPECT_EQ(MakeRect(w.l.m_ptEdit, w.l.m_szEdit), R(190 - 148, 3, 120, 16));
    EXPECT_EQ(MakeRect(w.l.m_ptSearch, w.l.m_szSearch), R(190 - 28, 3, 25, 25));
    EXPECT_EQ(MakeRect(w.l.m_ptArrow, w.l.m_szArrow), R(172, 28, 15, 15));
}

TEST(Arrange, HorizontalWithoutLabelsStartsAtLeftDistance)
{
    Worked w;
    SIZE s = w.Run(1, 0, 0);
    EXPECT_EQ(w.l.GetCellRect(0, 0), R(10, 28, 32, 16));
    EXPECT_EQ(w.l.GetCellRect(1, 0), R(10, 50, 24, 16));
    EXPECT_EQ(w.l.GetRowHeadRect(0), R(10, 36, 0, 0));  // half of the cell height below the row top
    // The cells win: the last one ends at 93, which gives 108 against the 67 of the composition
    // line, and the width is 111.
    EXPECT_EQ(s.cx, std::max(15 + 93, 32 + 10 + 25) + 3);
}

TEST(Arrange, Vertical)
{
    Worked w;
    SIZE s = w.Run(0, 1, 0);
    EXPECT_EQ(MakeRect(w.l.m_ptComp, w.l.m_szComp), R(10, 3, 32, 16));
    EXPECT_EQ(w.l.GetRowHeadRect(0), R(10, 28, 24, 12));
    // Without a search box the cells start right at the label's bottom, 28 + 12 = 40.
    EXPECT_EQ(w.l.GetCellRect(0, 0), R(10, 40, 32, 16));
    EXPECT_EQ(w.l.GetCellRect(0, 1), R(10, 62, 40, 16));
    // Columns are spaced by the widest cell of the one before: 10 + 40 + 16 = 66.
    EXPECT_EQ(w.l.GetRowHeadRect(1), R(66, 28, 24, 12));
    EXPECT_EQ(w.l.GetCellRect(1, 0), R(66, 40, 24, 16));
    // The last column ends at 66 + 24 = 90, and 16 + 15 + 3 come after it, which leaves room for
    // the arrow.
    EXPECT_EQ(s.cx, 124);
    // The longest column ends at 62 + 16 = 78, plus 3 below. The edit box has no size but still
    // gets that 78 as its y.
    EXPECT_EQ(s.cy, 81);
    EXPECT_EQ(w.l.m_ptEdit.x, 10);
    EXPECT_EQ(w.l.m_ptEdit.y, 78);
    EXPECT_EQ(w.l.m_szEdit.cx, 0);
    EXPECT_EQ(MakeRect(w.l.m_ptSearch, w.l.m_szSearch), R(96, 3, 25, 25));
    EXPECT_EQ(MakeRect(w.l.m_ptArrow, w.l.m_szArrow), R(106, 40, 15, 15));

    Worked box;
    s = box.Run(0, 1, 1);
    EXPECT_EQ(box.l.GetCellRect(0, 0), R(10, 43, 32, 16));  // 3 below the label bottom
    EXPECT_EQ(box.l.GetCellRect(1, 0), R(66, 43, 24, 16));
    EXPECT_EQ(s.cx, 158);
    EXPECT_EQ(s.cy, 103);
    // The box is stretched to fill its line: 158 - 10 - 25 = 123 instead of the measured 120. It
    // starts 3 below the last cell, at 65 + 16 + 3 = 84.
    EXPECT_EQ(MakeRect(box.l.m_ptEdit, box.l.m_szEdit), R(10, 84, 123, 16));
    EXPECT_EQ(MakeRect(box.l.m_ptSearch, box.l.m_szSearch), R(133, 84, 25, 25));
    EXPECT_EQ(box.l.m_ptArrow.y, 43);
}

TEST(Arrange, VerticalSingleColumnWidth)
{
    Worked w;
    // Emptied in place, so the pointer list stays valid and the row just stops being visible.
    w.rows.data[2].clear();
    SIZE s = w.Run(0, 0, 0);
    ASSERT_EQ(w.l.GetRowCount(), 1u);
    // Two columns gave 66 + 24 + 16 + 15 + 3. With a single one the sum has 0 in place of the
    // column's start, so the left distance of 10 is not part of the width.
    EXPECT_EQ(s.cx, 16 + 15 + 40 + 0 + 3);
}

TEST(Arrange, BarSkin)
{
    Worked w;
    SIZE s = w.Run(1, 0, 0, 1, 2, 0, 20);
    ASSERT_EQ(w.l.GetRowCount(), 1u);
    EXPECT_EQ(MakeRect(w.l.m_ptComp, w.l.m_szComp), R(10, 3, 32, 16));  // 16 high whatever the font size
    EXPECT_EQ(w.l.GetCellRect(0, 0), R(10, 28, 24, 16));                // engine row 2, the current row
    // Without a background width the parts decide: 300 in all, of which 230 are extra room kept
    // for a bar.
    EXPECT_EQ(s.cx, 32 + 10 + 25 + 230 + 3);
    EXPECT_EQ(s.cy, 44 + 6);
    // Counted from the right edge: 300 - 291 = 9. The search button shares this x because the edit
    // box has no width.
    EXPECT_EQ(w.l.m_ptEdit.x, s.cx - 291);
    EXPECT_EQ(w.l.m_ptEdit.y, 3);
    EXPECT_EQ(w.l.m_ptSearch.x, s.cx - 291);

    Worked wide;
    s = wide.Run(1, 0, 0, 1, 2, 400, 20);
    // The background's 400 is larger than the 300 needed, so it sets the width, and the controls
    // move with the right edge.
    EXPECT_EQ(s.cx, 400);
    EXPECT_EQ(wide.l.m_ptEdit.x, 400 - 291);
    EXPECT_EQ(wide.l.m_ptArrow.x, 400 - 18);
}

// Empties every engine row, so the window consists of the composition line and the controls alone.
// In the horizontal cases the height still includes one row of 16: rows would start at 28, and 28
// + 16 + 3 = 47.
TEST(Arrange, NoRows)
{
    struct Case {
        BOOL horizontal, edit;
        LONG cx, cy;
    } cases[] = {
        {1, 1, 190, 3 + 16 + 6 + 3 + 3 + 16},
        {1, 0, 32 + 10 + 25 + 3, 47},
        {0, 1, 10 + 120 + 25, 16 + 3 + 16 + 3 + 6 + 3},
        {0, 0, 32 + 10 + 25 + 3, 3 + 16 + 3 + 6 + 3},
    };
    for (const Case& c : cases) {
        Worked w;
        for (auto& r : w.rows.data)
            r.clear();
        SIZE s = w.Run(c.horizontal, 1, c.edit);
        EXPECT_EQ(s.cx, c.cx) << c.horizontal << c.edit;
        EXPECT_EQ(s.cy, c.cy) << c.horizontal << c.edit;
        // With no first row to stand beside, the arrow keeps y = 0.
        EXPECT_EQ(w.l.m_ptArrow.y, 0);
        // The composition area is always covered.
        EXPECT_GE(s.cy, w.l.m_ptComp.y + w.l.m_szComp.cy);
    }
}

TEST(HitTest, TableOfPoints)
{
    CCandLayout l;
    l.m_ptComp = POINT{10, 3};
    l.m_szComp = SIZE{40, 16};
    l.m_ptSearch = POINT{170, 3};
    l.m_szSearch = SIZE{25, 25};
    l.m_ptEdit = POINT{50, 3};
    l.m_szEdit = SIZE{120, 16};
    l.m_ptArrow = POINT{180, 40};
    l.m_szArrow = SIZE{15, 15};
    // A 3 x 3 grid with gaps: cells are 30 wide at a spacing of 40 and 16 high at a spacing of 20,
    // so there are points between them that belong to nothing.
    for (UINT v = 0; v < 3; ++v) {
        l.SetRowHeadPos(v, POINT{2, 40 + 20 * int(v)});
        l.SetRowHeadSize(v, SIZE{8, 16});
        for (UINT c = 0; c < 3; ++c) {
            l.SetCellPos(v, c, POINT{20 + 40 * int(c), 40 + 20 * int(v)});
            l.SetCellSize(v, c, SIZE{30, 16});
        }
    }
    RECT client{0, 0, 200, 100};
    struct Case {
        POINT pt;
        int code;
        WORD hit;
    } cases[] = {
        {{200, 10}, HIT_OUTSIDE, 0xFFFF},
        {{-1, 10}, HIT_OUTSIDE, 0xFFFF},
        {{10, 3}, HIT_COMPOSITION, 0xFFFF},
        {{60, 10}, HIT_EDIT, 0xFFFF},
        {{175, 10}, HIT_SEARCH, 0xFFFF},  // search before edit where they would meet
        {{185, 45}, HIT_ARROW, 0xFFFF},
        {{5, 85}, HIT_ROWHEAD, 2},
        {{60, 80}, HIT_CANDIDATE, 0x0102},  // column 1 of visible row 2
        {{20, 40}, HIT_CANDIDATE, 0x0000},
        {{50, 40}, HIT_NONE, 0xFFFF},       // the right edge belongs to no cell
        {{20, 56}, HIT_NONE, 0xFFFF},       // nor the bottom edge
        {{5, 30}, HIT_NONE, 0xFFFF},
    };
    for (const Case& c : cases) {
        // Preset to a value none of the cells gives, which shows that the codes without a row or
        // column leave the variable untouched.
        WORD hit = 0xFFFF;
        EXPECT_EQ(HitTestLayout(l, &client, c.pt, &hit), c.code) << c.pt.x << "," << c.pt.y;
        // The low byte is the visible row and the high byte the column: (60, 80) lies in column 1
        // of row 2, which gives 0x0102. A row label gives its row alone.
        EXPECT_EQ(hit, c.hit) << c.pt.x << "," << c.pt.y;
    }
    // An empty client rectangle never answers "outside"; nor does a missing one.
    RECT empty{0, 0, 0, 0};
    WORD hit = 0;
    EXPECT_EQ(HitTestLayout(l, &empty, POINT{500, 500}, &hit), HIT_NONE);
    EXPECT_EQ(HitTestLayout(l, nullptr, POINT{60, 80}, &hit), HIT_CANDIDATE);
    EXPECT_EQ(HitTestLayout(l, nullptr, POINT{60, 80}, nullptr), HIT_CANDIDATE);
}

TEST(HitTest, LargeGridWrapsHitValue)
{
    CCandLayout l;
    l.SetCellPos(257, 258, POINT{0, 0});
    l.SetCellSize(257, 258, SIZE{10, 10});
    WORD hit = 0;
    EXPECT_EQ(HitTestLayout(l, nullptr, POINT{5, 5}, &hit), HIT_CANDIDATE);
    // Row and column keep one byte each: row 257 becomes 1 and column 258 becomes 2. The code is
    // still right, but such a value no longer names the cell.
    EXPECT_EQ(hit, 0x0201);
}

TEST(VisibleRows, MeasuredRowsAreTheRowsThatClicksReach)
{
    // Every row the grid measures (and painting draws) is the engine row a
    // click on it names, whatever the skin, the rows shown and the limits.
    FakeMeasurer m;
    Rows rows({{"1.a"}, {}, {"1.bb", "2.c"}, {"1.ddd", "2.e", "3.f"}, {}, {"1.g"}});
    // The values include no limit, limits above the number of rows, an empty current row (1) and
    // one that does not exist (-1).
    for (int drawMethod : {0, 1})
        for (int showRows : {0, 1, 2, 3, 9})
            for (int curRow : {-1, 0, 1, 3, 5})
                for (int libCount : {0, 2, 4, 6, 9}) {
                    CCandLayout l;
                    MeasureInput in = MakeMeasure(rows, nullptr);
                    in.nDrawMethod = drawMethod;
                    in.nShowRows = showRows;
                    in.nCurRow = curRow;
                    in.nWordLibCount = libCount;
                    MeasureCells(l, in, m);
                    std::vector<size_t> walked;
                    ForEachVisibleRow(VisibleRows{rows.refs.data(), rows.refs.size(), libCount, drawMethod == 1,
                                                  curRow, showRows},
                                      [&](size_t r, UINT) {
                                          // Notes the engine row in the order visited; returning
                                          // true lets the walk go on.
                                          walked.push_back(r);
                                          return true;
                                      });
                    ASSERT_EQ(l.GetRowCount(), walked.size()) << drawMethod << showRows << curRow << libCount;
                    for (UINT v = 0; v < walked.size(); ++v) {
                        // The number of rows shown is not passed: it cuts off the end of the list
                        // and does not change which engine row an earlier visible row stands for.
                        const UINT r = VisibleRowToEngineRow(rows.refs.data(), rows.refs.size(), libCount, v,
                                                             drawMethod == 1, curRow);
                        ASSERT_EQ(r, walked[v]);
                        // Neighbouring visible rows mostly differ in their number of candidates,
                        // so a shifted row would show here too.
                        EXPECT_EQ(l.GetCellCount(v), rows.refs[r]->size());
                    }
                }
}

TEST(VisibleRows, MapToEngineRowsOrNone)
{
    Rows rows({{"1.a"}, {}, {"1.b"}, {"1.c"}});
    // Engine row 1 is empty, so visible rows 0, 1 and 2 stand for engine rows 0, 2 and 3. With a
    // bar the current row alone counts, and it must exist and hold a candidate.
    struct Case {
        int libCount;
        UINT v;
        BOOL bar;
        int curRow;
        UINT want;
    } cases[] = {
        {4, 0, 0, 0, 0},
        {4, 1, 0, 0, 2},
        {4, 2, 0, 0, 3},
        {4, 3, 0, 0, ROW_NONE},  // a stale visible row acts on nothing, not on row 0
        {3, 2, 0, 0, ROW_NONE},  // only rows below the word-library count
        {0, 0, 0, 0, ROW_NONE},
        {4, 0, 1, 2, 2},         // bar skin: visible row 0 is the current row
        {4, 1, 1, 2, ROW_NONE},
        {4, 0, 1, 1, ROW_NONE},  // current row empty
        {4, 0, 1, -1, ROW_NONE},
        {4, 0, 1, 7, ROW_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisibleRowToEngineRow(rows.refs.data(), rows.refs.size(), c.libCount, c.v, c.bar, c.curRow), c.want)
            << c.libCount << " " << c.v << " " << c.bar << " " << c.curRow;
}

TEST(Placement, TableOfWorkAreasAndRequests)
{
    const RECT work{0, 0, 1024, 738};
    // The excess over the right or bottom edge is taken off first and the result is then raised to
    // 0. A width of 1200 at x = 10 exceeds 1024 by 186, which would give -176, so it ends at 0.
    // The lower bound is 0 and not the work area's left edge, which is why a bar there may be
    // covered.
    struct Case {
        const char* name;
        POINT deflt;
        bool hasReq;
        POINT req;
        SIZE size;
        RECT work;
        RECT want;
    } cases[] = {
        {"negative x asks for the default", {115, 115}, true, {-1, 200}, {100, 50}, work, {115, 115, 215, 165}},
        {"negative y too", {115, 115}, true, {200, -1}, {100, 50}, work, {115, 115, 215, 165}},
        {"request taken", {115, 115}, true, {300, 200}, {100, 50}, work, {300, 200, 400, 250}},
        {"no request pointer", {115, 115}, false, {0, 0}, {100, 50}, work, {115, 115, 215, 165}},
        {"right edge: shifted by the excess", {0, 0}, true, {1000, 100}, {100, 50}, work, {924, 100, 1024, 150}},
        {"bottom edge", {0, 0}, true, {100, 700}, {100, 60}, work, {100, 678, 200, 738}},
        {"wider than the work area ends at 0", {0, 0}, true, {10, 10}, {1200, 50}, work, {0, 10, 1200, 60}},
        {"default left of the screen", {-35, 20}, true, {-1, -1}, {100, 50}, work, {0, 20, 100, 70}},
        {"task bar on the left may be overlapped", {0, 0}, true, {50, 60}, {100, 50}, {200, 0, 1024, 738},
         {50, 60, 150, 110}},
        {"work area away from the origin", {0, 0}, true, {2000, 900}, {100, 50}, {200, 100, 1224, 838},
         {1124, 788, 1224, 838}},
        {"extreme request", {0, 0}, true, {INT_MAX, INT_MAX}, {100, 50}, work, {924, 688, 1024, 738}},
        {"extreme size", {0, 0}, true, {5, 5}, {INT_MAX, INT_MAX}, work, {0, 0, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        PlacementInput in;
        in.ptDefault = c.deflt;
        // A null pointer means that there is no request at all; a negative coordinate in a given
        // one leads to the default as well.
        in.pRequested = c.hasReq ? &c.req : nullptr;
        in.size = c.size;
        in.work = c.work;
        // In the extreme cases corner plus size exceeds the range of int, so the sum has to be
        // formed without overflowing for these corners to come out.
        EXPECT_EQ(PlaceRect(in), c.want) << c.name;
    }
    // While typing in the window's own search box it stays where it is; the size is the new one.
    PlacementInput in;
    POINT req{10, 10};
    RECT keep{300, 310, 500, 400};
    in.pRequested = &req;
    // The kept rectangle gives the corner only, and it wins over the request at (10, 10): 300 + 50
    // = 350 and 310 + 20 = 330.
    in.pKeep = &keep;
    in.size = SIZE{50, 20};
    in.work = work;
    EXPECT_EQ(PlaceRect(in), RECT({300, 310, 350, 330}));
}

}  // namespace
