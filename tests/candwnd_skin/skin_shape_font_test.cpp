// Window shape from the magenta cells of the frame picture, the colour-keyed
// copy, and the heights of the three skin fonts.
#include <gtest/gtest.h>
#include <memory>
#include "candwnd/SearchBox.h"
#include "fixtures/skins/SkinFixtures.h"
#include "TrivaselApp.h"
#include "SkinTestSupport.h"

using namespace skintest;

namespace {

// The popup is a real window that is not tied to the CCandidateWindow; each call hands it over
// through CWnd::FromHandle. The region set on it can then be read back and compared pixel by
// pixel.
class Shape : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = StandardInstallForTest("shape_");
        wnd = std::make_unique<CCandidateWindow>();
        hwnd = MakePopup(kW, kH);
        ASSERT_NE(nullptr, hwnd);
    }
    void TearDown() override
    {
        DestroyWindow(hwnd);
        // CWnd::FromHandle makes temporary wrapper objects, which MFC normally clears in its idle
        // loop. No such loop runs here, so they are cleared by hand.
        CWnd::DeleteTempMap();
        wnd.reset();
        skinfix::RemoveTree(dir);
    }
    // A normal skin named "测试" with the given frame picture and the default skin's other bitmaps.
    void UseFrame(const skinfix::Image& frame)
    {
        skinfix::SkinSpec s = skinfix::DefaultSkinSpec();
        s.name = "测试";
        skinfix::WriteSkin(dir, s);
        // This must come after WriteSkin, which writes the skin's files, so that the given frame
        // is the one left on disk.
        skinfix::WriteBmp24(dir + "skin\\测试\\Comp_01.bmp", frame);
        UseSkin("测试");
    }
    void UseSkin(const char* name)
    {
        skinfix::WriteTextFile(dir + "skin.ini", std::string("[GloBal]\r\nSkinName=") + name + "\r\n");
        ASSERT_EQ(1, wnd->LoadSkin(dir.c_str(), 0, nullptr));
    }
    void Apply() { wnd->ApplyWindowRegion(CWnd::FromHandle(hwnd)); }
    // The pixels of the four corner cells of MakeFrame(cut) on a kW x kH window.
    static std::vector<POINT> CornerCuts(int cut)
    {
        std::vector<POINT> px;
        // Cells 0, 2, 5 and 7 are the corners, from top left to bottom right. The offsets move a 6
        // x 6 cell to its window corner: pixel (5, 5) of cell 7 becomes (94 + 5, 34 + 5) = (99,
        // 39), the last pixel of the window.
        const struct { int cell, dx, dy; } corners[] = {{0, 0, 0}, {2, kW - 6, 0}, {5, 0, kH - 6}, {7, kW - 6, kH - 6}};
        for (const auto& c : corners)
            for (POINT p : skinfix::CornerPixels(c.cell, cut)) px.push_back(POINT{p.x + c.dx, p.y + c.dy});
        return px;
    }
    bool In(int x, int y)
    {
        // GetWindowRgn copies into a region that already exists, so an empty one is made first and
        // deleted here after use.
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(hwnd, r);
        bool in = PtInRegion(r, x, y);
        DeleteObject(r);
        return in;
    }

    static constexpr int kW = 100, kH = 40;
    std::string dir;
    std::unique_ptr<CCandidateWindow> wnd;
    HWND hwnd = nullptr;
};

TEST_F(Shape, CornersFollowTheMagentaPixelsOfTheFrame)
{
    struct { const char* skin; int cut; } cases[] = {{skinfix::kDefaultSkin, 3}, {skinfix::kSecondSkin, 1}};
    // Both skins shape the same window, so the second pass also shows that the first cut is
    // undone: (2, 0) is outside with a cut of 3 and inside again with a cut of 1.
    for (const auto& c : cases) {
        UseSkin(c.skin);
        Apply();
        HRGN expected = RectLessPixels(kW, kH, CornerCuts(c.cut));
        EXPECT_TRUE(WindowRegionEquals(hwnd, expected)) << c.skin;
        DeleteObject(expected);
        EXPECT_FALSE(In(0, 0));
        EXPECT_FALSE(In(kW - 1, 0));
        EXPECT_FALSE(In(0, kH - 1));
        EXPECT_FALSE(In(kW - 1, kH - 1));
        EXPECT_EQ(c.cut < 3, In(2, 0)) << c.skin;
        EXPECT_EQ(c.cut < 3, In(kW - 1, kH - 3)) << c.skin;
        EXPECT_TRUE(In(3, 3));
        EXPECT_TRUE(In(kW - 3, kH - 3));
    }
}

TEST_F(Shape, EdgeCellsNotchTopAndBottomButSideCellsDoNothing)
{
    // A cut of 0 leaves the corners whole, so only the four pixels set below can change the shape.
    skinfix::Image frame = skinfix::MakeFrame(RGB(80, 120, 200), 0);
    frame.at(6 + 1, 0) = skinfix::kMagenta;    // top edge cell 1
    frame.at(36 + 2, 5) = skinfix::kMagenta;   // bottom edge cell 6
    frame.at(18 + 0, 2) = skinfix::kMagenta;   // left edge cell 3
    frame.at(24 + 5, 2) = skinfix::kMagenta;   // right edge cell 4
    UseFrame(frame);
    Apply();
    // Top cell 1 starts at x = 6, so its pixel 1 lands at 7. Bottom cell 6 sits just left of the
    // corner at x = 88, so its pixel 2 lands at 90, and row 5 lands at y = 39. Each notch appears
    // once and is not repeated along the edge.
    HRGN expected = RectLessPixels(kW, kH, {POINT{7, 0}, POINT{kW - 12 + 2, kH - 1}});
    EXPECT_TRUE(WindowRegionEquals(hwnd, expected));
    DeleteObject(expected);
}

TEST_F(Shape, TallFrameCutsTheSidesBelowTheTopCorners)
{
    // Eight cells of 6 pixels, but 10 rows high instead of 6. The bottom cells are still placed at
    // y = 34, so their rows 6 to 9 fall on 40 to 43, outside the window.
    skinfix::Image frame(48, 10, RGB(80, 120, 200));
    for (int y = 6; y < 10; ++y) {
        frame.at(0, y) = skinfix::kMagenta;        // top-left cell column 0
        frame.at(30, y) = skinfix::kMagenta;       // bottom-left cell column 0: below the window
    }
    UseFrame(frame);
    Apply();
    HRGN expected = RectLessPixels(kW, kH, {POINT{0, 6}, POINT{0, 7}, POINT{0, 8}, POINT{0, 9}});
    EXPECT_TRUE(WindowRegionEquals(hwnd, expected));
    DeleteObject(expected);
}

TEST_F(Shape, FrameOfOtherWidthIsAlignedToItsCellsButPlacedWithSix)
{
    skinfix::Image frame(64, 8, RGB(80, 120, 200));  // cells of 8 pixels
    frame.at(0, 0) = skinfix::kMagenta;              // top-left cell: window (0, 0)
    // Pixel 23 is column 7 of cell 2, which covers 16 to 23. The cell is placed at 100 - 6 = 94,
    // so the pixel falls on 101 and cuts nothing.
    frame.at(23, 0) = skinfix::kMagenta;             // outer pixel of the top-right cell: lands at x = right + 1
    UseFrame(frame);
    Apply();
    HRGN expected = RectLessPixels(kW, kH, {POINT{0, 0}});
    EXPECT_TRUE(WindowRegionEquals(hwnd, expected));
    DeleteObject(expected);
}

TEST_F(Shape, BarSkinAndUnloadedSkinKeepTheFullRectangle)
{
    // With no corner masks the region is the plain window rectangle; the bar skin below leaves the
    // masks null as well.
    Apply();  // before any skin load: no masks
    HRGN full = CreateRectRgn(0, 0, kW, kH);
    EXPECT_TRUE(WindowRegionEquals(hwnd, full));
    UseSkin(skinfix::kBarSkin);
    Apply();
    EXPECT_TRUE(WindowRegionEquals(hwnd, full));
    DeleteObject(full);
}

TEST_F(Shape, OnSizeShapesTheNewSizeAndKeepsTheMasks)
{
    UseSkin(skinfix::kDefaultSkin);
    HRGN masks[4];
    // The handles are remembered to show that shaping uses the masks without consuming or
    // replacing them.
    for (int i = 0; i < 4; ++i) masks[i] = wnd->m_hRgnCorner[i];
    SetWindowPos(hwnd, nullptr, 0, 0, 130, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The size arguments are 0, yet the shape must fit 130 x 60, so the size has to come from the
    // window itself.
    wnd->OnSize(CWnd::FromHandle(hwnd), SIZE_RESTORED, 0, 0);
    wnd->OnSize(CWnd::FromHandle(hwnd), SIZE_RESTORED, 0, 0);  // the previous region is replaced
    EXPECT_FALSE(In(129, 59));
    EXPECT_FALSE(In(129, 0));
    EXPECT_TRUE(In(127, 57));
    // After SetWindowRgn the system owns the region, so the object must not hold on to the handle.
    EXPECT_EQ(nullptr, wnd->m_hRgnWork);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(masks[i], wnd->m_hRgnCorner[i]);
        EXPECT_EQ(DWORD(OBJ_REGION), GetObjectType(masks[i]));
    }
    wnd->OnSize(nullptr, SIZE_RESTORED, 0, 0);  // no window: nothing happens
}

TEST_F(Shape, OnSizeAlsoCutsOutTheEditAreaWhileTheSearchBoxIsActive)
{
    UseSkin(skinfix::kDefaultSkin);   // search boxes on: the popup exists
    // WM_CREATE is passed in directly, and it has to come first: the record looked up next must
    // exist for this window.
    wnd->WindowProc(hwnd, WM_CREATE, 0, 0);
    SearchEditRecord* rec = wnd->FindEditRecord(hwnd);
    ASSERT_NE(nullptr, rec);
    wnd->m_layout.m_ptEdit = POINT{20, 5};
    wnd->m_layout.m_szEdit = SIZE{40, 10};
    std::vector<POINT> corners = CornerCuts(3);
    // The inactive pass comes first and expects the corners only, which shows that the edit area
    // is cut because of bActive and not because of the layout values alone.
    for (UINT active : {0u, 1u}) {
        rec->bActive = active;
        wnd->OnSize(CWnd::FromHandle(hwnd), SIZE_RESTORED, kW, kH);
        HRGN expected = RectLessPixels(kW, kH, corners);
        if (active) {
            // The right and bottom edges of a region are exclusive: 20 + 40 = 60 and 5 + 10 = 15.
            HRGN edit = CreateRectRgn(20, 5, 60, 15);
            CombineRgn(expected, expected, edit, RGN_DIFF);
            DeleteObject(edit);
        }
        EXPECT_TRUE(WindowRegionEquals(hwnd, expected)) << active;
        DeleteObject(expected);
    }
    wnd->WindowProc(hwnd, WM_DESTROY, 0, 0);
}

TEST(TransparentCopy, MagentaLeavesTheTargetAndTheSourceIsRestored)
{
    CCandidateWindow wnd;
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome one here.
    HBITMAP tbm = CreateCompatibleBitmap(screen, 40, 30);
    HGDIOBJ oldT = SelectObject(target, tbm);
    RECT all{0, 0, 40, 30};
    HBRUSH grey = CreateSolidBrush(RGB(10, 20, 30));
    FillRect(target, &all, grey);
    DeleteObject(grey);

    // 6 x 4 picture: magenta left half, red right half, one near-magenta pixel.
    HDC src = CreateCompatibleDC(screen);
    HBITMAP sbm = CreateCompatibleBitmap(screen, 6, 4);
    HGDIOBJ oldS = SelectObject(src, sbm);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) SetPixel(src, x, y, x < 3 ? RGB(255, 0, 255) : RGB(200, 0, 0));
    SetPixel(src, 0, 3, RGB(254, 0, 255));
    // A bitmap can be selected into only one DC at a time, so it is released here to let
    // DrawTransparentBitmap select it.
    SelectObject(src, oldS);

    // Picture pixel (x, y) lands at (10 + x, 5 + y). Magenta columns 0 to 2 therefore leave 10 to
    // 12 grey, red fills 13 to 15, and the near-magenta pixel (0, 3) shows at (10, 8).
    wnd.DrawTransparentBitmap(target, sbm, 10, 5, 0xFF00FF);
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(target, 10, 5));
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(target, 12, 8));
    EXPECT_EQ(RGB(200, 0, 0), GetPixel(target, 13, 5));
    EXPECT_EQ(RGB(200, 0, 0), GetPixel(target, 15, 8));
    EXPECT_EQ(RGB(254, 0, 255), GetPixel(target, 10, 8));   // an exact match only
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(target, 16, 5));   // nothing beyond the picture
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(target, 9, 5));

    SelectObject(src, sbm);
    EXPECT_EQ(RGB(255, 0, 255), GetPixel(src, 1, 1));       // the picture keeps its pixels
    EXPECT_EQ(RGB(200, 0, 0), GetPixel(src, 4, 1));
    SelectObject(src, oldS);

    wnd.DrawTransparentBitmap(target, nullptr, 0, 0, 0xFF00FF);  // no picture: nothing drawn
    EXPECT_EQ(RGB(10, 20, 30), GetPixel(target, 0, 0));

    // Both bitmaps are selected out of their DCs before they are deleted, since GDI does not
    // delete a bitmap that is still selected.
    DeleteObject(sbm);
    DeleteDC(src);
    SelectObject(target, oldT);
    DeleteObject(tbm);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = StandardInstallForTest("fonts_");
    }
    void TearDown() override { skinfix::RemoveTree(dir); }
    void Load(CCandidateWindow& w, const std::string& lines)
    {
        skinfix::WriteTextFile(dir + "skin.ini", "[GloBal]\r\n" + lines);
        ASSERT_EQ(1, w.LoadSkin(dir.c_str(), 0, nullptr));
    }
    std::string dir;
};

TEST_F(Fonts, ChineseAndTipFontsTakeTheirSizesAndTheChineseFace)
{
    // The negative size must reach lfHeight unchanged. The tip font stays at 14 in every case,
    // because its size belongs to the skin and not to FontSize.
    struct { int fontSize; } cases[] = {{16}, {24}, {-14}};
    for (const auto& c : cases) {
        CCandidateWindow w;
        Load(w, "FontSize=" + std::to_string(c.fontSize) + "\r\nSkinName=雅致灰\r\n");
        LOGFONTA hz = FontInfo(w.m_fontHz), tip = FontInfo(w.m_fontTip);
        EXPECT_EQ(c.fontSize, hz.lfHeight);
        EXPECT_EQ(FW_NORMAL, hz.lfWeight);
        EXPECT_EQ(DEFAULT_CHARSET, hz.lfCharSet);
        EXPECT_STREQ("宋体", hz.lfFaceName);
        EXPECT_EQ(14, tip.lfHeight);
        EXPECT_EQ(FW_NORMAL, tip.lfWeight);
        EXPECT_STREQ("宋体", tip.lfFaceName);
    }
}

TEST_F(Fonts, LatinFontIsTheFirstHeightTallerThanTheChineseText)
{
    for (int fontSize : {12, 16, 24}) {
        CCandidateWindow w;
        Load(w, "FontSize=" + std::to_string(fontSize) + "\r\n");
        LOGFONTA en = FontInfo(w.m_fontEn);
        EXPECT_EQ(FW_BOLD, en.lfWeight);
        EXPECT_STREQ("Times New Roman", en.lfFaceName);
        // The length 2 is the two bytes of this one Chinese character.
        const int cn = ExtentHeight(w.m_fontHz, "啊", 2);
        auto latin = [](int h) {
            // The trial font has normal weight, although the font the window ends up with is bold.
            HFONT f = CreateFontA(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
            int a = ExtentHeight(f, "A", 2);
            DeleteObject(f);
            return a;
        };
        EXPECT_GE(en.lfHeight, fontSize);
        EXPECT_GT(latin(en.lfHeight), cn) << fontSize;
        // The search starts at FontSize, so a smaller height can be checked only if it moved on
        // from there; the height just below must then have been too short.
        if (en.lfHeight > fontSize) {
            EXPECT_LE(latin(en.lfHeight - 1), cn) << fontSize;
        }
    }
}

TEST_F(Fonts, LatinHeightSearchIsBoundedAndTakesTheLastHeightTried)
{
    // Same face for both and a negative (character) height: the trial heights
    // first shrink towards 0, so no height within the bound passes the Chinese text.
    CCandidateWindow w;
    Load(w, "FontSize=-100\r\nEnFont=宋体\r\n");
    // The search starts at -100 and goes up by at most 127, which ends at 27. That is still
    // shorter than Chinese text with a character height of 100.
    EXPECT_EQ(-100 + 127, FontInfo(w.m_fontEn).lfHeight);
}

// A LOGFONTA face field has 32 bytes, which leaves 31 for the name. The Latin name is cut to 31,
// but byte 31 of the Chinese name would be half a character, so that one stops at 30 bytes, or 15
// characters.
TEST_F(Fonts, LongFaceNamesAreCutToTheFaceField)
{
    const std::string latin(100, 'F');
    std::string chinese;
    for (int i = 0; i < 20; ++i) chinese += "宋";   // 40 bytes
    struct { std::string face; std::string expected; } cases[] = {
        {latin, std::string(31, 'F')},
        {chinese, chinese.substr(0, 30)},            // no character split
    };
    for (const auto& c : cases) {
        CCandidateWindow w;
        Load(w, "EnFont=" + c.face + "\r\n");
        // Only the name given to the font is cut; the setting keeps the full text.
        EXPECT_EQ(c.face, w.m_strEnFont);
        EXPECT_EQ(c.expected, FontInfo(w.m_fontEn).lfFaceName);
    }
}

}  // namespace
