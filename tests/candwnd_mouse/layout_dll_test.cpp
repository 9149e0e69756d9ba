// Where the real library lays things out for a skin's distances, read back
// through single-pixel clicks: a candidate press sends WM_CAND_SELECT only
// inside the cell, so the pixel at a cell's corner and its neighbours outside
// show the exact position.
#include <gtest/gtest.h>
#include <windows.h>
#include "MouseSession.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {
std::string SkinIni(const char* skin, bool horizontal, int fontSize, int editShow)
{
    return std::string("[GloBal]\r\nSkinName=") + skin + "\r\nbHorizon=" + (horizontal ? "横排显示" : "竖列显示") +
           "\r\nbTag=×\r\nFontSize=" + std::to_string(fontSize) + "\r\nbEditShow=" + std::to_string(editShow) +
           "\r\n";
}

// The candidate a left press and release at p choose (row, column), or (-1, -1).
std::pair<long long, long long> CellAt(MouseSession& s, HWND w, POINT p)
{
    auto& log = s.Messages(w);
    log.clear();
    s.answerSelect = false;
    s.ui.OnLButtonDownUI(0, p, w);
    s.ui.OnLButtonUpUI(0, p, w);
    s.answerSelect = true;
    std::pair<long long, long long> hit{-1, -1};
    for (const auto& m : log)
        if (m.message == WM_CAND_SELECT) hit = {static_cast<long long>(m.wParam), static_cast<long long>(m.lParam)};
    log.clear();
    return hit;
}

// The first cell's top-left corner is (x, y): that pixel chooses candidate
// (0, 0), the pixels left of it and above it choose nothing.
void ExpectFirstCellAt(MouseSession& s, HWND w, LONG x, LONG y)
{
    const std::pair<long long, long long> first{0, 0}, none{-1, -1};
    EXPECT_EQ(first, CellAt(s, w, POINT{x, y})) << x << "," << y;
    EXPECT_EQ(none, CellAt(s, w, POINT{x - 1, y}));
    EXPECT_EQ(none, CellAt(s, w, POINT{x, y - 1}));
}

HWND ShowThree(MouseSession& s)
{
    HWND w = s.NewWindow();
    s.SetCandidates(0, {"你好", "拟好"});
    s.SetCandidates(1, {"甲"});
    s.SetCandidates(2, {"天"});
    s.Type(w, "ni");
    return w;
}
}  // namespace

TEST(SkinDistances, EachDistanceMovesItsOwnPart)
{
    // The second skin: nPYHeight 5, nPYleftDistance 8, nHZleftDistance 9,
    // nDivLine 2, and a draw method (2) that makes the strip 16 high.
    {
        SCOPED_TRACE("horizontal: rows from 5 + 16 + 2 + 3 + 5, at the left distance 9");
        SessionOptions o;
        o.skinIni = SkinIni(skinfix::kSecondSkin, true, 20, 1);
        MouseSession s("lay_h2", o);
        HWND w = ShowThree(s);
        ExpectFirstCellAt(s, w, 9, 31);
    }
    {
        SCOPED_TRACE("vertical: columns from 9, below 5 + 16 + 3 + 3 + 5 and 3 more for the box");
        SessionOptions o;
        o.skinIni = SkinIni(skinfix::kSecondSkin, false, 20, 1);
        MouseSession s("lay_v2", o);
        HWND w = ShowThree(s);
        ExpectFirstCellAt(s, w, 9, 35);
        // The search box runs along the bottom from nPYleftDistance.
        RECT rc{};
        GetClientRect(w, &rc);
        const LONG editY = rc.bottom - 16 - 3 + 8;
        auto popups = OwnSearchPopups();
        ASSERT_EQ(1u, popups.size());
        s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{7, editY}, w);
        EXPECT_FALSE(IsWindowVisible(popups[0]));
        s.ui.OnLButtonDownUI(MK_LBUTTON, POINT{8, editY}, w);
        EXPECT_TRUE(IsWindowVisible(popups[0]));
    }
}

TEST(SkinDistances, ANegativeDividerLineMovesTheRowsUp)
{
    // The default skin (nPYHeight 3, nHZleftDistance 10) with nDivLine -1:
    // the first row starts at 3 + 16 - 1 + 3 + 3.
    SessionOptions o;
    o.skinIni = SkinIni(skinfix::kDefaultSkin, true, 16, 1);
    MouseSession s("lay_neg", o);
    skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
    const size_t at = spec.propertyIni.find("nDivLine=3");
    ASSERT_NE(std::string::npos, at);
    spec.propertyIni.replace(at, 10, "nDivLine=-1");
    skinfix::WriteSkin(s.installDir, spec);
    ASSERT_EQ(1, s.ui.LoadUI(s.installDir.c_str(), 0, nullptr));
    HWND w = ShowThree(s);
    ExpectFirstCellAt(s, w, 10, 24);
}

TEST(SkinDistances, AVerticalWindowWithNothingFoundHoldsItsSearchButton)
{
    // No rows, no search box, a 12-pixel font: the button at (width - 28, 3)
    // is 25 high, the window at least 3 + 25.
    SessionOptions o;
    o.skinIni = SkinIni(skinfix::kDefaultSkin, false, 12, 0);
    MouseSession s("lay_nothing", o);
    HWND w = s.NewWindow();
    for (size_t k = 0; k < 3; ++k) s.SetCandidates(k, {});
    s.Type(w, "zzz");
    ASSERT_TRUE(IsWindowVisible(w));
    RECT rc{};
    GetClientRect(w, &rc);
    EXPECT_EQ(28, rc.bottom);
}

TEST(SkinShape, ANewSkinReshapesAWindowOfTheSameSize)
{
    // Two skins alike but for their corners (cut 3 and cut 1): after the
    // switch the window keeps its size, so no size message reshapes it; the
    // update must give it the new skin's corners.
    SessionOptions o;
    o.skinIni = SkinIni(skinfix::kDefaultSkin, true, 16, 1);
    MouseSession s("lay_reshape", o);
    skinfix::SkinSpec round = skinfix::DefaultSkinSpec();
    round.name = "圆角";
    round.cornerCut = 1;
    skinfix::WriteSkin(s.installDir, round);
    HWND w = ShowThree(s);
    RECT before{};
    GetWindowRect(w, &before);
    auto inShape = [&](int x, int y) {
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const bool in = GetWindowRgn(w, rgn) != ERROR && PtInRegion(rgn, x, y);
        DeleteObject(rgn);
        return in;
    };
    ASSERT_FALSE(inShape(1, 0));   // cut 3: (0,0), (1,0), (0,1), (2,0), (1,1), (0,2)

    skinfix::WriteTextFile(s.installDir + "skin.ini", SkinIni("圆角", true, 16, 1));
    ASSERT_EQ(1, s.ui.LoadUI(s.installDir.c_str(), 0, nullptr));
    s.Type(w, "ni");
    RECT after{};
    GetWindowRect(w, &after);
    ASSERT_EQ(before.right - before.left, after.right - after.left);
    ASSERT_EQ(before.bottom - before.top, after.bottom - after.top);
    EXPECT_FALSE(inShape(0, 0));
    EXPECT_TRUE(inShape(1, 0));
    EXPECT_TRUE(inShape(0, 1));
}
