// Search boxes through the real library: one box per core window in the
// shared hidden popup, made and freed with the core's windows by WndProUI,
// the hide command, and what is left when the library is unloaded.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "MouseSession.h"
#include "fixtures/skins/SkinFixtures.h"

namespace {
std::vector<int> EditIds(HWND popup)
{
    std::vector<int> ids;
    for (HWND e : ChildEdits(popup)) ids.push_back(GetDlgCtrlID(e));
    std::sort(ids.begin(), ids.end());
    return ids;
}

HWND OnlyPopup()
{
    auto popups = OwnSearchPopups();
    return popups.size() == 1 ? popups[0] : nullptr;
}
}  // namespace

TEST(SearchBoxes, OneBoxPerCoreWindowInOneHiddenPopup)
{
    MouseSession s("sb_boxes");
    HWND popup = OnlyPopup();  // LoadUI made it
    ASSERT_NE(nullptr, popup);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(WS_POPUP, static_cast<DWORD>(GetWindowLongA(popup, GWL_STYLE)) & (WS_POPUP | WS_CHILD | WS_CAPTION));
    EXPECT_TRUE(GetWindowLongA(popup, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(EditIds(popup).empty());

    HWND a = s.NewWindow(100, 100);
    HWND b = s.NewWindow(300, 100);
    ASSERT_EQ(popup, OnlyPopup());
    EXPECT_EQ((std::vector<int>{1000, 1001}), EditIds(popup));
    for (HWND e : ChildEdits(popup)) {
        EXPECT_FALSE(IsWindowVisible(e));
        // The search-box font: 12 units high, normal weight, "宋体".
        LOGFONTA lf{};
        ASSERT_TRUE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(e, WM_GETFONT, 0, 0)), sizeof(lf), &lf));
        EXPECT_EQ(12, lf.lfHeight);
        EXPECT_EQ(FW_NORMAL, lf.lfWeight);
        EXPECT_STREQ("宋体", lf.lfFaceName);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(e, GWL_STYLE));
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        EXPECT_FALSE(style & WS_BORDER);
    }

    // A second WM_CREATE for the same window makes no second record.
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_CREATE, 0, 0));
    EXPECT_EQ((std::vector<int>{1000, 1001}), EditIds(popup));

    // Destroying one window takes the shared popup (and every box) with it.
    s.DestroyWindow(a);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(OwnSearchPopups().empty());

    // The next window makes a new popup; with one record left its id is 1001.
    HWND c = s.NewWindow(500, 100);
    popup = OnlyPopup();
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ((std::vector<int>{1001}), EditIds(popup));
    (void)b;
    (void)c;
}

TEST(SearchBoxes, DestroyingAWindowWithoutARecordStillTakesThePopup)
{
    SessionOptions o;
    o.loadUi = false;
    MouseSession s("sb_norecord", o);
    HWND early = s.NewWindow();  // before LoadUI: boxes are still off
    ASSERT_EQ(1, s.ui.LoadUI(s.installDir.c_str(), 0, nullptr));
    HWND popup = OnlyPopup();
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(EditIds(popup).empty());  // a window made earlier never gets a box
    HWND later = s.NewWindow();
    EXPECT_EQ((std::vector<int>{1000}), EditIds(popup));
    s.DestroyWindow(early);
    EXPECT_FALSE(IsWindow(popup));
    (void)later;
}

TEST(SearchBoxes, SwitchedOffBySkinSettings)
{
    SessionOptions o;
    o.skinIni = DefaultSkinIni(0);
    MouseSession s("sb_off", o);
    HWND popup = OnlyPopup();  // the popup does not depend on bEditShow
    ASSERT_NE(nullptr, popup);
    s.NewWindow();
    EXPECT_TRUE(EditIds(popup).empty());
}

TEST(SearchBoxes, EveryMessageAnswersZero)
{
    MouseSession s("sb_zero");
    HWND a = s.NewWindow();
    HWND notAWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0001));
    for (UINT m : {WM_CREATE, WM_DESTROY, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_COMMAND, WM_USER})
        EXPECT_EQ(0, s.ui.WndProUI(notAWindow, m, 0, 0)) << m;
    EXPECT_EQ(0, s.ui.WndProUI(nullptr, WM_CREATE, 0, 0));
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_COMMAND, 999, 0));
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_COMMAND, 1007, 0));
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_SHOWWINDOW, 1, 0));
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_WINDOWPOSCHANGED, 0, 0));
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_USER + 7, 1, 2));
    EXPECT_EQ(1u, ChildEdits(OnlyPopup()).size());
}

TEST(SearchBoxes, HideMessageHidesThePopupAndLeavesTheWindowToTheHide)
{
    MouseSession s("sb_hide");
    HWND a = s.NewWindow();
    HWND popup = OnlyPopup();
    ASSERT_NE(nullptr, popup);
    int hides = 0;
    MessageTap tap(a, [&](UINT m, WPARAM wp, LPARAM) {
        if (m == WM_SHOWWINDOW && wp == 0) ++hides;
    });

    ShowWindow(a, SW_SHOWNOACTIVATE);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    // WM_SHOWWINDOW(TRUE) changes nothing.
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_SHOWWINDOW, 1, 0));
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_TRUE(IsWindowVisible(popup));

    // The system's hide reaches WndProUI once, which hides the popup.
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(1, hides);

    // The message only reports a hide under way: the window is the system's to hide.
    ShowWindow(a, SW_SHOWNOACTIVATE);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    hides = 0;
    EXPECT_EQ(0, s.ui.WndProUI(a, WM_SHOWWINDOW, 0, 0));
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(0, hides);
}

TEST(SearchBoxes, AHideRequestBringsTheWindowThreeMessages)
{
    // Hidden once, by the update itself: no second hide from inside the
    // first, which would make the system activate and focus the window on its way out.
    MouseSession s("sb_hidecount");
    HWND focus = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 600, 40, 20, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SetFocus(focus);
    s.record.hWndFocus = focus;
    HWND w = s.NewWindow();
    s.SetCandidates(0, {"你好", "拟好"});
    s.SetCandidates(1, {"甲"});
    s.SetCandidates(2, {"天"});
    s.Type(w, "ni");
    ASSERT_TRUE(IsWindowVisible(w));
    std::vector<UINT> seen;
    MessageTap tap(w, [&](UINT m, WPARAM, LPARAM) { seen.push_back(m); });
    s.Hide(w);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ((std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}), seen);
    EXPECT_EQ(focus, GetFocus());

    // A second hide request finds nothing to do.
    seen.clear();
    s.Hide(w);
    EXPECT_TRUE(seen.empty()) << seen.size();
    DestroyWindow(focus);
}

TEST(SearchBoxes, UnloadTakesPopupBoxesAndClassAlong)
{
    const std::string dir = skinfix::MakeInstallDir("sb_unload");
    skinfix::WriteStandardInstall(dir, DefaultSkinIni());
    HMODULE oldModule = nullptr;
    HWND box = nullptr;
    {
        RefPlugin plugin;
        ASSERT_TRUE(plugin.Loaded());
        oldModule = plugin.Module();
        UiExports ui;
        ASSERT_TRUE(ui.Load(plugin.Module()));
        ASSERT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
        CoreWindow w(ui);
        HWND h = w.Create(100, 100, 50, 30);
        ASSERT_NE(nullptr, h);
        HWND popup = OnlyPopup();
        ASSERT_NE(nullptr, popup);
        ASSERT_EQ(1u, ChildEdits(popup).size());
        box = ChildEdits(popup)[0];
        WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
        EXPECT_TRUE(GetClassInfoExA(oldModule, "ZEMQUIComp", &wc));

        // The core window stops routing to the library before it is freed.
        SetWindowLongPtrA(h, GWLP_USERDATA, 0);
        plugin.Free();
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_FALSE(IsWindow(box));
        EXPECT_TRUE(OwnSearchPopups().empty());
        EXPECT_FALSE(GetClassInfoExA(oldModule, "ZEMQUIComp", &wc));
        EXPECT_TRUE(IsWindow(h));
    }
    // Loaded again, the library registers the class and makes the popup anew.
    RefPlugin again;
    UiExports ui;
    ASSERT_TRUE(ui.Load(again.Module()));
    ASSERT_EQ(1, ui.LoadUI(dir.c_str(), 0, nullptr));
    EXPECT_NE(nullptr, OnlyPopup());
    skinfix::RemoveTree(dir);
}

TEST(SearchBoxes, SkinReloadCommands)
{
    MouseSession s("sb_reload");
    HWND w = s.NewWindow();
    s.SetCandidates(0, {"你好", "拟好"});
    s.SetCandidates(1, {"甲"});
    s.SetCandidates(2, {"天"});
    s.Type(w, "ni");
    auto height = [&] {
        RECT rc{};
        GetWindowRect(w, &rc);
        return rc.bottom - rc.top;
    };
    const LONG small = height();
    const std::string ini = s.installDir + "skin.ini";
    WritePrivateProfileStringA("GloBal", "FontSize", "30", ini.c_str());
    for (WPARAM id : {999, 1007}) {
        EXPECT_EQ(0, s.ui.WndProUI(w, WM_COMMAND, id, 0));
        EXPECT_EQ(small, height()) << id;
    }
    EXPECT_EQ(0, s.ui.WndProUI(w, WM_COMMAND, 1000, 0));
    const LONG large = height();
    EXPECT_GT(large, small);
    WritePrivateProfileStringA("GloBal", "FontSize", "16", ini.c_str());
    EXPECT_EQ(0, s.ui.WndProUI(w, WM_COMMAND, MAKEWPARAM(1006, 1), 0));  // LOWORD is the id
    EXPECT_EQ(small, height());
}
