// The real library with hostile settings files and skin folders: after
// LoadUI the core window still takes records, paints and reaches the screen
// in bounded time.
#include <gtest/gtest.h>
#include <string>
#include "BadBitmaps.h"
#include "SkinFixtures.h"
#include "WindowSession.h"

namespace {

const COLORREF kFrameColor = RGB(80, 120, 200);   // the fixture's default skin

std::string Props(const std::string& global, const std::string& background, const std::string& distance)
{
    return "[GloBal]\r\n" + global + "[BACKGROUND]\r\n" + background + "[Distance]\r\n" + distance;
}

// Loads, shows two records and paints; the window must stay on a sane size.
void ShowAndPaint(WindowSession& s, int expectLoad)
{
    uint64_t ms = Millis([&] { EXPECT_EQ(s.LoadUI(), expectLoad); });
    EXPECT_LT(ms, 5000u) << "LoadUI";
    ms = Millis([&] {
        s.Type("ni");
        s.Type("nih");
    });
    EXPECT_LT(ms, 5000u) << "SetPropertyUI";
    EXPECT_TRUE(IsWindowVisible(s.hwnd()));
    RECT rc = s.WindowRect();
    EXPECT_GT(rc.right - rc.left, 0);
    EXPECT_GT(rc.bottom - rc.top, 0);
    // Far below the 32767 at which the platform stops a window.
    EXPECT_LE(rc.right - rc.left, 8000);
    EXPECT_LE(rc.bottom - rc.top, 8000);
    WindowPicture pic;
    ms = Millis([&] { EXPECT_TRUE(s.Paint(pic)); });
    EXPECT_LT(ms, 5000u) << "paint";
    EXPECT_EQ(s.ui.OnMouseMoveUI(0, POINT{10, 10}, s.hwnd()), 1);
    EXPECT_EQ(s.ui.OnSizeUI(s.hwnd(), 0, rc.right - rc.left, rc.bottom - rc.top), 1);
}

TEST(BadSkinValues, NumbersOutOfEveryRangeStillShowAndPaint)
{
    struct Case {
        const char* what;
        std::string skinIni;   // after "[GloBal]\r\nSkinName=坏皮肤\r\n"
        std::string props;
    } cases[] = {
        {"huge font size", "FontSize=2147483647\r\n", ""},
        {"font size past the 32-bit range", "FontSize=99999999999999\r\n", ""},
        {"negative font size", "FontSize=-2147483648\r\n", ""},
        {"huge tip size", "", Props("TipSize=2000000000\r\n", "", "")},
        {"huge distances", "", Props("", "", "nPYHeight=2000000000\r\nnPYleftDistance=2000000000\r\n"
                                              "nHZleftDistance=2000000000\r\nnDivLine=2000000000\r\n")},
        {"negative distances", "", Props("", "", "nPYHeight=-2000000000\r\nnPYleftDistance=-2000000000\r\n"
                                                 "nHZleftDistance=-2000000000\r\nnDivLine=-2000000000\r\n")},
        {"huge margins", "", Props("", "nLeft=2000000000\r\nnTop=2000000000\r\nnRight=-2000000000\r\nnBottom=-5\r\n", "")},
        {"colours out of range", "", Props("coPY=-1\r\ncoFirstItem=4294967295\r\ncoOtherItems=99999999999\r\n"
                                           "coCursor=abc\r\ncoNoCurCand=-16777216\r\ncoFocus=16777216\r\n", "", "")},
        {"draw method huge", "", Props("", "nDrawMethod=-1\r\n", "")},
        {"not numbers", "FontSize=big\r\n", Props("TipSize=x\r\n", "nDrawMethod=one\r\n", "nPYHeight=\r\nnDivLine=--3\r\n")},
        {"huge edit show", "bEditShow=-99999999999\r\n", ""},
        {"every number at its bound", "FontSize=256\r\n",
         Props("TipSize=256\r\n", "", "nPYHeight=256\r\nnPYleftDistance=256\r\nnHZleftDistance=256\r\nnDivLine=256\r\n")},
        {"bar huge margins", "", Props("", "nDrawMethod=1\r\nnLeft=2000000000\r\nnTop=2000000000\r\nnRight=2000000000\r\nnBottom=2000000000\r\n", "")},
        {"bar negative margins", "", Props("", "nDrawMethod=1\r\nnLeft=-2000000000\r\nnTop=-2000000000\r\nnRight=-2000000000\r\nnBottom=-2000000000\r\n", "")},
        {"bar huge distances", "FontSize=2000000000\r\n", Props("", "nDrawMethod=1\r\n", "nPYHeight=2000000000\r\nnPYleftDistance=2000000000\r\nnHZleftDistance=-2000000000\r\nnDivLine=2000000000\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession s("values");
        if (std::string(c.what).find("bar") != std::string::npos) {
            skinfix::SkinSpec spec = skinfix::BarSkinSpec();
            spec.name = "坏皮肤";
            spec.propertyIni = c.props;
            skinfix::WriteSkin(s.installDir, spec);
            skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏皮肤\r\n" + c.skinIni);
            ShowAndPaint(s, 1);
            continue;
        }
        ASSERT_TRUE(s.Ok());
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = "坏皮肤";
        if (!c.props.empty()) spec.propertyIni = c.props;
        skinfix::WriteSkin(s.installDir, spec);
        skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏皮肤\r\n" + c.skinIni);
        ShowAndPaint(s, 1);
    }
}

// Skin bitmaps that are broken, tiny, huge or of any depth: the skin either
// loads or falls back to the default skin, in bounded time, and paints.
TEST(BadSkinBitmaps, AnyBitmapFileStillShowsAndPaints)
{
    const COLORREF M = RGB(255, 0, 255);
    const COLORREF F = RGB(80, 120, 200);
    auto frame = [&](int x, int y) -> uint32_t { int c = x / 6; return (c == 0 && x + y < 3) ? M : F; };
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    } cases[] = {
        {"zero bytes", "\\Comp_01.bmp", ""},
        {"text", "\\Comp_02.bmp", "hello, not a picture\r\n"},
        {"header only", "\\Comp_01.bmp", badbmp::Headers(48, 6, 24, BI_RGB, 48 * 6 * 3, {})},
        {"truncated data", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 24, frame).substr(0, 100)},
        {"huge header 24-bit", "\\Comp_01.bmp", badbmp::Headers(100000, 100000, 24, BI_RGB, 0, {})},
        {"negative width", "\\Comp_01.bmp", badbmp::Headers(-48, 6, 24, BI_RGB, 0, {}) + std::string(48 * 6 * 3, 'x')},
        {"1x1 frame", "\\Comp_01.bmp", badbmp::Bitmap(1, 1, 24, [&](int, int) { return M; })},
        {"1x1 panels", "\\Comp_02.bmp", badbmp::Bitmap(1, 1, 24, [&](int, int) { return F; })},
        {"1x1 search", "\\Comp_so.bmp", badbmp::Bitmap(1, 1, 24, [&](int, int) { return M; })},
        {"8-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 8, [&](int x, int y) { return frame(x, y) == M ? 1u : 0u; }, badbmp::Palette({F, M}, 256))},
        {"1-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 1, [&](int x, int y) { return frame(x, y) == M ? 1u : 0u; }, badbmp::Palette({F, M}, 2))},
        {"4-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 4, [&](int x, int y) { return frame(x, y) == M ? 1u : 0u; }, badbmp::Palette({F, M}, 16))},
        {"16-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 16, frame)},
        {"32-bit frame", "\\Comp_01.bmp", badbmp::Bitmap(48, 6, 32, frame)},
        {"frame 1920x1080 no magenta", "\\Comp_01.bmp", badbmp::Bitmap(1920, 1080, 24, [&](int, int) { return F; })},
        {"frame 600x600 all magenta", "\\Comp_01.bmp", badbmp::Bitmap(600, 600, 24, [&](int, int) { return M; })},
        {"rle frame 4000x4000 magenta", "\\Comp_01.bmp", badbmp::Rle8Filled(4000, 4000, 1, badbmp::Palette({F, M}, 256))},
        {"rle search 4000x4000", "\\Comp_so.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"rle panels 4000x4000", "\\Comp_02.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"rle arrow 4000x4000", "\\down.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
        {"rle divider 4000x4000", "\\Comp_03.bmp", badbmp::Rle8Filled(4000, 4000, 0, badbmp::Palette({F, M}, 256))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSession s("bitmaps");
        ASSERT_TRUE(s.Ok());
        skinfix::SkinSpec spec = skinfix::DefaultSkinSpec();
        spec.name = "坏图";
        skinfix::WriteSkin(s.installDir, spec);
        skinfix::WriteTextFile(s.installDir + "skin\\坏图" + c.file, c.bytes);
        skinfix::WriteTextFile(s.installDir + "skin.ini", "[GloBal]\r\nSkinName=坏图\r\nbHorizon=竖列显示\r\n");
        ShowAndPaint(s, 1);
    }
}

}  // namespace
