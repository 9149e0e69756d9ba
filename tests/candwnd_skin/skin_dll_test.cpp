// The real library: loading and unloading, LoadUI, and
// the window shape of a core window whose size messages reach OnSizeUI.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "refcore/CoreWindow.h"
#include "refcore/OwnWindows.h"
#include "refcore/RefPlugin.h"
#include "fixtures/skins/SkinFixtures.h"
#include "SkinTestSupport.h"

using namespace skintest;

namespace {

// Gives each test its own install folder and a newly loaded library. The functions in ui belong to
// the library currently loaded, so they are fetched again on every Reload and must not be called
// after plugin.reset().
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = StandardInstallForTest("dll_");
        Reload();
    }
    void TearDown() override
    {
        plugin.reset();
        skinfix::RemoveTree(dir);
    }
    void Reload()
    {
        // The old library has to go before the new one is loaded. Otherwise the load would only
        // add a reference to the module already in memory, and its globals would keep their state.
        plugin.reset();
        plugin = std::make_unique<RefPlugin>();
        ASSERT_TRUE(plugin->Loaded()) << plugin->Path();
        ui = UiExports::From(*plugin);
    }
    std::string dir;
    std::unique_ptr<RefPlugin> plugin;
    UiExports ui;
};

TEST_F(Library, LoadUIReportsWhetherTheSkinBitmapsLoaded)
{
    EXPECT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
    EXPECT_EQ("蓝色心情", IniText(dir + "skin.ini", "GloBal", "SkinName"));

    skinfix::WriteTextFile(dir + "skin.ini", "[GloBal]\r\nSkinName=缺图皮肤\r\n");
    EXPECT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));  // retried from the default skin
    // This damages the skin that the retry above relied on, so now the fallback fails too and
    // LoadUI reports 0.
    DeleteFileA((dir + "skin\\蓝色心情\\right.bmp").c_str());
    EXPECT_EQ(0, ui.LoadUI(dir.c_str(), 0, nullptr));
    skinfix::WriteTextFile(dir + "skin.ini", "[GloBal]\r\nSkinName=条形皮肤\r\n");
    EXPECT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));  // a bar skin needs no skin bitmaps
}

TEST_F(Library, CoreWindowIsShapedOnEverySizeMessage)
{
    ASSERT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
    CoreWindow core(ui);
    ASSERT_NE(nullptr, core.Create(100, 100, 80, 30));
    struct { int w, h; } sizes[] = {{120, 50}, {64, 24}};
    for (const auto& s : sizes) {
        // Both sizes differ from the one before, 80x30 to 120x50 and then to 64x24, so each call
        // makes Windows send a size message.
        SetWindowPos(core.hwnd(), nullptr, 0, 0, s.w, s.h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::vector<POINT> cut;
        // The offsets move each 6-pixel corner cell to its own corner of the window. At 120x50,
        // cell 7 starts at (114, 44), so its cut pixels end up at the bottom right.
        const struct { int cell, dx, dy; } corners[] = {{0, 0, 0}, {2, s.w - 6, 0}, {5, 0, s.h - 6},
                                                        {7, s.w - 6, s.h - 6}};
        for (const auto& c : corners)
            for (POINT p : skinfix::CornerPixels(c.cell, 3)) cut.push_back(POINT{p.x + c.dx, p.y + c.dy});
        HRGN expected = RectLessPixels(s.w, s.h, cut);
        EXPECT_TRUE(WindowRegionEquals(core.hwnd(), expected)) << s.w << "x" << s.h;
        DeleteObject(expected);
    }
    // OnSizeUI returns 1 even for a zero size or a null window.
    EXPECT_EQ(1, ui.OnSizeUI(core.hwnd(), 0, 0, 0));
    EXPECT_EQ(1, ui.OnSizeUI(nullptr, 0, 0, 0));
    core.Destroy();
}

TEST_F(Library, UnloadsAndLoadsAgainWithAFreshWindowObject)
{
    ASSERT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
    {
        CoreWindow core(ui);
        ASSERT_NE(nullptr, core.Create(0, 0, 50, 20));
        core.Destroy();
    }
    plugin.reset();
    // A null module handle shows that the library really left the process, not just that one
    // reference was dropped.
    EXPECT_EQ(nullptr, GetModuleHandleA("Trivasel.dll"));
    Reload();
    // A fresh window object: nothing loaded, so a new window keeps its full rectangle.
    CoreWindow core(ui);
    ASSERT_NE(nullptr, core.Create(0, 0, 50, 20));
    SetWindowPos(core.hwnd(), nullptr, 0, 0, 60, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    HRGN full = CreateRectRgn(0, 0, 60, 20);
    // WindowRegionEquals is false for a window without a region, so this also requires that a
    // full-rectangle region was set.
    EXPECT_TRUE(WindowRegionEquals(core.hwnd(), full));
    DeleteObject(full);
    EXPECT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
    core.Destroy();
}

HWND OwnPopup()
{
    return FirstOwnWindowOfClass("ZEMQUIComp");
}

TEST_F(Library, UnloadDestroysTheWindowObjectWithItsFonts)
{
    ASSERT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
    CoreWindow core(ui);
    ASSERT_NE(nullptr, core.Create(0, 0, 80, 30));   // its WM_CREATE gives it a search box
    HWND popup = OwnPopup();
    ASSERT_NE(nullptr, popup);
    HWND edit = FindWindowExA(popup, nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    // WM_GETFONT hands out the handle without passing ownership, so the test only watches the font
    // and must not delete it.
    HGDIOBJ editFont = reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0));
    ASSERT_EQ(DWORD(OBJ_FONT), GetObjectType(editFont));
    core.Destroy();
    EXPECT_EQ(DWORD(OBJ_FONT), GetObjectType(editFont));  // the window object still holds it
    plugin.reset();
    // Font handles belong to the process, so this one can still be queried after the library has
    // gone; 0 means the font was deleted during the unload.
    EXPECT_EQ(0u, GetObjectType(editFont));
}

}  // namespace
