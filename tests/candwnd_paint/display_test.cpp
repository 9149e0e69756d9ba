// Row intake, showing and hiding, placement and row exchange of the window
// object, on windows of this test and the engine's rows set directly.
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include <vector>
#include "candwnd/CandidateWindow.h"
#include "refcore/CoreDisplay.h"
#include "engine/KbEngine.h"
#include "PaintSupport.h"

namespace {

// Sets a work area for one scope and puts the old one back.
class WorkArea {
public:
    // The old area is read before the new one is set; in the other order the destructor would
    // restore the test's own area.
    explicit WorkArea(RECT rc)
    {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &old_, 0);
        SystemParametersInfoA(SPI_SETWORKAREA, 0, &rc, 0);
    }
    ~WorkArea() { SystemParametersInfoA(SPI_SETWORKAREA, 0, &old_, 0); }

private:
    RECT old_{};
};

// Stays all zero when the handle names no window, because the result is cleared before the call.
RECT WindowRect(HWND h)
{
    RECT rc{};
    GetWindowRect(h, &rc);
    return rc;
}

// Runs a window object without the DLL: tests write rows into the global engine, put the request
// in the display record and hand that over with SetProperty. The object's row list holds pointers
// into the engine's rows, which ties the lifetimes of the two together.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd = MakePlainWindow(50, 30, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
        focus = MakePlainWindow(400, 300);
        ASSERT_TRUE(hwnd && focus);
        // The default point is 15 right of and below this corner, which gives the 315 and 215
        // expected further down.
        SetWindowPos(focus, nullptr, 300, 200, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        w.m_nFontSize = 16;
        w.m_nTipSize = 12;
        w.m_strHzFont = "宋体";
        w.m_strEnFont = "Times New Roman";
        // Called after the font names and sizes above are set.
        w.CreateSkinFonts(nullptr);
        // Caps the rows taken over from the engine at three, whatever the engine holds.
        w.m_nWordLibCount = 3;
        w.m_bHorizontal = 1;
        disp.SetWindows(hwnd, focus);
        disp.SetRowOrder({0, 1, 2});
        // Engine row 1 is empty on purpose: visible row 1 is then engine row 2, so mixing up the
        // two numberings shows.
        SetEngineRows({{"1.你", "2.拟"}, {}, {"1.泥"}}, 0);
    }
    void TearDown() override
    {
        // The pointers go before the rows they refer to. The engine is global, so its rows are
        // cleared too and the next test starts without them.
        w.m_vecRows.clear();
        g_kbEngine.vecCandRows.clear();
        DestroyWindow(hwnd);
        DestroyWindow(focus);
    }

    // Replaces the whole row vector, which leaves pointers taken earlier by the window object
    // stale. Follow it with a Show that is ready, so that they are taken anew, before anything
    // reads the rows.
    void SetEngineRows(std::vector<std::vector<std::string>> rows, uint32_t cur, uint32_t perList = 1)
    {
        g_kbEngine.vecCandRows = std::move(rows);
        g_kbEngine.nCurRow = cur;
        g_kbEngine.nShowRows = uint32_t(g_kbEngine.vecCandRows.size());
        g_kbEngine.bAllRows = 1;
        g_kbEngine.bPerListRows = perList;
    }

    // One complete update: fills text, ready flag and hide flag, then hands over the record. With
    // the defaults the rows are taken in and the window is shown.
    void Show(const std::string& comp, uint64_t ready = 1, uint32_t hide = 0)
    {
        disp.SetComp(comp);
        disp.SetCandReady(ready);
        disp.SetHide(hide);
        w.SetProperty(disp.get());
    }

    HWND hwnd = nullptr, focus = nullptr;
    CCandidateWindow w;
    CoreDisplay disp;
};

TEST_F(DisplayTest, RowIntakeTakesReferencesOnlyWhenReady)
{
    g_kbEngine.bAllRows = 0;
    g_kbEngine.nShowRows = 2;
    g_kbEngine.nCurRow = 2;
    w.m_bTag = 1;
    w.m_nDragRow = 1;
    // 77 is a marker no update would write, so it tells whether the field was copied from the
    // engine.
    disp.get()->bAllRows = 77;
    Show("ni");
    ASSERT_EQ(w.m_vecRows.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(w.m_vecRows[i], &g_kbEngine.vecCandRows[i]) << "a reference, not a copy";
    EXPECT_EQ(disp.get()->bAllRows, 0u);
    EXPECT_EQ(w.m_nShowRows, 2);
    EXPECT_EQ(w.m_nCurRow, 2);
    EXPECT_EQ(w.m_bTag, 1);
    EXPECT_EQ(w.m_nDragRow, -1);
    EXPECT_EQ(w.m_layout.GetRowCount(), 2u);

    // Not ready: the earlier references and counters stay, showing the rows' current content.
    g_kbEngine.nCurRow = 0;
    // Changes the row in place: its address stays the same, so the pointer held by the window
    // object now leads to the new text.
    g_kbEngine.vecCandRows[1] = {"1.新"};
    disp.get()->bAllRows = 77;
    w.m_nDragRow = 1;
    Show("nih", 0);
    EXPECT_EQ(w.m_nCurRow, 2);
    EXPECT_EQ(disp.get()->bAllRows, 77u);
    EXPECT_EQ(w.m_nDragRow, 1);
    // All three rows hold candidates now, yet the limit of 2 taken over earlier still applies, so
    // engine rows 0 and 1 are shown.
    EXPECT_EQ(w.m_layout.GetRowCount(), 2u) << "two rows shown";
    EXPECT_EQ(w.m_layout.GetCellCount(1), 1u) << "engine row 1 now holds a candidate";

    // A mixed page turns the labels off until the skin is loaded again.
    SetEngineRows({{"1.a", "2.b"}, {}, {}}, 0, 0);
    Show("ni");
    EXPECT_EQ(w.m_bTag, 0);
    // Separate lists again, but that alone must not bring the labels back.
    SetEngineRows({{"1.a"}, {"1.b"}, {}}, 0, 1);
    Show("ni");
    EXPECT_EQ(w.m_bTag, 0);

    // No more rows than word libraries, and never more than the engine has.
    SetEngineRows({{"1.a"}, {"1.b"}, {"1.c"}, {"1.d"}}, 0);
    Show("ni");
    // Four engine rows against three word libraries: the smaller number wins.
    EXPECT_EQ(w.m_vecRows.size(), 3u);
    SetEngineRows({{"1.a"}}, 0);
    Show("ni");
    EXPECT_EQ(w.m_vecRows.size(), 1u);
}

TEST_F(DisplayTest, ShowHideAndClearedGrid)
{
    Show("ni");
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_GT(w.m_layout.GetRowCount(), 0u);
    struct Case {
        const char* what;
        const char* comp;
        uint32_t hide;
        int editMode;
        bool ownEdit;
        bool visibleAfter;
    } cases[] = {
        {"hide request", "ni", 1, 0, false, false},
        {"empty text", "", 0, 0, false, false},
        {"hide while another window's edit is pending: unchanged", "ni", 1, 1, false, true},
        {"hide while this window's edit is pending: stays", "ni", 1, 1, true, true},
        {"text while an edit is pending: unchanged", "ni", 0, 1, false, true},
    };
    for (const Case& c : cases) {
        // With an edit pending, Show would leave the visibility alone, so the mode is cleared
        // first and each case starts from a visible window.
        w.m_nEditMode = 0;
        Show("ni");
        ASSERT_TRUE(IsWindowVisible(hwnd)) << c.what;
        w.m_nEditMode = c.editMode;
        w.m_hEditOwner = c.ownEdit ? hwnd : focus;
        Show(c.comp, 1, c.hide);
        EXPECT_EQ(bool(IsWindowVisible(hwnd)), c.visibleAfter) << c.what;
        // The grid is emptied in every case, also in those where the window stays on screen.
        EXPECT_EQ(w.m_layout.GetRowCount(), 0u) << c.what;
        EXPECT_EQ(w.m_layout.m_szComp.cx, 0) << c.what;
    }
    w.m_nEditMode = 0;
    w.m_hEditOwner = nullptr;

    // A record naming no window is kept and does nothing else; so is a null record.
    disp.SetWindows(reinterpret_cast<HWND>(0x1234), focus);
    Show("ni");
    EXPECT_EQ(w.m_pProperty, disp.get());
    w.SetProperty(nullptr);
    EXPECT_EQ(w.m_pProperty, nullptr);
    // With no record left, painting and hit testing must return without reaching for one.
    w.OnPaint(nullptr);
    WORD hit = 0;
    EXPECT_EQ(w.HitTest(nullptr, POINT{0, 0}, &hit), HIT_NONE);
}

TEST_F(DisplayTest, PlacementAtTheDefaultPointAndWrittenBack)
{
    // A known area keeps the edge shift out of this test: 315 and 215 are expected exactly.
    WorkArea area(RECT{0, 0, 1024, 738});
    disp.SetPos(POINT{-1, 200});
    Show("ni");
    RECT rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, 315);
    EXPECT_EQ(rc.top, 215);
    EXPECT_EQ(disp.Pos().x, 315);
    EXPECT_EQ(disp.Pos().y, 215);
    SIZE size{rc.right - rc.left, rc.bottom - rc.top};
    EXPECT_GT(size.cx, 18);

    disp.SetPos(POINT{100, 120});
    Show("ni");
    rc = WindowRect(hwnd);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.top, 120);

    // No position record: the default point, nothing written.
    disp.SetPosNull();
    Show("ni");
    // The previous request was 100, so 315 shows that the default point was used and not the last
    // position.
    EXPECT_EQ(WindowRect(hwnd).left, 315);

    // The window's size is the arranged size.
    disp.SetPos(POINT{10, 10});
    Show("ni");
    rc = WindowRect(hwnd);
    // The text is the same as in the first update, so its size is expected again at another place.
    EXPECT_EQ(rc.right - rc.left, size.cx);
    EXPECT_EQ(rc.bottom - rc.top, size.cy);
}

// The work area is shared by every test running in the prefix: each one set
// here is kept only for one update and never cuts into the middle of the screen.
TEST_F(DisplayTest, PlacementInsideWorkAreas)
{
    disp.SetPos(POINT{10, 10});
    Show("ni");
    const RECT first = WindowRect(hwnd);
    // The real size depends on the fonts, so it is measured once and the wanted corners are
    // computed from it.
    const int cx = first.right - first.left, cy = first.bottom - first.top;
    struct Case {
        const char* what;
        RECT work;
        POINT req;
        POINT want;
    } cases[] = {
        {"right edge", {0, 0, 1024, 738}, {1000, 100}, {1024 - cx, 100}},
        {"bottom edge", {0, 0, 1024, 738}, {100, 730}, {100, 738 - cy}},
        {"task bar on the left: may be overlapped", {200, 0, 1024, 738}, {50, 60}, {50, 60}},
        {"task bar on the left, right edge", {200, 0, 700, 738}, {690, 60}, {700 - cx, 60}},
        {"extreme request", {0, 0, 1024, 738}, {INT_MAX, INT_MAX}, {1024 - cx, 738 - cy}},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop: the old area is back before the next case, also when the
        // assertion below leaves the test.
        WorkArea area(c.work);
        RECT check{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &check, 0);
        // Without this check a refused setting would look like a placement error.
        ASSERT_EQ(check.left, c.work.left) << "the work area is set";
        disp.SetPos(c.req);
        Show("ni");
        RECT rc = WindowRect(hwnd);
        EXPECT_EQ(rc.left, c.want.x) << c.what;
        EXPECT_EQ(rc.top, c.want.y) << c.what;
        EXPECT_EQ(rc.right - rc.left, cx) << c.what;
        // The record receives the shifted corner, not the requested one: a request at x = 1000
        // comes back as 1024 - cx.
        EXPECT_EQ(disp.Pos().x, c.want.x) << c.what;
        EXPECT_EQ(disp.Pos().y, c.want.y) << c.what;
    }
}

TEST_F(DisplayTest, SwapRowsChecksBothRowsFirst)
{
    Show("ni");
    // Addresses are kept instead of texts, since the exchange moves pointers and leaves the rows
    // where they are.
    const auto* r0 = &g_kbEngine.vecCandRows[0];
    const auto* r2 = &g_kbEngine.vecCandRows[2];
    ASSERT_EQ(w.VisibleRowToIndex(1), 2u);
    w.m_nCurRow = 0;

    // Visible row 0 onto visible row 1, engine row 1 empty: engine rows 0 and 2 exchange.
    EXPECT_TRUE(w.SwapRows(CWnd::FromHandle(hwnd), 0, 1));
    EXPECT_EQ(w.m_vecRows[0], r2);
    EXPECT_EQ(w.m_vecRows[2], r0);
    EXPECT_EQ(disp.RowOrder(), (std::vector<uint32_t>{2, 1, 0}));
    // The current row follows its content: it was engine row 0, whose candidates now stand at
    // index 2.
    EXPECT_EQ(w.m_nCurRow, 2);
    EXPECT_EQ(g_kbEngine.vecCandRows[0][0], "1.你") << "the engine's own rows stay";
    // Visible row 0 now shows the single candidate of engine row 2 instead of the former two.
    EXPECT_EQ(w.m_layout.GetCellCount(0), 1u) << "measured again";

    // Each case has to fail before anything is written. In the first, the order has an entry for
    // engine row 0 but none for row 2, so writing before both are checked would leave it half
    // exchanged.
    struct Case {
        const char* what;
        std::vector<uint32_t> order;
        bool nullOrder;
        UINT a, b;
    } cases[] = {
        {"row order too short for engine row 2", {5}, false, 0, 1},
        {"no row order", {}, true, 0, 1},
        {"stale visible row", {0, 1, 2}, false, 0, 5},
        {"stale first row", {0, 1, 2}, false, 7, 0},
    };
    for (const Case& c : cases) {
        if (c.nullOrder)
            disp.SetRowOrderNull();
        else
            disp.SetRowOrder(c.order);
        auto before = w.m_vecRows;
        const int cur = w.m_nCurRow;
        EXPECT_FALSE(w.SwapRows(CWnd::FromHandle(hwnd), c.a, c.b)) << c.what;
        EXPECT_EQ(w.m_vecRows, before) << c.what;
        EXPECT_EQ(w.m_nCurRow, cur) << c.what;
        // Without a row order there is nothing to compare with.
        if (!c.nullOrder) {
            EXPECT_EQ(disp.RowOrder(), c.order) << c.what;
        }
    }
}

}  // namespace
