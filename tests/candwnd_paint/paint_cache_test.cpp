// What painting keeps between paints (the buffer, the pictures' contexts and
// the icon masks) changes no pixel: a typed session painted with everything
// kept from the paints before matches, pixel for pixel, the same paint made
// after every kept object was let go; and the kept objects let go of the
// skin's pictures before those are deleted.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "candwnd/Arrange.h"
#include "candwnd/CandidateWindow.h"
#include "refcore/CoreDisplay.h"
#include "PaintSupport.h"

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);

// The window's pixels as they are now, every byte of every pixel.
std::vector<uint32_t> WindowPixels(HWND hwnd, int w, int h)
{
    Dib back(w, h, RGB(9, 9, 9));
    ScopedGetDC dc(hwnd);
    BitBlt(back.dc(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
    GdiFlush();
    return std::vector<uint32_t>(back.bits(), back.bits() + size_t(w) * h);
}

class PaintCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd = MakePlainWindow(300, 150);
        ASSERT_TRUE(hwnd);
        wnd.Attach(hwnd);
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        w.m_nFontSize = 16;
        w.m_nTipSize = 12;
        w.m_strHzFont = "宋体";
        w.m_strEnFont = "Times New Roman";
        w.CreateSkinFonts(nullptr);
        const COLORREF colors[6] = {RGB(0, 0, 160),  RGB(160, 0, 0),  RGB(0, 128, 0),
                                    RGB(255, 128, 0), RGB(96, 96, 96), RGB(0, 160, 160)};
        std::copy(colors, colors + 6, w.m_crColors);
        // Pictures with magenta where it matters: the frame's corners and the icons' borders.
        w.m_hSkinBitmaps[SKINBMP_FRAME] = MakePicture(48, 6, [](int x, int y) {
            return (x % 6 == 0 && y == 0) ? kMagenta : RGB(20 * (x / 6), 40, 60 + y);
        });
        w.m_hSkinBitmaps[SKINBMP_PANELS] =
            MakePicture(6, 207, [](int x, int y) { return RGB(200 + x, y % 256, 240 - y / 2); });
        w.m_hSkinBitmaps[SKINBMP_DIVIDER] = MakePicture(3, 6, [](int x, int y) { return RGB(60, 60 + x, 180 + y); });
        for (int i = SKINBMP_SEARCH; i <= SKINBMP_RIGHT; ++i)
            w.m_hSkinBitmaps[i] = MakePicture(15, 15, [i](int x, int y) {
                return (x + y) % 5 == 0 ? kMagenta : RGB(30 * i, 10 * x, 10 * y);
            });
        w.m_bEditShow = 1;
        w.m_bTag = 1;
        w.m_vecLibNames = {"拼音", "五笔", "词组"};
        disp.SetWindows(hwnd, nullptr);
        w.m_pProperty = disp.get();
        std::vector<uint32_t> order{0, 1, 2};
        disp.SetRowOrder(order);
        w.m_nWordLibCount = 3;
    }
    void TearDown() override
    {
        wnd.Detach();
        ::DestroyWindow(hwnd);
    }

    // One typed state: composition text, caret at its end, the rows.
    void Show(const std::string& comp, std::vector<std::vector<std::string>> r)
    {
        rows = std::move(r);
        w.m_vecRows.clear();
        for (auto& row : rows) w.m_vecRows.push_back(&row);
        w.m_nCurRow = 0;
        disp.SetComp(comp);
        w.MeasureLayout(&wnd);
        size = w.ArrangeLayout(&wnd);
        ::MoveWindow(hwnd, 0, 0, size.cx, size.cy, FALSE);
    }

    // Inverts every pixel of the kept buffer's window part: a paint that
    // leaves any of them as they were cannot match a paint from a new buffer.
    void SpoilKeptBuffer()
    {
        ScopedGetDC dc(hwnd);
        PatBlt(w.m_paintCache.Buffer(dc, size.cx, size.cy), 0, 0, size.cx, size.cy, DSTINVERT);
    }

    // The window's pixels after a paint with what the paints before kept,
    // over a spoilt buffer.
    std::vector<uint32_t> PaintKept()
    {
        SpoilKeptBuffer();
        w.OnPaint(&wnd);
        return WindowPixels(hwnd, size.cx, size.cy);
    }

    // The window's pixels after a paint with nothing kept.
    std::vector<uint32_t> PaintFresh()
    {
        w.ReleasePaintCache();
        EXPECT_EQ(w.m_paintCache.KeptObjects(), 0u);
        w.OnPaint(&wnd);
        return WindowPixels(hwnd, size.cx, size.cy);
    }

    // Paints three times with what the paints before kept (the frame drawn
    // for a size met for the first time, drawn and kept, copied from the
    // kept frame), then with nothing kept; all must give the same pixels.
    void ExpectSamePixels(const std::string& what)
    {
        std::vector<uint32_t> kept[3];
        for (auto& k : kept) k = PaintKept();
        const std::vector<uint32_t> fresh = PaintFresh();
        for (int i = 0; i < 3; ++i) ExpectSame(kept[i], fresh, what + ", paint " + std::to_string(i + 1) + " at its size");
    }

    void ExpectSame(const std::vector<uint32_t>& kept, const std::vector<uint32_t>& fresh, const std::string& what)
    {
        ASSERT_EQ(kept.size(), fresh.size());
        size_t differ = 0, first = kept.size();
        for (size_t i = 0; i < kept.size(); ++i)
            if (kept[i] != fresh[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << what << ": first at " << first % size.cx << "," << first / size.cx << " of "
                              << size.cx << "x" << size.cy;
    }

    HWND hwnd = nullptr;
    CWnd wnd;
    CCandidateWindow w;
    CoreDisplay disp;
    std::vector<std::vector<std::string>> rows;
    SIZE size{};
};

TEST_F(PaintCacheTest, TypedSessionPaintsTheSamePixelsAsAPaintWithNothingKept)
{
    // Growing, then shrinking (the kept buffer is then larger than the window),
    // in both layouts, with the pointer wherever it is.
    struct Step {
        BOOL horizontal;
        const char* comp;
        std::vector<std::vector<std::string>> rows;
    } steps[] = {
        {1, "n", {{"1.你", "2.呢"}, {}, {"1.那"}}},
        {1, "ni", {{"1.你", "2.尼", "3.泥"}, {"1.拟"}, {"1.逆", "2.匿"}}},
        {1, "ni'h", {{"1.你好", "2.你会", "3.拟合", "4.泥灰"}, {"1.您"}, {"1.你好"}}},
        {1, "ni'ha'o", {{"1.你好哦", "2.你好"}, {}, {}}},
        {1, "你好shijie", {{"1.世界", "2.事界", "3.视界", "4.试解", "5.时节"}, {"1.世"}, {"1.视"}}},
        {1, "ni", {{"1.你"}, {}, {}}},
        {0, "ni", {{"1.你", "2.尼", "3.泥"}, {"1.拟", "2.&逆"}, {"1.逆"}}},
        {0, "nihao", {{"1.你好"}, {"1.好"}, {"1.号", "2.毫", "3.豪", "4.耗"}}},
        {0, "n", {{"1.你"}, {}, {}}},
        {0, "", {{}, {}, {}}},
    };
    int n = 0;
    for (const Step& s : steps) {
        w.m_bHorizontal = s.horizontal;
        disp.get()->bAllRows = n % 2;
        Show(s.comp, s.rows);
        ExpectSamePixels("step " + std::to_string(n++) + " \"" + s.comp + "\"");
    }
}

TEST_F(PaintCacheTest, AKeptFrameIsCopiedOnlyAtItsOwnSize)
{
    // Three states, the first two of one size (so one frame serves both), the
    // third larger; each state's pixels from a paint with nothing kept, then
    // an order of paints that keeps, skips and returns to sizes.
    w.m_bHorizontal = 1;
    const std::vector<std::vector<std::vector<std::string>>> states = {
        {{"1.你好", "2.你号"}, {"1.拟"}, {}},
        {{"1.泥好", "2.拟号"}, {"1.你"}, {}},
        {{"1.你好吗", "2.你号", "3.拟合"}, {"1.拟"}, {"1.逆"}},
    };
    const char* comps[] = {"nihao", "nihao", "nihaoma"};
    std::vector<std::vector<uint32_t>> fresh;
    std::vector<SIZE> sizes;
    for (size_t i = 0; i < states.size(); ++i) {
        Show(comps[i], states[i]);
        fresh.push_back(PaintFresh());
        sizes.push_back(size);
    }
    ASSERT_TRUE(sizes[0].cx == sizes[1].cx && sizes[0].cy == sizes[1].cy);
    ASSERT_FALSE(sizes[0].cx == sizes[2].cx && sizes[0].cy == sizes[2].cy);

    w.ReleasePaintCache();
    const int order[] = {0, 0, 1, 2, 0, 2, 2, 1, 2, 0, 0, 1};
    int n = 0;
    for (int s : order) {
        Show(comps[s], states[s]);
        ExpectSame(PaintKept(), fresh[s], "paint " + std::to_string(n++) + " (state " + std::to_string(s) + ")");
    }
}

TEST_F(PaintCacheTest, MissingPicturesLeaveNoOldPixelsAndBarSkinsPaintTheSame)
{
    w.m_bHorizontal = 1;
    Show("nihao", {{"1.你好", "2.你号"}, {"1.拟"}, {"1.逆"}});
    w.OnPaint(&wnd);   // everything kept, the frame and panels drawn into the buffer

    // The panels gone (a skin whose picture failed to load): a smaller window
    // painted from the kept buffer shows what a new buffer shows where the
    // panels were.
    HBITMAP panels = w.m_hSkinBitmaps[SKINBMP_PANELS];
    w.m_hSkinBitmaps[SKINBMP_PANELS] = nullptr;
    Show("ni", {{"1.你"}, {}, {}});
    ExpectSamePixels("without panels");
    w.m_hSkinBitmaps[SKINBMP_FRAME] = nullptr;
    ExpectSamePixels("without frame and panels");
    w.m_hSkinBitmaps[SKINBMP_PANELS] = panels;

    // A bar skin: only its nine-slice background.
    w.m_nDrawMethod = 1;
    w.m_nLeft = 10, w.m_nTop = 5, w.m_nRight = 20, w.m_nBottom = 8;
    w.m_hBarBackground = MakePicture(60, 30, [](int x, int y) { return RGB(4 * x, 8 * y, 128); });
    Show("wo", {{"1.我", "2.窝"}, {"1.喔"}, {}});
    ExpectSamePixels("bar skin");
    HBITMAP bar = w.m_hBarBackground;
    w.m_hBarBackground = nullptr;
    ExpectSamePixels("bar skin without its picture");
    w.m_hBarBackground = bar;
}

TEST_F(PaintCacheTest, KeptContextsLetGoOfThePicturesBeforeTheyAreDeleted)
{
    w.m_bHorizontal = 0;
    Show("ni", {{"1.你", "2.尼"}, {"1.拟"}, {"1.逆"}});
    w.m_hBarBackground = MakePicture(8, 8, [](int, int) { return RGB(1, 1, 1); });
    w.OnPaint(&wnd);
    w.m_nDrawMethod = 1;
    w.OnPaint(&wnd);
    w.m_nDrawMethod = 0;
    EXPECT_GT(w.m_paintCache.KeptObjects(), 5u) << "buffer, pictures and icon masks are kept";

    std::vector<HGDIOBJ> pictures(std::begin(w.m_hSkinBitmaps), std::end(w.m_hSkinBitmaps));
    pictures.push_back(w.m_hBarBackground);
    w.FreeSkinObjects();
    EXPECT_EQ(w.m_paintCache.KeptObjects(), 0u);
    // A bitmap still selected in a context would outlive its DeleteObject.
    for (HGDIOBJ h : pictures) EXPECT_EQ(GetObjectType(h), 0u) << h;

    // A picture replaced by hand is never painted from the context of the old one.
    w.m_hSkinBitmaps[SKINBMP_FRAME] = MakePicture(48, 6, [](int, int) { return RGB(10, 20, 30); });
    Show("ni", {{"1.你"}, {}, {}});
    w.OnPaint(&wnd);
    HBITMAP old = w.m_hSkinBitmaps[SKINBMP_FRAME];
    w.m_hSkinBitmaps[SKINBMP_FRAME] = MakePicture(48, 6, [](int, int) { return RGB(70, 80, 90); });
    w.OnPaint(&wnd);
    ::DeleteObject(old);
    EXPECT_EQ(GetObjectType(old), 0u) << "the old picture's context was let go at the next paint";
    ScopedGetDC dc(hwnd);
    EXPECT_EQ(GetPixel(dc, 0, 3), RGB(70, 80, 90));
}

}  // namespace
