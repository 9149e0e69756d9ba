// The candidate window through the real DLL: the reference core types into
// the engine, fills its display record and calls SetPropertyUI; its window
// routes paint and size messages to the exports.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "refcore/CoreDisplay.h"
#include "refcore/CoreWindow.h"
#include "refcore/OwnWindows.h"
#include "refcore/RefHost.h"
#include "winpic/WindowPicture.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {

// Drives the candidate window through the plugin's exports and checks what reaches the screen.
// Typed text goes through the host into the engine, the display record is filled from it, and the
// property call then sizes, places and paints the window. The fixture's members are views into one
// host object, so the tests can alter the record or the engine between two updates. A skin is
// loaded before the first text is typed, and results are read back from the real window rectangle,
// captured pixels and the record's position.
const COLORREF kFrameColor = RGB(80, 120, 200);  // the fixture's default skin
// As a COLORREF the low byte is red: 15614 = 60 * 256 + 254, so this is RGB(254, 60, 0).
const COLORREF kFirstItem = 15614;                // its "coFirstItem"

RefHostOptions HostOptions()
{
    RefHostOptions o = skinfix::WindowHostOptions(
        "paintdll", "[GloBal]\r\nSkinName=蓝色心情\r\nbHorizon=横排显示\r\nbTag=√\r\nFontSize=16\r\nbEditShow=0\r\n");
    o.windowPos = POINT{-1, -1};
    // The focus window's corner fixes the default place of the candidate window: the tests expect
    // 300 + 15 = 315 and 200 + 15 = 215.
    o.focusAt = POINT{300, 200};
    o.focusVisible = true;
    return o;
}

class DisplayDll : public ::testing::Test {
protected:
    DisplayDll()
        : host_(HostOptions()), plugin(host_.plugin), ui(host_.ui), core(&host_.core), dir(host_.Folder()),
          focus(host_.focus), window(host_.window), disp(host_.disp)
    {
    }
    // A fatal failure here keeps the test body from running on a host that did not start.
    void SetUp() override { ASSERT_TRUE(host_.Ok()); }
    void Type(const std::string& input) { EXPECT_EQ(host_.Type(input), 1); }
    HWND hwnd() const { return host_.hwnd(); }

    // Must stay the first member: members are initialised in declaration order, and those below
    // bind to parts of it.
    RefHost host_;
    RefPlugin& plugin;
    UiExports& ui;
    RefCore* const core;
    const std::string dir;
    const HWND focus;
    // A reference to the host's pointer itself, so a test sees the object the host holds at that
    // moment.
    std::unique_ptr<CoreWindow>& window;
    CoreDisplay& disp;
};

TEST_F(DisplayDll, EventsBeforeTheFirstRecordAndBadRecords)
{
    // Paint, size and mouse before any skin and any record.
    EXPECT_EQ(ui.OnPaintUI(hwnd()), 1);
    EXPECT_EQ(ui.OnMouseMoveUI(0, POINT{5, 5}, hwnd()), 1);
    EXPECT_EQ(ui.OnLButtonDownUI(0, POINT{5, 5}, hwnd()), 1);
    EXPECT_EQ(ui.OnLButtonUpUI(0, POINT{5, 5}, hwnd()), 1);
    // A null record is accepted, and the paint after it has to cope with having nothing to show.
    EXPECT_EQ(ui.SetPropertyUI(nullptr), 1);
    EXPECT_EQ(ui.OnPaintUI(hwnd()), 1);
    EXPECT_EQ(ui.OnPaintUI(nullptr), 1);

    ASSERT_EQ(ui.LoadUI(dir.c_str(), 0, nullptr), 1);
    // No position record, no row order, a caret far past the text.
    disp.SetPosNull();
    disp.SetRowOrderNull();
    // The input is set in the core directly instead of through Type, so the damaged record reaches
    // the property call as prepared here.
    core->SetInput("ni");
    plugin.ResetKBInfo(0);
    disp.SetComp("ni", 4000);
    EXPECT_EQ(ui.SetPropertyUI(disp.get()), 1);
    EXPECT_TRUE(IsWindowVisible(hwnd()));
    RECT rc{};
    GetWindowRect(hwnd(), &rc);
    EXPECT_EQ(rc.left, 315);
    EXPECT_EQ(rc.top, 215);
    EXPECT_EQ(ui.OnMouseMoveUI(0, POINT{40, 40}, hwnd()), 1);
    EXPECT_EQ(ui.OnPaintUI(hwnd()), 1);
}

TEST_F(DisplayDll, ShowsWithoutActivationPlacesAndPaintsBeforeReturning)
{
    ASSERT_EQ(ui.LoadUI(dir.c_str(), 0, nullptr), 1);
    SetForegroundWindow(focus);
    // Read back instead of assumed to be the focus window, because Windows may refuse the
    // foreground request.
    const HWND fg = GetForegroundWindow();
    // One negative coordinate drops the whole request: y becomes 215, not the 200 given here.
    disp.SetPos(POINT{-1, 200});
    const int paints = window->paintCount;
    Type("ni");
    EXPECT_GT(window->paintCount, paints) << "painted before SetPropertyUI returned";
    EXPECT_TRUE(IsWindowVisible(hwnd()));
    EXPECT_EQ(GetForegroundWindow(), fg);
    EXPECT_NE(GetForegroundWindow(), hwnd());
    RECT rc{};
    GetWindowRect(hwnd(), &rc);
    EXPECT_EQ(rc.left, 315);
    EXPECT_EQ(rc.top, 215);
    EXPECT_EQ(disp.Pos().x, 315);
    EXPECT_EQ(disp.Pos().y, 215);
    EXPECT_EQ(disp.get()->bAllRows, 1u) << "copied from the engine";

    // What reached the window: the skin's frame and the first candidate in its colour.
    WindowPicture pic;
    ASSERT_TRUE(CaptureWindow(hwnd(), pic));
    ASSERT_EQ(pic.w, rc.right - rc.left);
    // Captured pixels hold red in bits 16 to 23, a COLORREF holds it in the low byte, so the
    // channels are swapped before comparing.
    auto at = [&](int x, int y) {
        uint32_t v = pic.px[size_t(y) * pic.w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    EXPECT_EQ(at(pic.w / 2, 0), kFrameColor);
    EXPECT_EQ(at(pic.w / 2, pic.h - 1), kFrameColor);
    EXPECT_EQ(at(0, pic.h / 2), kFrameColor);
    // Counts exact matches only; blended edge pixels of smoothed text do not add to it, hence the
    // loose check for more than none.
    int first = 0;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w / 2; ++x)
            first += at(x, y) == kFirstItem;
    EXPECT_GT(first, 0);

    // The next update keeps the written-back position.
    Type("nih");
    GetWindowRect(hwnd(), &rc);
    EXPECT_EQ(rc.left, 315);

    // Hide request, then empty text: hidden both times.
    disp.SetHide(1);
    ui.SetPropertyUI(disp.get());
    EXPECT_FALSE(IsWindowVisible(hwnd()));
    // Typing has to bring the window back although the hide flag was set by hand just before.
    Type("ni");
    EXPECT_TRUE(IsWindowVisible(hwnd()));
    disp.SetComp("");
    ui.SetPropertyUI(disp.get());
    EXPECT_FALSE(IsWindowVisible(hwnd()));
}

// Position changes the candidate window is asked for (moves and resizes only).
int g_moves = 0;
// The hook procedure gets no user pointer, so the window to watch and the counter are globals.
HWND g_watched = nullptr;
LRESULT CALLBACK CountMoves(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->hwnd == g_watched && m->message == WM_WINDOWPOSCHANGING) {
        const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(m->lParam);
        // A change carrying both flags alters neither place nor size, as when only the visibility
        // or z-order changes, and is not counted. With just one of the two set it still moves or
        // resizes.
        if ((wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) ++g_moves;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(DisplayDll, MovesTheWindowOnlyWhenItsRectangleChanges)
{
    ASSERT_EQ(ui.LoadUI(dir.c_str(), 0, nullptr), 1);
    disp.SetPos(POINT{40, 50});
    g_watched = hwnd();
    // Limited to this thread; it sees each sent message before the window procedure does.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CountMoves, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    // The steps build on one another: "unchanged" means the same text as in the step before, so
    // their order matters.
    struct Step {
        const char* input;
        bool moved;
        const char* what;
    } steps[] = {
        {"ni", true, "first placement"},
        {"ni", false, "the same rectangle again"},
        {"nihaomawoshizhongguorenni", true, "a wider text"},
        {"nihaomawoshizhongguorenni", false, "unchanged"},
    };
    for (const Step& st : steps) {
        g_moves = 0;
        Type(st.input);
        EXPECT_EQ(g_moves > 0, st.moved) << st.what;
        EXPECT_TRUE(IsWindowVisible(hwnd())) << st.what;
    }
    // Moved by someone else: the next update puts it back where the record says.
    RECT placed{};
    GetWindowRect(hwnd(), &placed);
    SetWindowPos(hwnd(), nullptr, 300, 300, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    // Reset after the foreign move, which would otherwise be counted as the update's own.
    g_moves = 0;
    // Same text as the last step, so comparing with a remembered rectangle would miss the move;
    // the window's actual place has to be looked at.
    Type("nihaomawoshizhongguorenni");
    EXPECT_GT(g_moves, 0);
    RECT now{};
    GetWindowRect(hwnd(), &now);
    EXPECT_TRUE(EqualRect(&now, &placed));
    UnhookWindowsHookEx(hook);
    g_watched = nullptr;
}

TEST_F(DisplayDll, BarSkinLoadsItsBackgroundOnceAndWidensTheWindow)
{
    // Replaces the host's skin.ini, so it must be written before LoadUI reads the folder.
    skinfix::WriteTextFile(dir + "skin.ini", "[GloBal]\r\nSkinName=条形皮肤\r\nbTag=√\r\nFontSize=16\r\nbEditShow=0\r\n");
    ASSERT_EQ(ui.LoadUI(dir.c_str(), 0, nullptr), 1);
    disp.SetPos(POINT{20, 30});
    Type("ni");
    RECT rc{};
    GetWindowRect(hwnd(), &rc);
    const LONG before = rc.right - rc.left;
    EXPECT_LT(before, 460) << "the background is not loaded before the first paint";
    // Painting loaded the background; the next arrangement is at least as wide as it.
    Type("nih");
    GetWindowRect(hwnd(), &rc);
    EXPECT_EQ(rc.right - rc.left, 460);
    WindowPicture pic;
    ASSERT_TRUE(CaptureWindow(hwnd(), pic));
    auto at = [&](int x, int y) {
        uint32_t v = pic.px[size_t(y) * pic.w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    EXPECT_EQ(at(200, 0), RGB(40, 80, 40)) << "the picture's top row";
    EXPECT_EQ(at(pic.w - 5, pic.h / 2), RGB(220, 250, 220));
}

TEST_F(DisplayDll, SnapshotIsAPngOfTheWindow)
{
    ASSERT_EQ(ui.LoadUI(dir.c_str(), 0, nullptr), 1);
    disp.SetPos(POINT{50, 60});
    Type("ni");
    WindowPicture pic;
    ASSERT_TRUE(CaptureWindow(hwnd(), pic));
    const std::string png = EncodePng(pic);
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk: length 4, type 4, data 13,
    // checksum 4.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The width starts at 8 + 4 + 4 = 16, after the signature and the chunk's length and type; the
    // height follows at 20.
    EXPECT_EQ(be32(16), uint32_t(pic.w));
    EXPECT_EQ(be32(20), uint32_t(pic.h));
    // Stored blocks: the first row's pixels follow the zlib and block headers unchanged.
    const size_t idat = 8 + 25;
    EXPECT_EQ(png.substr(idat + 4, 4), "IDAT");
    // Skips the chunk's length and type (8), the zlib header (2), the stored block's header (5)
    // and the row's filter byte (1): 33 + 16 = 49.
    const size_t firstPixel = idat + 8 + 2 + 5 + 1;
    const uint32_t v = pic.px[size_t(pic.w) / 2];
    // Three bytes per pixel with red first, so the middle pixel's red is 3 * (w / 2) bytes further
    // on.
    EXPECT_EQ(uint8_t(png[firstPixel + 3 * (pic.w / 2)]), uint8_t(v >> 16));
    // The closing chunk has no data: length, type and checksum make 12 bytes, which puts its type
    // 8 bytes before the end.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
