// The window object measured, arranged and painted into a 32-bit DIB
// section: pixels at chosen points for the skin pictures, colour counts
// inside layout rectangles for text (glyph shapes differ between fonts).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "candwnd/Arrange.h"
#include "candwnd/CandidateWindow.h"
#include "refcore/CoreDisplay.h"
#include "candwnd/PaintPieces.h"
#include "candwnd/SearchBox.h"
#include "PaintSupport.h"

namespace {

// Magenta marks the transparent pixels of the icon pictures: where it stands in the picture, the
// background has to show through.
const COLORREF kMagenta = RGB(255, 0, 255);
// One colour for each 6-pixel cell of the 48 x 6 frame picture, in picture order: top-left, top,
// top-right, left, right, bottom-left, bottom, bottom-right. Only red differs, so a wrong cell
// shows up as a wrong colour: picture column 13 lies in cell 13 / 6 = 2, which is RGB(48, 32, 48).
const COLORREF kFrame[8] = {RGB(16, 32, 48), RGB(32, 32, 48), RGB(48, 32, 48), RGB(64, 32, 48),
                            RGB(80, 32, 48), RGB(96, 32, 48), RGB(112, 32, 48), RGB(128, 32, 48)};
const COLORREF kStrip = RGB(220, 230, 240), kSeparator = RGB(180, 180, 60), kCandArea = RGB(240, 240, 220);
const COLORREF kDivider = RGB(60, 60, 180), kSearchIcon = RGB(20, 120, 20);
const COLORREF kDown = RGB(200, 100, 0), kUp = RGB(0, 100, 200), kLeft = RGB(100, 0, 200), kRight = RGB(200, 0, 100);
const COLORREF kPY = RGB(0, 0, 160), kFirst = RGB(160, 0, 0), kOther = RGB(0, 128, 0), kCursor = RGB(255, 128, 0),
               kNoCur = RGB(96, 96, 96), kFocus = RGB(0, 160, 160);
// All six skin text colours, so that a test can ask whether any text was drawn, or whether a cell
// holds ink of a colour it should not have.
const COLORREF kTextColors[] = {kPY, kFirst, kOther, kCursor, kNoCur, kFocus};
const COLORREF kOutline = RGB(198, 201, 208);
// Far outside the window, so no candidate counts as hovered unless a test passes a point of its
// own.
const POINT kNoMouse{-1000, -1000};


// Each test fills the rows with UseRows, then Paint lays the window out and composes it into a new
// Dib, whose pixels the test reads. The layout, the rows and the last size stay in the fixture, so
// a test can change the rows, the pointer or the size and paint again with layout set to false to
// see the old layout with the new data.
class PaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd = MakePlainWindow(300, 150);
        ASSERT_TRUE(hwnd);
        wnd.Attach(hwnd);
        w.m_nFontSize = 16;
        w.m_nTipSize = 12;
        w.m_strHzFont = "宋体";
        w.m_strEnFont = "Times New Roman";
        w.CreateSkinFonts(nullptr);
        const COLORREF colors[6] = {kPY, kFirst, kOther, kCursor, kNoCur, kFocus};
        std::copy(colors, colors + 6, w.m_crColors);
        w.m_hSkinBitmaps[SKINBMP_FRAME] = MakePicture(48, 6, [](int x, int) { return kFrame[x / 6]; });
        // Picture rows 0 to 16 are the strip, 17 to 19 the separator and 20 to 206 the candidate
        // area, so each panel can be told from its neighbour by colour.
        w.m_hSkinBitmaps[SKINBMP_PANELS] = MakePicture(6, 207, [](int, int y) {
            return y < 17 ? kStrip : y < 20 ? kSeparator : kCandArea;
        });
        w.m_hSkinBitmaps[SKINBMP_DIVIDER] = MakePicture(3, 6, [](int, int) { return kDivider; });
        // The one-pixel magenta border leaves an inner square of 10 x 10 pixels in the icon
        // colour, which later checks count and locate.
        w.m_hSkinBitmaps[SKINBMP_SEARCH] = MakePicture(12, 12, [](int x, int y) {
            return (x == 0 || y == 0 || x == 11 || y == 11) ? kMagenta : kSearchIcon;
        });
        const COLORREF arrows[4] = {kDown, kUp, kLeft, kRight};
        // The arrow colours must follow the order of the consecutive picture indexes from
        // SKINBMP_DOWN on: down, up, left, right. Only the pixel at (0, 0) is magenta, enough to
        // probe transparency at the button's corner.
        for (int i = 0; i < 4; ++i) {
            COLORREF c = arrows[i];
            w.m_hSkinBitmaps[SKINBMP_DOWN + i] =
                MakePicture(15, 15, [c](int x, int y) { return (x == 0 && y == 0) ? kMagenta : c; });
        }
        w.m_bEditShow = 0;
        w.m_bHorizontal = 1;
        disp.SetWindows(hwnd, nullptr);
        disp.SetComp("ni");
        w.m_pProperty = disp.get();
    }
    void TearDown() override
    {
        // The map can still hold the address of a record local to a test body when a failed ASSERT
        // left that test early, so the entry is dropped before the window goes.
        w.m_mapEdit.clear();
        wnd.Detach();
        ::DestroyWindow(hwnd);
    }

    // Replaces the candidate rows and resets the row order to 0, 1, 2 and so on, so a test that
    // needs another order must set it after this call. Nothing is laid out here.
    void UseRows(std::vector<std::vector<std::string>> r, int curRow = 0)
    {
        // The window object gets pointers to the elements of this member, so the outer vector must
        // not be resized afterwards. Changing the strings inside a row is fine, and the next paint
        // sees it.
        rows = std::move(r);
        w.m_vecRows.clear();
        for (auto& row : rows)
            w.m_vecRows.push_back(&row);
        w.m_nWordLibCount = int(rows.size());
        w.m_nCurRow = curRow;
        std::vector<uint32_t> order;
        for (uint32_t i = 0; i < rows.size(); ++i)
            order.push_back(i);
        disp.SetRowOrder(order);
    }

    SIZE Layout()
    {
        // Measuring comes first because arranging works from the measured sizes and returns the
        // window size that they lead to.
        w.MeasureLayout(&wnd);
        size = w.ArrangeLayout(&wnd);
        ::MoveWindow(hwnd, 0, 0, size.cx, size.cy, FALSE);
        return size;
    }

    // Lays out and composes the window into a fresh picture.
    const Dib& Paint(POINT mouse = kNoMouse, bool layout = true)
    {
        if (layout)
            Layout();
        // The fill RGB(1, 2, 3) is none of the test colours, so pixels that nothing painted can be
        // recognised. Each call replaces the Dib, so a reference returned by an earlier call must
        // not be used after the next one.
        dib = std::make_unique<Dib>(size.cx, size.cy, RGB(1, 2, 3));
        ScopedMemDC pic(dib->dc());
        w.ComposeWindow(dib->dc(), pic, &wnd, RECT{0, 0, size.cx, size.cy}, mouse);
        return *dib;
    }

    // Measures with GDI directly, as an independent reference for the window's own measuring. The
    // length is in bytes, as the ANSI call expects, so a two-byte Chinese character counts twice.
    SIZE Extent(HFONT font, const std::string& text)
    {
        ScopedGetDC dc(hwnd);
        ScopedSelectObject sel(dc, font);
        SIZE sz{0, 0};
        GetTextExtentPoint32A(dc, text.data(), int(text.size()), &sz);
        return sz;
    }

    // A smoothed pixel may count for more than one colour, so the sum serves to tell some text
    // from none, not as an exact pixel count.
    int TextPixels(RECT r) const
    {
        int n = 0;
        for (COLORREF c : kTextColors)
            n += dib->Ink(r, c, kCandArea);
        return n;
    }

    HWND hwnd = nullptr;
    CWnd wnd;
    CCandidateWindow w;
    CoreDisplay disp;
    std::vector<std::vector<std::string>> rows;
    SIZE size{};
    std::unique_ptr<Dib> dib;
};

TEST_F(PaintTest, MeasuringMatchesTextExtentsOfTheSameFonts)
{
    w.m_bTag = 1;
    w.m_vecLibNames = {"拼音", "五笔"};
    disp.SetComp("你好ni");
    UseRows({{"1.你好", "2.拟", "3.泥&x"}, {"1.abc"}});
    Layout();
    const CCandLayout& l = w.m_layout;
    // The composition text is measured in two fonts, its Chinese part in one and its Latin part in
    // the other, and 18 pixels are added to the sum.
    EXPECT_EQ(l.m_szComp.cx, Extent(w.m_fontHz, "你好").cx + Extent(w.m_fontEn, "ni").cx + 18);
    EXPECT_EQ(l.m_szComp.cy, 16);
    for (UINT v = 0; v < 2; ++v)
        for (UINT c = 0; c < rows[v].size(); ++c) {
            // GetTextExtentPoint32A counts an ampersand as an ordinary character, so the cell of
            // "3.泥&x" is as wide as its full text although painting treats the mark as a prefix.
            SIZE want = Extent(w.m_fontHz, rows[v][c]);
            EXPECT_EQ(l.GetCellSize(v, c).cx, want.cx) << v << "," << c;
            EXPECT_EQ(l.GetCellSize(v, c).cy, want.cy) << v << "," << c;
        }
    SIZE label = Extent(w.m_fontTip, "拼音");
    // The header of row 1 is compared with the first library's name, not its own, because all
    // headers take their size from the first name.
    RECT head = l.GetRowHeadRect(1);
    EXPECT_EQ(head.right - head.left, label.cx);
    EXPECT_EQ(head.bottom - head.top, label.cy);
    EXPECT_GT(label.cx, 0);
    // The window's own device context keeps the font it had.
    ScopedGetDC dc(hwnd);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
}

TEST_F(PaintTest, FrameCellsAndPanels)
{
    UseRows({{"1.a"}});
    const Dib& d = Paint();
    const int W = d.w(), H = d.h();
    struct Probe {
        int x, y;
        COLORREF want;
        const char* what;
    } probes[] = {
        {0, 0, kFrame[0], "top-left corner"},       {W - 1, 0, kFrame[2], "top-right corner"},
        {0, H - 1, kFrame[5], "bottom-left corner"}, {W - 1, H - 1, kFrame[7], "bottom-right corner"},
        {W / 2, 0, kFrame[1], "top edge"},           {W / 2, H - 1, kFrame[6], "bottom edge"},
        {0, H / 2, kFrame[3], "left edge"},          {W - 1, H / 2, kFrame[4], "right edge"},
        {W - 8, 8, kStrip, "composition strip"},     {W - 8, 25, kSeparator, "separator"},
        {W - 8, 27, kSeparator, "separator"},        {W - 8, 28, kCandArea, "candidate area over the strip"},
        {6, H - 7, kCandArea, "candidate area bottom left"},
        {5, 8, kFrame[3], "left edge beside the strip"},
    };
    // The probes at W - 8 lie two pixels inside the 6-pixel right edge, away from the text at the
    // left. The one at x = 5 is the last column of the left edge and the one at x = 6 the first
    // column beside it, so an edge that is off by one pixel fails.
    for (const Probe& p : probes)
        EXPECT_EQ(d.At(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
}

TEST_F(PaintTest, ArrowAndSearchButtons)
{
    // The arrow depends on both flags: up or down in the horizontal layout, left or right in the
    // vertical one, with the first of each pair when all rows are shown.
    struct Case {
        BOOL horizontal, allRows;
        COLORREF want;
    } cases[] = {{1, 1, kUp}, {1, 0, kDown}, {0, 1, kLeft}, {0, 0, kRight}};
    UseRows({{"1.a", "2.b"}, {"1.c"}});
    for (const Case& c : cases) {
        w.m_bHorizontal = c.horizontal;
        disp.get()->bAllRows = c.allRows;
        const Dib& d = Paint();
        POINT a = w.m_layout.m_ptArrow;
        EXPECT_EQ(d.At(a.x + 7, a.y + 7), c.want) << c.horizontal << c.allRows;
        EXPECT_NE(d.At(a.x, a.y), c.want) << "magenta is transparent";
    }
    // No candidates: no arrow.
    UseRows({{}, {}});
    w.m_bHorizontal = 1;
    const Dib& none = Paint();
    for (COLORREF c : {kUp, kDown, kLeft, kRight})
        EXPECT_EQ(none.CountAll(c), 0);

    w.m_bEditShow = 1;
    const Dib& d = Paint();
    POINT s = w.m_layout.m_ptSearch;
    // The icon is drawn 4 pixels right of the button's position, so this reads picture pixel (5,
    // 5), well inside the magenta border.
    EXPECT_EQ(d.At(s.x + 4 + 5, s.y + 5), kSearchIcon);
    EXPECT_EQ(d.At(s.x + 4, s.y), d.At(s.x + 3, s.y)) << "the icon's magenta border leaves the background";
    // Exactly 100 pixels means the icon was drawn once, unscaled, and without its border.
    EXPECT_EQ(d.CountAll(kSearchIcon), 10 * 10);
}

TEST_F(PaintTest, SearchAreaOutlineWithAnyRecord)
{
    UseRows({{"1.a"}});
    SearchEditRecord rec;  // a record whose box does not even exist: outline and hint all the same
    rec.hOwner = hwnd;
    // m_bEditShow is 0 in this test, so it is the record in the map, not that flag, that brings
    // the outline and the hint.
    w.m_mapEdit[hwnd] = &rec;
    const Dib& d = Paint();
    RECT e = MakeRect(w.m_layout.m_ptEdit, w.m_layout.m_szEdit);
    ASSERT_EQ(e.right - e.left, 120);
    EXPECT_EQ(d.At(e.left, e.top), kOutline);
    EXPECT_EQ(d.At(e.right - 1, e.top), kOutline);
    // The outline lies one pixel past the rectangle on the right and at the bottom: with a width
    // of 120 it runs from e.left to e.left + 120 inclusive.
    EXPECT_EQ(d.At(e.left, e.bottom), kOutline);
    EXPECT_EQ(d.At(e.right, e.top + 1), kOutline);
    EXPECT_NE(d.At(e.right, e.bottom), kOutline) << "line drawing leaves out the end point";
    EXPECT_GT(d.Ink(RECT{e.left + 3, e.top - 4, e.right + 1, e.bottom + 1}, kNoCur, kStrip), 0) << "search hint";

    w.m_mapEdit.clear();
    Paint();
    EXPECT_EQ(dib->CountAll(kOutline), 0);
}

TEST_F(PaintTest, CaretColumn)
{
    UseRows({{"1.a"}});
    struct Case {
        const char* text;
        // The caret is a byte offset into the text, where a Chinese character takes two bytes. In
        // "你好ni" offset 4 is therefore the boundary between the two fonts and 5 stands after the
        // "n".
        uint32_t caret;
        const char* head;
        const char* middle;
        const char* what;
    } cases[] = {
        {"", 0, "", "", "empty text: caret at the left side + 3"},
        {"ni", 2, "", "ni", "caret at the end"},
        {"ni", 0, "", "", "caret first, tail after it"},
        {"你好ni", 4, "你好", "", "after the Chinese part"},
        {"你好ni", 5, "你好", "n", "inside the Latin part"},
        {"你好ni", 99, "你好", "ni", "past the end: clamped to the end"},
        {"你好ni", 1, "你好", "", "inside the Chinese part: clamped after it"},
        {"\xA8\xA6n", 3, "", "\xA8\xA6n", "toned pinyin first: all Latin"},
    };
    for (const Case& c : cases) {
        disp.SetComp(c.text, c.caret);
        const Dib& d = Paint();
        RECT comp = MakeRect(w.m_layout.m_ptComp, w.m_layout.m_szComp);
        // The expected column is the left side plus 3, plus the text before the caret, each part
        // measured in its own font. For "你好ni" with the caret at 5 that is left + 3 + the width of
        // "你好" in the Chinese font + the width of "n" in the Latin one.
        const int x = comp.left + 3 + Extent(w.m_fontHz, c.head).cx * (c.head[0] != 0) +
                      Extent(w.m_fontEn, c.middle).cx * (c.middle[0] != 0);
        const int y = (comp.top + comp.bottom) / 2;
        int first = -1, last = -1;
        // Scans one pixel row at mid-height and keeps the first and last caret-coloured column, so
        // a second caret elsewhere in the row would also break the bounds below.
        for (int cx = 0; cx < d.w(); ++cx)
            if (d.At(cx, y) == kCursor) {
                if (first < 0) first = cx;
                last = cx;
            }
        EXPECT_GE(first, x - 1) << c.what;
        EXPECT_LE(last, x + 1) << c.what;
        EXPECT_GE(last, first) << c.what << ": no caret";
        // At least one caret pixel for each pixel row of the text height, so a short stub of a
        // caret does not pass.
        EXPECT_GE(d.Count(RECT{0, comp.top, d.w(), comp.bottom}, kCursor), comp.bottom - comp.top) << c.what;
        // What follows the caret starts 8 pixels further on.
        if (c.caret < strlen(c.text) && c.caret >= strlen(c.head)) {
            // Looks only to the right of the caret, from x + 5 on, so the text before it cannot
            // satisfy the check.
            EXPECT_GT(d.Ink(RECT{x + 5, comp.top, d.w(), comp.bottom}, kPY, kStrip), 0) << c.what;
        }
    }
    // A bar skin starts the composition text at the left distance.
    w.m_nDrawMethod = 1;
    w.m_nPYleftDistance = 20;
    disp.SetComp("", 0);
    const Dib& d = Paint();
    const int y = w.m_layout.m_ptComp.y + 8;
    // The left distance of 20 plus the usual 3 gives column 23; column 22 is accepted too, the
    // same one-pixel tolerance as above.
    EXPECT_TRUE(d.At(23, y) == kCursor || d.At(22, y) == kCursor);
}

TEST_F(PaintTest, RowColoursAndHoveredCandidate)
{
    UseRows({{"1.你好", "2.拟"}, {}, {"1.泥", "2.逆"}});
    Paint();
    const CCandLayout& l = w.m_layout;
    // The empty engine row 1 takes no place in the layout, so engine row 2 becomes drawn row 1.
    // The checks below use drawn row numbers.
    ASSERT_EQ(l.GetRowCount(), 2u);
    struct Want {
        UINT d, c;
        COLORREF color;
    };
    auto check = [&](std::initializer_list<Want> wants, const char* what) {
        for (const Want& want : wants) {
            RECT cell = l.GetCellRect(want.d, want.c);
            // Smoothed glyph edges may pass for a few pixels of another colour; the cell's colour dominates.
            const int mine = dib->Ink(cell, want.color, kCandArea);
            EXPECT_GT(mine, 0) << what << " cell " << want.d << "," << want.c;
            for (COLORREF c : kTextColors) {
                if (c != want.color) {
                    // Another colour may reach at most a quarter of the expected ink: with 40
                    // pixels of the right colour, 10 of a wrong one still pass and 11 fail.
                    EXPECT_LE(dib->Ink(cell, c, kCandArea) * 4, mine)
                        << what << " cell " << want.d << "," << want.c << " colour " << std::hex << c;
                }
            }
        }
    };
    check({{0, 0, kFirst}, {0, 1, kOther}, {1, 0, kNoCur}, {1, 1, kNoCur}}, "current row 0");

    // The pointer over the first candidate of the current row: focus colour, not the first-item colour.
    RECT c00 = l.GetCellRect(0, 0);
    // The layout is kept, so the cell rectangles read before stay valid and only the pointer
    // changes between the paints.
    Paint(POINT{(c00.left + c00.right) / 2, (c00.top + c00.bottom) / 2}, false);
    check({{0, 0, kFocus}, {0, 1, kOther}, {1, 0, kNoCur}}, "hover 0,0");
    RECT c11 = l.GetCellRect(1, 1);
    // The cell's top-left pixel already counts as inside, and a candidate outside the current row
    // takes the focus colour as well.
    Paint(POINT{c11.left, c11.top}, false);
    check({{0, 0, kFirst}, {1, 1, kFocus}, {1, 0, kNoCur}}, "hover 1,1");

    // Engine row 2 current: it is drawn row 1.
    w.m_nCurRow = 2;
    Paint();
    check({{0, 0, kNoCur}, {0, 1, kNoCur}, {1, 0, kFirst}, {1, 1, kOther}}, "current row 2");
}

TEST_F(PaintTest, LabelsComeFromTheRowOrderOfTheirOwnRow)
{
    w.m_bTag = 1;
    w.m_vecLibNames = {"甲", "乙乙乙", "丙"};
    UseRows({{"1.a"}, {}, {"1.b"}});
    // The order is indexed by engine row: row 0 takes name 1 and row 2 takes entry 2, again name
    // 1. It must come after UseRows, which sets its own order.
    disp.SetRowOrder({1, 0, 1});
    Layout();
    // Every header is as wide as the first library name; labels are centred in it.
    Paint(kNoMouse, false);
    const CCandLayout& l = w.m_layout;
    EXPECT_GT(dib->Ink(l.GetRowHeadRect(0), kOther, kCandArea), 0);
    EXPECT_GT(dib->Ink(l.GetRowHeadRect(1), kOther, kCandArea), 0) << "engine row 2 is drawn row 1";

    // The second visible row is engine row 2, so its label needs entry 2 of the order. {0, 0, 7}
    // has that entry but no eighth name, and {0} has no such entry; in both cases only the first
    // label is drawn.
    struct Case {
        std::vector<uint32_t> order;
        bool null;
        bool label0, label1;
    } cases[] = {
        {{0, 0, 7}, false, true, false},  // an entry past the library names: no label
        {{0}, false, true, false},        // a short row order
        {{}, true, false, false},         // no row order
    };
    for (const Case& c : cases) {
        if (c.null)
            disp.SetRowOrderNull();
        else
            disp.SetRowOrder(c.order);
        Paint(kNoMouse, false);
        EXPECT_EQ(dib->Ink(l.GetRowHeadRect(0), kOther, kCandArea) > 0, c.label0);
        EXPECT_EQ(dib->Ink(l.GetRowHeadRect(1), kOther, kCandArea) > 0, c.label1);
    }
}

TEST_F(PaintTest, OnlyCandidatesThatStillExistAreDrawn)
{
    UseRows({{"1.你", "2.好", "3.拟"}});
    Layout();
    rows[0].resize(1);  // the engine refilled the row after the layout
    // The layout still has three cells while the row holds one string. Painting has to check the
    // row as it is now, or it would read past its end.
    Paint(kNoMouse, false);
    const CCandLayout& l = w.m_layout;
    ASSERT_EQ(l.GetCellCount(0), 3u);
    EXPECT_GT(TextPixels(l.GetCellRect(0, 0)), 0);
    EXPECT_EQ(TextPixels(l.GetCellRect(0, 1)), 0);
    EXPECT_EQ(TextPixels(l.GetCellRect(0, 2)), 0);

    rows[0].clear();
    Paint(kNoMouse, false);
    EXPECT_EQ(TextPixels(l.GetCellRect(0, 0)), 0);
}

TEST_F(PaintTest, CandidatesUsePrefixMarksTheCompositionDoesNot)
{
    // One ampersand drawn as it is, in a given font and colour on a given background.
    auto oneAmpersand = [](HFONT font, COLORREF color, COLORREF bg) {
        Dib ref(100, 40, bg);
        ScopedSelectObject sel(ref.dc(), font);
        SetBkMode(ref.dc(), TRANSPARENT);
        SetTextColor(ref.dc(), color);
        RECT r{0, 0, 100, 40};
        DrawTextA(ref.dc(), "&", 1, &r, DT_NOPREFIX);
        return ref.InkAll(color, bg);
    };
    // A candidate's "&&" shows one ampersand.
    const int oneHz = oneAmpersand(w.m_fontHz, kFirst, kCandArea);
    // With too few pixels the half and one-and-a-half limits below would hardly differ, so the
    // reference ink must be large enough first.
    ASSERT_GT(oneHz, 6);
    auto candidateInk = [&](const char* text) {
        UseRows({{text}});
        Paint();
        return dib->Ink(w.m_layout.GetCellRect(0, 0), kFirst, kCandArea);
    };
    // Subtracting the ink of "1." leaves what "&&" adds. With 20 pixels for one ampersand the
    // result must lie between 11 and 29, while two would give about 40.
    const int shown = candidateInk("1.&&") - candidateInk("1.");
    EXPECT_GT(shown * 2, oneHz) << "one ampersand";
    EXPECT_LT(shown * 2, oneHz * 3) << "not two";

    // The composition text's "&&" shows two.
    const int oneEn = oneAmpersand(w.m_fontEn, kPY, kStrip);
    ASSERT_GT(oneEn, 6);
    UseRows({{"1.a"}});
    auto compInk = [&](const char* text) {
        disp.SetComp(text, 0);  // all of it after the caret
        Paint();
        RECT comp = MakeRect(w.m_layout.m_ptComp, w.m_layout.m_szComp);
        // Counts as far as the window's right edge, so ink beyond the measured rectangle is not
        // missed. The same count for an empty text is subtracted afterwards.
        comp.right = dib->w();
        return dib->Ink(comp, kPY, kStrip);
    };
    const int drawn = compInk("&&") - compInk("");
    // More than one and a half times the ink of a single ampersand: with a reference of 20, one
    // shown gives about 20 and fails, two give about 40 and pass.
    EXPECT_GT(drawn * 2, oneEn * 3) << "two ampersands";
}

TEST_F(PaintTest, RowsShownAndBarSkinRows)
{
    UseRows({{"1.a"}, {"1.b"}, {"1.c"}, {"1.d"}});
    w.m_nShowRows = 2;
    Paint();
    EXPECT_EQ(w.m_layout.GetRowCount(), 2u);
    const int twoRows = dib->InkAll(kNoCur, kCandArea);
    EXPECT_GT(twoRows, 0);
    // Zero means no limit. Three rows then use the non-current colour instead of one, so their ink
    // must grow.
    w.m_nShowRows = 0;
    Paint();
    EXPECT_EQ(w.m_layout.GetRowCount(), 4u);
    EXPECT_GT(dib->InkAll(kNoCur, kCandArea), twoRows);

    // A bar skin draws the current row only, at drawn row 0, and nothing of the frame.
    w.m_nDrawMethod = 1;
    w.m_nCurRow = 2;
    Paint();
    ASSERT_EQ(w.m_layout.GetRowCount(), 1u);
    // No bar picture is set, so the text stands directly on the Dib's fill, and that fill is the
    // background to compare with.
    EXPECT_GT(dib->Ink(w.m_layout.GetCellRect(0, 0), kFirst, RGB(1, 2, 3)), 0);
    EXPECT_EQ(dib->InkAll(kNoCur, RGB(1, 2, 3)), 0);
    for (COLORREF c : kFrame)
        EXPECT_EQ(dib->CountAll(c), 0);
    EXPECT_EQ(dib->CountAll(kStrip), 0);
    EXPECT_EQ(dib->CountAll(kDown), 0);
}

TEST_F(PaintTest, VerticalDividers)
{
    w.m_bHorizontal = 0;
    UseRows({{"1.a", "2.b", "3.c"}, {"1.d"}, {"1.e", "2.f"}});
    Paint();
    const CCandLayout& l = w.m_layout;
    const int bottom = l.GetMaxBottom().bottom;
    for (UINT d = 1; d < 3; ++d) {
        RECT first = l.GetCellRect(d, 0);
        // The 3-pixel divider is centred 8 pixels left of the column's first cell. With that cell
        // at 50 it covers 41 to 43, and 44 is free again.
        const int x = first.left - 16 / 2 - 1;
        EXPECT_EQ(dib->At(x, first.top), kDivider) << d;
        EXPECT_EQ(dib->At(x + 2, bottom - 1), kDivider) << d;
        EXPECT_NE(dib->At(x + 3, first.top), kDivider) << d;
        // All dividers end at the bottom of the deepest column, also beside a shorter one, and the
        // pixel row at that bottom is already outside.
        EXPECT_NE(dib->At(x, bottom), kDivider) << d;
    }
    EXPECT_EQ(dib->Count(RECT{0, 0, l.GetCellRect(1, 0).left - 16, dib->h()}, kDivider), 0) << "none before column 0";
}

// A 60 x 30 bar picture with nine regions of their own colours.
COLORREF SliceColor(int col, int row)
{
    // The column sets red and the row sets green in steps of 60, so all nine regions differ:
    // column 2, row 1 gives RGB(160, 100, 200).
    return RGB(40 + 60 * col, 40 + 60 * row, 200);
}

TEST_F(PaintTest, NineSliceBarBackground)
{
    w.m_nDrawMethod = 1;
    w.m_nLeft = 10, w.m_nTop = 5, w.m_nRight = 20, w.m_nBottom = 8;
    // The splits follow from the margins: columns at 10 and 60 - 20 = 40, rows at 5 and 30 - 8 =
    // 22.
    w.m_hBarBackground = MakePicture(60, 30, [](int x, int y) {
        return SliceColor(x < 10 ? 0 : x < 40 ? 1 : 2, y < 5 ? 0 : y < 22 ? 1 : 2);
    });
    disp.SetComp("", 0);
    UseRows({{}});
    Layout();
    // Overrides the size that the layout gave, so the following paints must not lay out again, or
    // the window would shrink back to its content.
    size = SIZE{300, 50};
    ::MoveWindow(hwnd, 0, 0, size.cx, size.cy, FALSE);
    const Dib& d = Paint(kNoMouse, false);
    const int xs[3] = {5, 150, 290}, ys[3] = {2, 30, 46};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(d.At(xs[c], ys[r]), SliceColor(c, r)) << c << "," << r;
    // The right piece keeps its 20 pixels, so in a window 300 wide it starts at 280 and the
    // stretched middle ends at 279.
    EXPECT_EQ(d.At(279, 30), SliceColor(1, 1));
    EXPECT_EQ(d.At(280, 30), SliceColor(2, 1));

    // A picture narrower than its margins: the middle pieces are left out, not mirrored.
    w.m_nRight = 55;
    // Margins of 10 + 55 = 65 exceed the picture's 60 pixels, which gives the middle a source
    // width of -5. StretchBlt would mirror a negative width, so the middle must stay unpainted and
    // show the Dib's fill.
    Paint(kNoMouse, false);
    EXPECT_EQ(dib->At(150, 30), RGB(1, 2, 3));
    EXPECT_EQ(dib->At(5, 30), SliceColor(0, 1));
}

TEST_F(PaintTest, NarrowWindowSkipsNegativePieces)
{
    BlitPiece p[9];
    struct Case {
        // W and H are the window, bw and bh the picture, the rest the margins. The expected count
        // is the number of columns with a positive width times the number of rows with a positive
        // height: a window 20 wide with margins 10 + 20 has no middle column, so 2 x 3 = 6.
        int W, H, bw, bh, l, t, r, b, pieces;
    } cases[] = {
        {300, 50, 60, 30, 10, 5, 20, 8, 9},
        {300, 50, 60, 30, 0, 0, 0, 0, 1},   // no margins: only the middle
        {20, 50, 60, 30, 10, 5, 20, 8, 6},  // narrower than the margins: no middle column
        {300, 10, 60, 30, 10, 5, 20, 8, 6}, // lower than the margins: no middle row
        {300, 50, 25, 30, 10, 5, 20, 8, 6}, // picture narrower than its margins
        {300, 50, 80, 360, 80, 0, 360, 0, 2}, // the window object's initial margins on a small picture
    };
    for (const Case& c : cases) {
        int n = NineSlicePieces(c.W, c.H, c.bw, c.bh, c.l, c.t, c.r, c.b, p);
        EXPECT_EQ(n, c.pieces) << c.W << "x" << c.H;
        for (int i = 0; i < n; ++i) {
            EXPECT_GT(p[i].dw, 0);
            EXPECT_GT(p[i].dh, 0);
            EXPECT_GT(p[i].sw, 0);
            EXPECT_GT(p[i].sh, 0);
        }
    }
    BlitPiece f[8];
    EXPECT_EQ(FramePieces(RECT{0, 0, 100, 50}, 6, f), 8);
    // Two 6-pixel corners need 12 pixels, so at a width of 10 the top and bottom edges go and 8 -
    // 2 = 6 pieces remain. At exactly 12 x 12 all four edges have length zero.
    EXPECT_EQ(FramePieces(RECT{0, 0, 10, 50}, 6, f), 6) << "no top and bottom edges";
    EXPECT_EQ(FramePieces(RECT{0, 0, 12, 12}, 6, f), 4) << "corners only";
    BlitPiece q[3];
    EXPECT_EQ(PanelPieces(RECT{0, 0, 100, 60}, 16, 3, 6, 3, q), 3);
    EXPECT_EQ(PanelPieces(RECT{0, 0, 100, 20}, 16, 3, 6, 3, q), 2) << "no candidate area";
    EXPECT_EQ(PanelPieces(RECT{0, 0, 10, 60}, 16, 3, 6, 3, q), 0);

    // The frame painted on a window narrower than two cells keeps its corners and draws no mirrored edge.
    UseRows({{}});
    disp.SetComp("", 0);
    Layout();
    size = SIZE{10, 40};
    ::MoveWindow(hwnd, 0, 0, size.cx, size.cy, FALSE);
    Paint(kNoMouse, false);
    // In 10 pixels the two corner cells overlap at columns 4 and 5, but each still owns its outer
    // side, and these outer pixels are what is checked.
    EXPECT_EQ(dib->At(0, 0), kFrame[0]);
    EXPECT_EQ(dib->At(9, 0), kFrame[2]);
    EXPECT_EQ(dib->CountAll(kFrame[1]), 0);
    EXPECT_EQ(dib->CountAll(kFrame[6]), 0);
}

TEST_F(PaintTest, PaintsReleaseWhatTheyMakeAndRestoreSelections)
{
    w.m_bTag = 1;
    w.m_vecLibNames = {"拼音", "五笔"};
    w.m_bEditShow = 1;
    w.m_bHorizontal = 0;
    UseRows({{"1.你好", "2.拟"}, {"1.泥"}});
    Layout();
    Dib d(size.cx, size.cy);
    HGDIOBJ font = GetCurrentObject(d.dc(), OBJ_FONT), pen = GetCurrentObject(d.dc(), OBJ_PEN);
    // One round goes through every step of a repaint, with the pointer moving diagonally over the
    // window so that hovered and plain cells both occur.
    auto round = [&](int i) {
        ScopedMemDC pic(d.dc());
        w.ComposeWindow(d.dc(), pic, &wnd, RECT{0, 0, size.cx, size.cy}, POINT{i % size.cx, i % size.cy});
        w.OnPaint(&wnd);
        w.MeasureLayout(&wnd);
        w.ArrangeLayout(&wnd);
    };
    round(0);  // what is made once and kept (cached contexts, the system's own objects)
    const long live = AfxLiveGdiObjects();
    for (int i = 1; i < 200; ++i) round(i);
    // The count after 199 more rounds must equal the count after the first. A single object left
    // over per round would add 199.
    EXPECT_EQ(AfxLiveGdiObjects(), live);
    EXPECT_EQ(GetCurrentObject(d.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(d.dc(), OBJ_PEN), pen);
    // The skin's own objects are only borrowed.
    for (HBITMAP b : w.m_hSkinBitmaps)
        EXPECT_EQ(GetObjectType(b), DWORD(OBJ_BITMAP));
    for (const CFont* f : {&w.m_fontHz, &w.m_fontEn, &w.m_fontTip, &w.m_fontEdit})
        EXPECT_EQ(GetObjectType(f->GetSafeHandle()), DWORD(OBJ_FONT));
}

TEST_F(PaintTest, OnPaintReachesTheWindowInOneCopy)
{
    UseRows({{"1.你好", "2.拟"}});
    Paint();
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    // The window was shown first because GDI clips away what is drawn to a hidden window, and
    // there would be no pixels to read back.
    w.OnPaint(&wnd);
    ScopedGetDC dc(hwnd);
    Dib back(size.cx, size.cy);
    BitBlt(back.dc(), 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(back.At(0, 0), kFrame[0]);
    EXPECT_EQ(back.At(size.cx - 1, size.cy - 1), kFrame[7]);
    EXPECT_EQ(back.At(size.cx - 8, 8), kStrip);
    EXPECT_GT(back.Ink(w.m_layout.GetCellRect(0, 0), kFirst, kCandArea), 0);

    // Before any record and any skin: nothing to crash on.
    CCandidateWindow fresh;
    // This object has no pictures, fonts, rows or property set, and the next call does not even
    // get a window. Every entry point has to cope with that and report nothing hit, no row and no
    // swap.
    fresh.OnPaint(&wnd);
    fresh.OnPaint(nullptr);
    fresh.MeasureLayout(&wnd);
    SIZE s = fresh.ArrangeLayout(&wnd);
    EXPECT_GT(s.cy, 0);
    WORD hit = 0;
    RECT rc{0, 0, 10, 10};
    EXPECT_EQ(fresh.HitTest(&rc, POINT{5, 5}, &hit), HIT_NONE);
    EXPECT_EQ(fresh.VisibleRowToIndex(0), 0xFFFFFFFFu);
    EXPECT_FALSE(fresh.SwapRows(&wnd, 0, 1));
}

// The bounding rectangle of the pixels of colour c (empty when none).
RECT Bounds(const Dib& d, COLORREF c)
{
    // Starts inside out, with left and top at the far sides and right and bottom at 0, so the
    // first matching pixel sets all four. Without a match right stays below left and an empty
    // rectangle is returned. Right and bottom are exclusive.
    RECT b{d.w(), d.h(), 0, 0};
    for (int y = 0; y < d.h(); ++y)
        for (int x = 0; x < d.w(); ++x)
            if (d.At(x, y) == c) {
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    return b.right > b.left ? b : RECT{};
}

// The columns of r that hold ink of colour c over bg: the first and one past the last.
std::pair<LONG, LONG> InkColumns(const Dib& d, RECT r, COLORREF c, COLORREF bg)
{
    // Without any ink the result is (r.right, r.left), so first is not below second, which is how
    // a caller recognises a missing label.
    LONG first = r.right, last = r.left;
    for (LONG x = r.left; x < r.right; ++x)
        if (d.Ink(RECT{x, r.top, x + 1, r.bottom}, c, bg) > 0) {
            first = std::min(first, x);
            last = x + 1;
        }
    return {first, last};
}

TEST_F(PaintTest, SearchIconFourPixelsRightOfTheButtonAndOnlyWithBoxesOn)
{
    UseRows({{"1.a", "2.b"}});
    w.m_bEditShow = 1;
    const Dib& d = Paint();
    const POINT s = w.m_layout.m_ptSearch;
    // The 12 x 12 icon's inner 10 x 10 (its border is magenta): at (x + 4 + 1, y + 1).
    const RECT icon = Bounds(d, kSearchIcon);
    EXPECT_EQ(s.x + 5, icon.left);
    EXPECT_EQ(s.y + 1, icon.top);
    EXPECT_EQ(s.x + 15, icon.right);
    EXPECT_EQ(s.y + 11, icon.bottom);

    w.m_bEditShow = 0;
    EXPECT_EQ(0, Paint().CountAll(kSearchIcon));
}

TEST_F(PaintTest, RowLabelsAreCentredInTheirHeaders)
{
    // Every header is as wide as the first library's name; a shorter name
    // stands in the middle of it, not at its left.
    w.m_bTag = 1;
    w.m_vecLibNames = {"拼音输入", "五"};
    UseRows({{"1.a"}, {"1.b"}});
    Layout();
    Paint(kNoMouse, false);
    const RECT head = w.m_layout.GetRowHeadRect(1);
    const SIZE wide = Extent(w.m_fontTip, "拼音输入"), narrow = Extent(w.m_fontTip, "五");
    ASSERT_EQ(wide.cx, head.right - head.left);
    const auto ink = InkColumns(*dib, head, kOther, kCandArea);
    ASSERT_LT(ink.first, ink.second) << "the label is drawn";
    // If a character were 12 pixels wide, the header would be 48 and the label would start at (48
    // - 12) / 2 = 18 and end at 30. A left-aligned one would have its ink within the first 12
    // pixels.
    const LONG start = head.left + (wide.cx - narrow.cx) / 2;   // where a centred text's cell starts
    EXPECT_GE(ink.first, start);
    EXPECT_LE(ink.second, start + narrow.cx + 1);
    EXPECT_GT(ink.first, head.left + narrow.cx / 2) << "not left-aligned";
}

}  // namespace
