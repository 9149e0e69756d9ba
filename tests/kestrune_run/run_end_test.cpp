// Every way a settings run can end, through the real library: each ends with
// result 0, the arguments removed by the callee, and no window, message box
// or class of the library left behind.
#include <gtest/gtest.h>
#include "hostkit/HostKit.h"
#include "ui/afxres.h"
#include <commctrl.h>

namespace {

const char kFailedDoc[] = "Failed to create empty document.";

void PressToolbarButton(HWND frame, int command)
{
    HWND tb = ChildByIds(frame, {AFX_IDW_REBAR, AFX_IDW_TOOLBAR});
    const int index = static_cast<int>(::SendMessageA(tb, TB_COMMANDTOINDEX, command, 0));
    RECT rc{};
    ::SendMessageA(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(tb, WM_LBUTTONUP, 0, at);
}

struct EndCase {
    const char* name;
    // Done once the frame is shown; null for runs whose frame never comes.
    void (*act)(HWND frame);
    const char* vetoClass;  // creation made to fail, or null
    bool closeRuns;         // the frame's close handling ran ("iItemLast" written)
    int hostQuit;           // exit code of a quit the host posts, or -1
};

const EndCase kCases[] = {
    {"close box", [](HWND f) { ::PostMessageA(f, WM_SYSCOMMAND, SC_CLOSE, 0); }, nullptr, true, -1},
    {"menu exit", [](HWND f) { ::PostMessageA(f, WM_COMMAND, MenuItemId(f, "退出(&X)"), 0); }, nullptr, true, -1},
    {"toolbar exit", [](HWND f) { PressToolbarButton(f, ID_APP_EXIT); }, nullptr, true, -1},
    {"quit posted by the host", [](HWND) { ::PostQuitMessage(7); }, nullptr, true, 7},
    {"host destroys the frame", [](HWND f) { ::DestroyWindow(f); }, nullptr, false, -1},
    {"frame creation fails", nullptr, AFX_WNDCLASS_FRAME, false, -1},
    {"status bar creation fails", nullptr, STATUSCLASSNAMEA, false, -1},
    {"pane creation fails", nullptr, WC_TREEVIEWA, false, -1},
};

TEST(KestruneRunEnd, EveryWayEndsTheRunCleanly)
{
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    const char* only = getenv("KST_CASE");
    for (const EndCase& c : kCases) {
        if (only && std::string(only).find(c.name) == std::string::npos) continue;
        SCOPED_TRACE(c.name);
        InstallFolder dir;
        dir.WriteSample();
        BoxHook hook;
        if (c.vetoClass) {
            const std::string veto = c.vetoClass;
            hook.veto = [veto](const CREATESTRUCTA& cs) { return _stricmp(CreationClass(cs).c_str(), veto.c_str()) == 0; };
        }
        Callbacks() = CallbackScript{};
        RunDriver driver;
        bool shown = false;
        if (c.act) {
            driver.Step("frame shown", [&] {
                HWND f = FindFrame();
                if (!f || !::IsWindowVisible(f)) return false;
                shown = true;
                c.act(f);
                return true;
            });
        }
        bool stackKept = false;
        const int result = RunOnce(lib, driver, dir.Path().c_str(), -1, &stackKept);

        EXPECT_EQ(result, 0);
        EXPECT_TRUE(stackKept);
        EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
        EXPECT_EQ(shown, c.act != nullptr);
        EXPECT_TRUE(Callbacks().calls.empty());
        EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), c.closeRuns ? "0" : "<none>");
        EXPECT_EQ(hook.Count(kFailedDoc), c.vetoClass ? 1 : 0);
        for (const BoxRecord& b : hook.boxes) {
            if (b.text == kFailedDoc) {
                EXPECT_EQ(b.caption, "Borvane拼音功能设置");
            }
        }
        EXPECT_TRUE(Leftovers(lib.h).empty()) << ::testing::PrintToString(Leftovers(lib.h));

        // The caller's quit comes back once, with its own code; no other quit is left.
        MSG m;
        const bool quit = ::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
        EXPECT_EQ(quit, c.hostQuit >= 0);
        if (quit) {
            EXPECT_EQ(static_cast<int>(m.wParam), c.hostQuit);
        }
        EXPECT_FALSE(::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

// A quit posted while the about box runs its own loop: the box ends, the
// frame closes as for the user, and the caller still gets its quit once.
TEST(KestruneRunEnd, QuitDuringTheAboutBox)
{
    KestruneLib lib;
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    InstallFolder dir;
    dir.WriteSample();
    BoxHook hook;
    hook.answers = {BoxHook::kHold};
    RunDriver driver;
    driver.Step("frame shown", [] {
        HWND f = FindFrame();
        if (!f || !::IsWindowVisible(f)) return false;
        ::PostMessageA(f, WM_COMMAND, ID_APP_ABOUT, 0);
        return true;
    });
    driver.Step("about box open, quit", [&] {
        if (hook.Count("关于 Borvane拼音") != 1 || !hook.boxes.back().activated) return false;
        ::PostQuitMessage(3);
        return true;
    });
    bool stackKept = false;
    EXPECT_EQ(RunOnce(lib, driver, dir.Path().c_str(), 2, &stackKept), 0);
    EXPECT_TRUE(stackKept);
    EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
    EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), "2");
    EXPECT_TRUE(Leftovers(lib.h).empty()) << ::testing::PrintToString(Leftovers(lib.h));
    MSG m;
    ASSERT_TRUE(::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
