// Mouse handling through the real library: the reference core routes a core
// window to the exports and answers WM_CAND_SELECT through the engine.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "MouseSession.h"
#include "candwnd/WebSettings.h"

namespace {
// Below the composition strip, the search button and the edit area.
constexpr int kRowsTop = 28;

LPARAM ClientPoint(int x, int y)
{
    return static_cast<LPARAM>(static_cast<LONG>(MAKELONG(x, y)));
}

bool Has(const std::vector<CoreWindowMessage>& log, UINT message, WPARAM wp, LPARAM lp)
{
    for (const auto& m : log)
        if (m.message == message && m.wParam == wp && m.lParam == lp) return true;
    return false;
}

size_t CountOf(const std::vector<CoreWindowMessage>& log, UINT message)
{
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const CoreWindowMessage& m) {
        return m.message == message;
    }));
}

bool Invalidated(HWND h)
{
    RECT rc{};
    return GetUpdateRect(h, &rc, FALSE) != 0;
}

HCURSOR Hand()
{
    return LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
}
HCURSOR Arrow()
{
    return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
}

// Three libraries of two, three and four candidates, typed and shown.
struct ThreeRows {
    MouseSession s;
    HWND w;
    explicit ThreeRows(const char* tag, const SessionOptions& o = SessionOptions()) : s(tag, o)
    {
        w = s.NewWindow();
        s.SetCandidates(0, {"你好", "拟好", "泥"});
        s.SetCandidates(1, {"甲", "乙"});
        s.SetCandidates(2, {"天", "地", "人", "和"});
        s.Type(w, "ni");
    }
};
}  // namespace

TEST(MouseClick, CandidateClickSelectsRowAndColumnAndCommits)
{
    ThreeRows t("mouse_click");
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    ASSERT_EQ(9u, cells.size());
    ASSERT_TRUE(cells.count({2, 3}));  // the fourth candidate of the third row: column 3

    auto& log = t.s.Messages(t.w);
    log.clear();
    const POINT p = Center(cells[{2, 1}]);
    EXPECT_EQ(1, t.s.ui.OnLButtonDownUI(MK_LBUTTON, p, t.w));
    ASSERT_EQ(1u, log.size());
    EXPECT_TRUE(Has(log, WM_CAND_SELECT, 2, 1));
    // The core answered with zemqkb_SelectCandClause: the engine committed it.
    ASSERT_FALSE(t.s.core.commits.empty());
    EXPECT_EQ("地", t.s.core.commits.back());
}

TEST(MouseClick, EngineRowOfARowShownAfterAnEmptyOne)
{
    MouseSession s("mouse_emptyrow");
    HWND w = s.NewWindow();
    s.SetCandidates(0, {});
    s.SetCandidates(1, {"甲", "乙"});
    s.SetCandidates(2, {"天", "地"});
    s.Type(w, "ni");
    auto cells = s.ProbeCells(w, kRowsTop);
    ASSERT_EQ(4u, cells.size());
    EXPECT_FALSE(cells.count({0, 0}));
    // The second row shown is engine row 2, and it stands below engine row 1.
    ASSERT_TRUE((cells.count({2, 1}) && cells.count({1, 0})));
    EXPECT_GT((cells[{2, 1}].top), (cells[{1, 0}].top));
    s.ui.OnLButtonDownUI(MK_LBUTTON, Center(cells[{2, 1}]), w);
    ASSERT_FALSE(s.core.commits.empty());
    EXPECT_EQ("地", s.core.commits.back());
}

TEST(MouseClick, ArrowTogglesRowsAtTheWindowOfWindowLongZero)
{
    ThreeRows t("mouse_arrow");
    HWND target = t.s.NewWindow(400, 400);
    SetWindowLongA(t.w, 0, static_cast<LONG>(reinterpret_cast<LONG_PTR>(target)));
    RECT rc{};
    GetClientRect(t.w, &rc);
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    // The arrow button: 15 x 15 at the right edge, level with the first candidate.
    const POINT arrow{rc.right - 3 - 8, cells[{0, 0}].top + 7};
    t.s.Messages(t.w).clear();
    t.s.Messages(target).clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, arrow, t.w);
    EXPECT_TRUE(t.s.Messages(t.w).empty());
    ASSERT_EQ(1u, t.s.Messages(target).size());
    EXPECT_TRUE(Has(t.s.Messages(target), WM_CAND_TOGGLEROWS, 1, 0));

    // A zero window long: sent to no window.
    SetWindowLongA(t.w, 0, 0);
    t.s.Messages(target).clear();
    EXPECT_EQ(1, t.s.ui.OnLButtonDownUI(MK_LBUTTON, arrow, t.w));
    EXPECT_TRUE(t.s.Messages(target).empty());
    EXPECT_TRUE(t.s.Messages(t.w).empty());
}

TEST(MouseDrag, HeaderPressAndReleaseSendNothing)
{
    ThreeRows t("mouse_headclick");
    auto heads = t.s.ProbeRowHeads(t.w, kRowsTop);
    ASSERT_EQ(3u, heads.size());
    auto& log = t.s.Messages(t.w);
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, Center(heads[1]), t.w);
    t.s.ui.OnLButtonUpUI(0, Center(heads[1]), t.w);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), t.s.RowOrder());
    // With no drag under way the next release is passed on.
    t.s.ui.OnLButtonUpUI(0, POINT{3, 3}, t.w);
    EXPECT_TRUE(Has(log, WM_NCLBUTTONUP, 0, ClientPoint(3, 3)));
}

TEST(MouseDrag, DraggingAHeaderAcrossTwoOthersSwapsTwice)
{
    ThreeRows t("mouse_drag");
    auto heads = t.s.ProbeRowHeads(t.w, kRowsTop);
    ASSERT_EQ(3u, heads.size());
    auto& log = t.s.Messages(t.w);
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, Center(heads[0]), t.w);
    // Moving within the dragged header itself changes nothing.
    t.s.ui.OnMouseMoveUI(MK_LBUTTON, POINT{Center(heads[0]).x + 1, Center(heads[0]).y}, t.w);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), t.s.RowOrder());
    t.s.ui.OnMouseMoveUI(MK_LBUTTON, Center(heads[1]), t.w);
    EXPECT_EQ((std::vector<uint32_t>{1, 0, 2}), t.s.RowOrder());
    // Over a candidate with the button held: nothing.
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, Center(heads[1]), t.w);  // the dragged row is now at 1
    t.s.ui.OnMouseMoveUI(MK_LBUTTON, Center(cells.begin()->second), t.w);
    t.s.ui.OnMouseMoveUI(MK_LBUTTON, Center(heads[2]), t.w);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 0}), t.s.RowOrder());
    t.s.ui.OnLButtonUpUI(0, Center(heads[2]), t.w);
    EXPECT_TRUE(log.empty());
    // The rows moved with the order: row 0 now shows library 1's two
    // candidates, row 1 library 2's four.
    cells = t.s.ProbeCells(t.w, kRowsTop);
    auto inRow = [&](WPARAM r) {
        return std::count_if(cells.begin(), cells.end(), [&](auto& c) { return c.first.first == r; });
    };
    EXPECT_EQ(2, inRow(0));
    EXPECT_EQ(4, inRow(1));
    EXPECT_EQ(3, inRow(2));
}

TEST(MouseForward, PressMoveAndReleaseGoBackAsNonClientMessages)
{
    ThreeRows t("mouse_nc");
    auto& log = t.s.Messages(t.w);
    log.clear();
    // The composition area, then the corner that belongs to no area.
    for (POINT p : {POINT{14, 8}, POINT{1, 1}}) {
        log.clear();
        t.s.ui.OnLButtonDownUI(MK_LBUTTON, p, t.w);
        t.s.ui.OnMouseMoveUI(MK_LBUTTON | MK_SHIFT, p, t.w);
        t.s.ui.OnLButtonUpUI(MK_SHIFT, p, t.w);
        ASSERT_EQ(3u, log.size()) << p.x;
        EXPECT_TRUE(Has(log, WM_NCLBUTTONDOWN, MK_LBUTTON, ClientPoint(p.x, p.y)));
        EXPECT_TRUE(Has(log, WM_NCMOUSEMOVE, MK_LBUTTON | MK_SHIFT, ClientPoint(p.x, p.y)));
        EXPECT_TRUE(Has(log, WM_NCLBUTTONUP, MK_SHIFT, ClientPoint(p.x, p.y)));
    }
    // Client points left of and above the window are sign-extended.
    log.clear();
    t.s.ui.OnMouseMoveUI(MK_LBUTTON, POINT{-5, -7}, t.w);
    t.s.ui.OnLButtonUpUI(0, POINT{-5, -7}, t.w);
    ASSERT_EQ(2u, log.size());
    EXPECT_LT(log[0].lParam, 0);
    EXPECT_EQ(ClientPoint(-5, -7), log[0].lParam);
    EXPECT_EQ(ClientPoint(-5, -7), log[1].lParam);
    // A press outside the client rectangle is dropped.
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{-5, -7}, t.w);
    EXPECT_TRUE(log.empty());
}

TEST(MouseHover, CandidateHoverShowsHandAndRepaintsOnceWhenLeft)
{
    ThreeRows t("mouse_hover");
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    auto& log = t.s.Messages(t.w);
    ValidateRect(t.w, nullptr);
    log.clear();
    SetCursor(Arrow());
    t.s.ui.OnMouseMoveUI(0, Center(cells[{1, 0}]), t.w);
    EXPECT_EQ(Hand(), GetCursor());
    EXPECT_TRUE(Invalidated(t.w));
    EXPECT_TRUE(log.empty());

    // Off the candidates, onto the composition: one repaint and the move passed on.
    ValidateRect(t.w, nullptr);
    SetCursor(Arrow());
    t.s.ui.OnMouseMoveUI(0, POINT{14, 8}, t.w);
    EXPECT_TRUE(Invalidated(t.w));
    EXPECT_TRUE(Has(log, WM_NCMOUSEMOVE, 0, ClientPoint(14, 8)));
    EXPECT_EQ(Arrow(), GetCursor());
    ValidateRect(t.w, nullptr);
    t.s.ui.OnMouseMoveUI(0, POINT{15, 8}, t.w);
    EXPECT_FALSE(Invalidated(t.w));
    EXPECT_EQ(2u, CountOf(log, WM_NCMOUSEMOVE));

    // Outside the client rectangle: WM_MOUSELEAVE on every such move.
    log.clear();
    t.s.ui.OnMouseMoveUI(0, POINT{-3, 5}, t.w);
    t.s.ui.OnMouseMoveUI(0, POINT{-4, 5}, t.w);
    EXPECT_EQ(2u, CountOf(log, WM_MOUSELEAVE));
    EXPECT_TRUE(Has(log, WM_MOUSELEAVE, 0, 0));
}

TEST(MouseHover, HandOverHeadersArrowSearchAndAnInactiveEdit)
{
    ThreeRows t("mouse_hand");
    RECT rc{};
    GetClientRect(t.w, &rc);
    auto heads = t.s.ProbeRowHeads(t.w, kRowsTop);
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    ASSERT_FALSE(heads.empty());
    const POINT arrow{rc.right - 11, cells[{0, 0}].top + 7};
    const POINT search{rc.right - 15, 10};  // 25 x 25 at the top right
    const POINT edit{rc.right - 90, 10};    // 120 x 16 to its left
    auto& log = t.s.Messages(t.w);
    log.clear();
    for (POINT p : {Center(heads[0]), arrow, search, edit}) {
        SetCursor(Arrow());
        t.s.ui.OnMouseMoveUI(0, p, t.w);
        EXPECT_EQ(Hand(), GetCursor()) << p.x << "," << p.y;
    }
    EXPECT_TRUE(log.empty());
}

TEST(MouseBar, HotRectanglesOfTheBarSkin)
{
    SessionOptions o;
    o.skinIni = DefaultSkinIni(1, "条形皮肤");
    o.listOrder = {2, 0, 1};
    ThreeRows t("mouse_bar", o);
    RECT rc{};
    GetClientRect(t.w, &rc);
    ASSERT_GE(rc.right, 300);
    const LONG r = rc.right;
    auto& log = t.s.Messages(t.w);

    // Before any move the rectangles are empty: the close area goes by its hit code.
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{r - 20, 10}, t.w);
    EXPECT_FALSE(Has(log, WM_NCRBUTTONUP, 0, 0));

    // A move computes them; the hand shows over each.
    SetCursor(Arrow());
    t.s.ui.OnMouseMoveUI(0, POINT{r - 20, 10}, t.w);
    EXPECT_EQ(Hand(), GetCursor());
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{r - 20, 10}, t.w);
    ASSERT_EQ(1u, log.size());
    EXPECT_TRUE(Has(log, WM_NCRBUTTONUP, 0, 0));

    // y = 25 lies below every hot rectangle; x = r - 5 right of them.
    for (POINT p : {POINT{r - 20, 25}, POINT{r - 5, 10}}) {
        log.clear();
        t.s.ui.OnLButtonDownUI(MK_LBUTTON, p, t.w);
        EXPECT_FALSE(Has(log, WM_NCRBUTTONUP, 0, 0)) << p.x << "," << p.y;
    }

    // The two links open their addresses.
    const size_t link1 = CountOpened(WebSettings::kBarLink1);
    const size_t link2 = CountOpened(WebSettings::kBarLink2);
    log.clear();
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{r - 40, 10}, t.w);   // link 1: r-51 .. r-30
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{r - 100, 10}, t.w);  // link 2: r-132 .. r-51
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 100 && (CountOpened(WebSettings::kBarLink1) == link1 ||
                                CountOpened(WebSettings::kBarLink2) == link2); ++i)
        Sleep(50);
    EXPECT_EQ(link1 + 1, CountOpened(WebSettings::kBarLink1));
    // The second link's address is a prefix of nothing else opened here.
    EXPECT_LE(link2 + 1, CountOpened(WebSettings::kBarLink2));

    // The edit rectangle opens this window's search box.
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{r - 250, 10}, t.w);
    auto popups = OwnSearchPopups();
    ASSERT_EQ(1u, popups.size());
    EXPECT_TRUE(IsWindowVisible(popups[0]));

    // Only the current row is shown (library 0, shown in engine row 1 by the
    // display order); a click on it names that row.
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    ASSERT_EQ(3u, cells.size());
    for (auto& c : cells) EXPECT_EQ(1u, c.first.first);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, Center(cells[{1, 2}]), t.w);
    ASSERT_FALSE(t.s.core.commits.empty());
    EXPECT_EQ("泥", t.s.core.commits.back());

    // A right release over nothing goes back as WM_NCRBUTTONUP on a bar too.
    log.clear();
    t.s.ui.OnRButtonUpUI(0, POINT{2, rc.bottom - 2}, t.w);
    EXPECT_TRUE(Has(log, WM_NCRBUTTONUP, 0, 0));
}
