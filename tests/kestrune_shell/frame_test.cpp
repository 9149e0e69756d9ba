// The settings frame as the user meets it: caption, style, menu, toolbar in
// its rebar, status bar with prompts and indicators, tooltips, View toggles,
// panes and splitters, the about box. One run, checked step by step.
#include <gtest/gtest.h>
#include "hostkit/HostKit.h"
#include "ui/afxres.h"
#include <commctrl.h>

namespace {

// The tests drive a real settings run of the library and inspect its live frame window. A test
// body only registers steps, and nothing executes until Run() adds a closing step and calls
// RunOnce. SetUp registers a first step that waits for the visible frame and stores its handle,
// which the later steps read through the fixture. A step that returns false is not done yet, which
// is how tests wait for boxes, callbacks and idle updates. Locals captured by reference stay valid
// because Run() comes last in a test and returns before they go out of scope.
constexpr int ID_RESTORE_DEFAULTS = 32775;
constexpr int ID_SAVE_PAGE = 32776;

// Pane 0 holds the prompt, panes 1 to 3 the lock key indicators. SB_GETTEXTA takes no buffer size,
// so a text read through here has to fit in 256 bytes with its terminator.
std::string StatusText(HWND frame, int pane)
{
    char buf[256] = {};
    ::SendMessageA(ChildByIds(frame, {AFX_IDW_STATUS_BAR}), SB_GETTEXTA, pane, reinterpret_cast<LPARAM>(buf));
    return buf;
}


// A run of the sample folder in which the test's steps run; the frame is
// found before the first of them.
class FrameRun : public ::testing::Test {
protected:
    // A failed load is fatal here, and gtest then skips the test body, so no step is registered
    // against a library that is not there.
    void SetUp() override
    {
        ASSERT_TRUE(lib.Load(KestruneDllPath()));
        // The script is shared state reached through a function, so it is reset to keep calls
        // recorded by one test out of the next.
        Callbacks() = CallbackScript{};
        dir.WriteSample();
        // Registered before the body runs, so it precedes the steps a test adds. Finding the
        // window is not enough: the step stays pending until the frame is also visible.
        driver.Step("shown", [this] {
            frame = FindFrame();
            return frame && ::IsWindowVisible(frame);
        });
    }
    // Has to be the last call of a test, because the close step must follow the test's own steps
    // and RunOnce returns only when the run has ended.
    void Run()
    {
        driver.Step("close", [this] {
            ::PostMessageA(frame, WM_CLOSE, 0, 0);
            return true;
        });
        bool stackKept = false;
        EXPECT_EQ(RunOnce(lib, driver, dir.Path().c_str(), -1, &stackKept), 0);
        EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
        EXPECT_TRUE(Leftovers(lib.h).empty()) << ::testing::PrintToString(Leftovers(lib.h));
        // A test that provokes callbacks must clear the list in one of its steps, otherwise this
        // check fails after the run.
        EXPECT_TRUE(Callbacks().calls.empty());
    }
    // A step that runs once.
    void Then(const char* name, std::function<void()> fn)
    {
        // The function is copied into the step because the parameter is gone when the step
        // executes. The step counts as done even if a check inside fails, and an ASSERT in fn
        // leaves only fn, so later steps and the close still follow.
        driver.Step(name, [fn] {
            fn();
            return true;
        });
    }
    // Members are destroyed in reverse order, so the library object outlives the folder, the hook
    // and the driver.
    KestruneLib lib;
    InstallFolder dir;
    BoxHook hook;
    RunDriver driver;
    // Null while the test body registers its steps. The lambdas must therefore read it through
    // this when they execute and not copy it beforehand.
    HWND frame = nullptr;
};

TEST_F(FrameRun, CaptionStyleMenuAndIcon)
{
    Then("frame", [this] {
        EXPECT_EQ(WindowText(frame), "Borvane拼音 - 功能设置");
        const LONG style = ::GetWindowLongA(frame, GWL_STYLE);
        EXPECT_EQ(style & 0xFFFF, 0x8000);
        // The upper half is compared exactly: 0x00CF0000 is the bit pattern of
        // WS_OVERLAPPEDWINDOW, so an additional bit such as WS_CLIPCHILDREN or WS_MAXIMIZE would
        // fail the test.
        EXPECT_EQ(static_cast<DWORD>(style) & 0xFFFF0000, DWORD(0x00CF0000 | WS_VISIBLE | WS_CLIPSIBLINGS));
        EXPECT_TRUE(::GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(::GetFocus(), ChildByIds(frame, {AFX_IDW_PANE_FIRST, 0xE900}));  // the page tree
        // LoadIconA returns a shared handle for the same module and resource, so comparing handles
        // is enough to prove which icon the class uses.
        EXPECT_EQ(reinterpret_cast<HICON>(::GetClassLongPtrA(frame, GCLP_HICON)),
                  ::LoadIconA(lib.h, MAKEINTRESOURCEA(128)));

        struct Item { int popup, pos; const char* text; int id; };
        // Positions count the separator, which is the entry with empty text and id 0. That is why
        // the exit command sits at position 3 and the first popup has 4 items.
        const Item items[] = {
            {0, 0, "保存\tCtrl+S(&S)", ID_SAVE_PAGE}, {0, 1, "恢复默认设置(&D)", ID_RESTORE_DEFAULTS},
            {0, 2, "", 0},                            {0, 3, "退出(&X)", ID_APP_EXIT},
            {1, 0, "工具栏(&T)", ID_VIEW_TOOLBAR},    {1, 1, "状态栏(&S)", ID_VIEW_STATUS_BAR},
            {2, 0, "关于 Borvane拼音(&A)...", ID_APP_ABOUT},
        };
        HMENU bar = ::GetMenu(frame);
        ASSERT_EQ(::GetMenuItemCount(bar), 3);
        const char* popups[] = {"功能(&F)", "视图(&V)", "关于(&H)"};
        for (int i = 0; i < 3; ++i) {
            char buf[128] = {};
            ::GetMenuStringA(bar, i, buf, sizeof buf, MF_BYPOSITION);
            EXPECT_STREQ(buf, popups[i]);
        }
        // The loop below looks only at the listed positions, so these counts are what catches an
        // extra item at the end of a popup.
        EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(bar, 0)), 4);
        EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(bar, 1)), 2);
        EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(bar, 2)), 1);
        for (const Item& it : items) {
            SCOPED_TRACE(it.text);
            HMENU sub = ::GetSubMenu(bar, it.popup);
            char buf[128] = {};
            ::GetMenuStringA(sub, it.pos, buf, sizeof buf, MF_BYPOSITION);
            EXPECT_STREQ(buf, it.text);
            EXPECT_EQ(static_cast<int>(::GetMenuItemID(sub, it.pos)), it.id);
        }
    });
    Run();
}

TEST_F(FrameRun, ToolbarRebarAndStatusBar)
{
    Then("bars", [this] {
        HWND rebar = ChildByIds(frame, {AFX_IDW_REBAR});
        HWND tb = ChildByIds(frame, {AFX_IDW_REBAR, AFX_IDW_TOOLBAR});
        // Later messages sent to a null handle would just return 0 and give misleading failures,
        // so the test stops here.
        ASSERT_TRUE(rebar && tb);
        EXPECT_EQ(ClassOf(rebar), REBARCLASSNAMEA);
        EXPECT_TRUE(::GetWindowLongA(rebar, GWL_STYLE) & RBS_BANDBORDERS);
        ASSERT_EQ(::SendMessageA(rebar, RB_GETBANDCOUNT, 0, 0), 1);
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        // The control fills in only the members named by the mask, so both flags are needed for
        // the two comparisons that follow.
        band.fMask = RBBIM_STYLE | RBBIM_CHILD;
        ::SendMessageA(rebar, RB_GETBANDINFOA, 0, reinterpret_cast<LPARAM>(&band));
        EXPECT_EQ(band.hwndChild, tb);
        EXPECT_EQ(band.fStyle & (RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP), UINT(RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP));

        EXPECT_TRUE(::GetWindowLongA(tb, GWL_STYLE) & TBSTYLE_FLAT);
        // Listed in button order. Together with the count of 4 this rules out separators, and
        // iBitmap equal to i means that the images follow the same order.
        const int ids[] = {ID_SAVE_PAGE, ID_RESTORE_DEFAULTS, ID_APP_ABOUT, ID_APP_EXIT};
        ASSERT_EQ(::SendMessageA(tb, TB_BUTTONCOUNT, 0, 0), 4);
        for (int i = 0; i < 4; ++i) {
            TBBUTTON b{};
            ::SendMessageA(tb, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
            EXPECT_EQ(b.idCommand, ids[i]);
            EXPECT_EQ(b.iBitmap, i);
        }
        // The normal and the hot list are both required, each with one 24 by 24 image per button.
        for (UINT msg : {TB_GETIMAGELIST, TB_GETHOTIMAGELIST}) {
            auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(tb, msg, 0, 0));
            ASSERT_NE(list, nullptr);
            int cx = 0, cy = 0;
            ImageList_GetIconSize(list, &cx, &cy);
            EXPECT_EQ(cx, 24);
            EXPECT_EQ(cy, 24);
            EXPECT_EQ(ImageList_GetImageCount(list), 4);
        }

        HWND sb = ChildByIds(frame, {AFX_IDW_STATUS_BAR});
        ASSERT_NE(sb, nullptr);
        EXPECT_EQ(ClassOf(sb), STATUSCLASSNAMEA);
        // With no array passed, SB_GETPARTS just returns the number of parts: the prompt and three
        // indicators.
        EXPECT_EQ(::SendMessageA(sb, SB_GETPARTS, 0, 0), 4);
        EXPECT_EQ(StatusText(frame, 0), "就绪");
        RECT client{};
        ::GetClientRect(frame, &client);
        EXPECT_EQ(RectIn(sb, frame).bottom, client.bottom);
        EXPECT_EQ(RectIn(rebar, frame).top, 0);
    });
    Run();
}

TEST_F(FrameRun, IndicatorsFollowTheLockKeysAtIdle)
{
    struct Key { int vk, pane; const char* text; };
    const Key keys[] = {{VK_CAPITAL, 1, "CAP"}, {VK_NUMLOCK, 2, "NUM"}, {VK_SCROLL, 3, "SCRL"}};
    // Both toggle steps use this buffer by reference; it lives until Run() has returned.
    BYTE state[256] = {};
    // All four steps are registered before any of them executes, so each captures its own copy of
    // on. A reference would refer to a loop variable that no longer exists.
    for (bool on : {true, false}) {
        Then(on ? "toggle on" : "toggle off", [&, on] {
            ::GetKeyboardState(state);
            // The low bit of a key state is the toggle and the high bit means pressed, so 1 is a
            // lock that is on with its key up. SetKeyboardState changes the table of the calling
            // thread.
            for (const Key& k : keys) state[k.vk] = on ? 1 : 0;
            ::SetKeyboardState(state);
            ::PostMessageA(frame, WM_NULL, 0, 0);  // something to be idle after
        });
        // The panes are updated at idle, after the posted message has been handled, so this is a
        // separate step that is repeated until the three texts match in the same attempt.
        driver.Step(on ? "shown" : "cleared", [&, on] {
            for (const Key& k : keys)
                if (StatusText(frame, k.pane) != (on ? k.text : "")) return false;
            return true;
        }, 2000);
    }
    Run();
}

TEST_F(FrameRun, PromptsAndTooltipsComeFromTheCommandStrings)
{
    struct Command { int id; const char* prompt; const char* tip; };
    const Command commands[] = {
        {ID_SAVE_PAGE, "保存当前页面设置", "保存"},
        {ID_RESTORE_DEFAULTS, "恢复默认设置", "恢复默认"},
        {ID_APP_ABOUT, "显示程序信息、版本号和版权", "关于"},
        {ID_APP_EXIT, "退出应用程序；提示保存文档", "退出"},
    };
    Then("prompts", [&] {
        HMENU file = ::GetSubMenu(::GetMenu(frame), 0);
        HWND tb = ChildByIds(frame, {AFX_IDW_REBAR, AFX_IDW_TOOLBAR});
        // The first popup's handle is passed for each command, even for the about command, which
        // is in another popup. The prompt thus has to follow from the command id.
        for (const Command& c : commands) {
            SCOPED_TRACE(c.tip);
            ::SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(c.id, MF_STRING), reinterpret_cast<LPARAM>(file));
            // WM_MENUSELECT is sent, not posted, so the new text must be in place when the call
            // returns, without waiting for idle.
            EXPECT_EQ(StatusText(frame, 0), c.prompt);
            ::SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);  // the menu closed
            EXPECT_EQ(StatusText(frame, 0), "就绪");

            // fly-by: the hot button's prompt
            ::SendMessageA(tb, TB_SETHOTITEM, ::SendMessageA(tb, TB_COMMANDTOINDEX, c.id, 0), 0);
            // TB_SETHOTITEM wants a button index, hence the conversion from the command id; an
            // index of -1 afterwards means no hot button.
            EXPECT_EQ(StatusText(frame, 0), c.prompt);
            ::SendMessageA(tb, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
            EXPECT_EQ(StatusText(frame, 0), "就绪");

            // the tooltip, asked of the toolbar's own tooltip control
            HWND tips = reinterpret_cast<HWND>(::SendMessageA(tb, TB_GETTOOLTIPS, 0, 0));
            ASSERT_NE(tips, nullptr);
            char text[80] = {};
            TTTOOLINFOA ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = tb;
            // The tooltip control finds a tool by window and id together. For toolbar buttons
            // these are the toolbar and the command id.
            ti.uId = static_cast<UINT_PTR>(c.id);
            ti.lpszText = text;
            ::SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
            EXPECT_STREQ(text, c.tip);
        }
    });
    Run();
}

TEST_F(FrameRun, ViewTogglesHideBarsLayOutAndCheckTheMenu)
{
    Then("toggles", [&] {
        HMENU view = ::GetSubMenu(::GetMenu(frame), 1);
        HWND rebar = ChildByIds(frame, {AFX_IDW_REBAR});
        HWND sb = ChildByIds(frame, {AFX_IDW_STATUS_BAR});
        HWND client = ChildByIds(frame, {AFX_IDW_PANE_FIRST});
        RECT cr{};
        ::GetClientRect(frame, &cr);
        // Check marks are brought up to date when a popup is about to open, so that message is
        // sent before each read. Without it the state could date from before the toggle.
        auto checked = [&](int id) {
            ::SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 1);
            return (::GetMenuState(view, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
        };
        const RECT before = RectIn(client, frame);
        EXPECT_EQ(before.top, Height(RectIn(rebar, frame)));
        // The pane fills what the bars leave. In a client area 400 high with a status bar of 22,
        // it would end at 378.
        EXPECT_EQ(before.bottom, cr.bottom - Height(RectIn(sb, frame)));
        EXPECT_TRUE(checked(ID_VIEW_TOOLBAR));
        EXPECT_TRUE(checked(ID_VIEW_STATUS_BAR));

        ::SendMessageA(frame, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
        EXPECT_FALSE(::IsWindowVisible(rebar));
        EXPECT_FALSE(checked(ID_VIEW_TOOLBAR));
        // Hiding a bar must also hand its space to the pane in the same call, so the pane's top
        // moves to 0.
        EXPECT_EQ(RectIn(client, frame).top, 0);
        ::SendMessageA(frame, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
        EXPECT_FALSE(::IsWindowVisible(sb));
        EXPECT_FALSE(checked(ID_VIEW_STATUS_BAR));
        EXPECT_EQ(RectIn(client, frame).bottom, cr.bottom);

        ::SendMessageA(frame, WM_COMMAND, ID_VIEW_TOOLBAR, 0);
        ::SendMessageA(frame, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
        EXPECT_TRUE(checked(ID_VIEW_TOOLBAR));
        EXPECT_TRUE(checked(ID_VIEW_STATUS_BAR));
        const RECT after = RectIn(client, frame);
        // Both bars are back, so the rectangle must match the first one exactly; a layout that
        // drifted by a pixel per toggle would fail.
        EXPECT_TRUE(::EqualRect(&after, &before));
    });
    Run();
}

TEST_F(FrameRun, PanesSplittersAndTheChooserRow)
{
    Then("panes", [&] {
        // The outer splitter holds the tree and the inner splitter, which holds the skin list
        // above the grid. Pane ids grow by 1 per column and by 16 per row, so 0xE901 is row 0,
        // column 1 and 0xE910 is row 1, column 0. The id 0xE900 occurs at several levels, so each
        // lookup starts from the right parent.
        HWND outer = ChildByIds(frame, {AFX_IDW_PANE_FIRST});
        HWND tree = ChildByIds(outer, {0xE900});
        HWND inner = ChildByIds(outer, {0xE901});
        HWND skins = ChildByIds(inner, {0xE900});
        HWND grid = ChildByIds(inner, {0xE910});
        ASSERT_TRUE(outer && tree && inner && skins && grid);
        EXPECT_EQ(ClassOf(outer), AFX_WNDCLASS_SPLITTER);
        EXPECT_EQ(ClassOf(inner), AFX_WNDCLASS_SPLITTER);
        struct Pane { HWND h; const char* cls; DWORD style; };
        const Pane panes[] = {
            {tree, WC_TREEVIEWA, WS_CHILD | WS_VISIBLE | 0x223},
            {skins, WC_LISTVIEWA,
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOLABELWRAP |
                 LVS_AUTOARRANGE},
            {grid, WC_LISTVIEWA,
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT},
        };
        for (const Pane& p : panes) {
            SCOPED_TRACE(p.cls);
            EXPECT_EQ(ClassOf(p.h), p.cls);
            // Scroll bar bits come and go with the content and sibling clipping is not under test,
            // so they are masked out; the remaining bits must match exactly.
            EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(p.h, GWL_STYLE)) & ~(WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL),
                      p.style);
            EXPECT_EQ(::GetWindowLongA(p.h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        }
        RECT oc{}, ic{};
        ::GetClientRect(outer, &oc);
        ::GetClientRect(inner, &ic);
        const RECT t = RectIn(tree, outer), in = RectIn(inner, outer);
        EXPECT_EQ(Width(t), 125);
        EXPECT_EQ(Height(t), oc.bottom);
        // Strictly greater, because the split bar takes up the gap between the panes.
        EXPECT_GT(in.left, t.right);
        EXPECT_EQ(in.right, oc.right);
        EXPECT_EQ(Height(RectIn(skins, inner)), 0);  // the chooser's row starts empty
        const RECT g = RectIn(grid, inner);
        EXPECT_EQ(g.bottom, ic.bottom);
        EXPECT_EQ(Width(g), ic.right);

        // the interface page gives the chooser 65 % of the pane, any other page none
        const int cut = static_cast<int>(ic.bottom * 0.65);
        EXPECT_EQ(::SendMessageA(frame, WM_USER + 1000, 2, 0), TRUE);
        // The fraction is cut off, not rounded: an inner height of 406 gives 263.9 and so a row of
        // 263.
        EXPECT_EQ(Height(RectIn(skins, inner)), cut);
        EXPECT_EQ(::SendMessageA(frame, WM_USER + 1000, 0, 0), FALSE);  // the root has no rows
        // As a WPARAM, -1 becomes a huge unsigned value, and it has to be refused just like 99.
        EXPECT_EQ(::SendMessageA(frame, WM_USER + 1000, static_cast<WPARAM>(-1), 0), FALSE);
        EXPECT_EQ(::SendMessageA(frame, WM_USER + 1000, 99, 0), FALSE);
        // Checked while the chooser is still open, so a refused page that collapsed or resized the
        // row would be noticed.
        EXPECT_EQ(Height(RectIn(skins, inner)), cut);  // unchanged
        EXPECT_EQ(::SendMessageA(frame, WM_USER + 1000, 1, 0), TRUE);
        EXPECT_EQ(Height(RectIn(skins, inner)), 0);

        // the split bar follows a drag
        const int barX = t.right + 2;
        ::SendMessageA(outer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barX, 50));
        ::SendMessageA(outer, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX + 80, 50));
        ::SendMessageA(outer, WM_LBUTTONUP, 0, MAKELPARAM(barX + 80, 50));
        // The bar is grabbed 2 pixels past the tree's edge and that offset must be kept. With the
        // tree's left edge at 0, the drag goes from 127 to 207 and the width becomes 205, not 207.
        EXPECT_EQ(Width(RectIn(tree, outer)), 125 + 80);
    });
    Run();
}

TEST_F(FrameRun, AboutBoxIsOwnedByTheFrameWhichWaits)
{
    // Keeps the box open until the test clicks a button, so that it can be examined.
    hook.answers = {BoxHook::kHold};
    // Posted because the box runs its own loop: a sent message would not return, and the step
    // would not finish, until the box had closed.
    Then("open", [&] { ::PostMessageA(frame, WM_COMMAND, ID_APP_ABOUT, 0); });
    driver.Step("open", [&] { return hook.Count("关于 Borvane拼音") == 1 && hook.boxes.back().activated; });
    Then("look", [&] {
        const BoxRecord& box = hook.boxes.back();
        EXPECT_EQ(box.caption, "关于 Borvane拼音");
        EXPECT_NE(box.text.find("Borvane拼音输入法"), std::string::npos);
        EXPECT_EQ(box.buttons, std::vector<std::string>{"确定"});
        EXPECT_EQ(box.owner, frame);
        EXPECT_FALSE(box.ownerEnabled);
        EXPECT_TRUE(box.topmost);
        // The record made by the hook and the live window are both checked, so the frame has to be
        // still disabled now.
        EXPECT_FALSE(::IsWindowEnabled(frame));
        BoxHook::Click(box.hwnd, IDOK);
    });
    // Waits for both conditions, so that the close posted by Run() finds a frame that no longer
    // waits for its box.
    driver.Step("closed", [&] { return !::IsWindow(hook.boxes.back().hwnd) && ::IsWindowEnabled(frame); });
    Run();
}

TEST_F(FrameRun, RestoreDefaultsAsksAndApplyingASkinCallsTheCaller)
{
    Callbacks().result = 0;  // ignored by both commands
    // Used in order: the first question is cancelled, the second confirmed.
    hook.answers = {IDCANCEL, IDOK};
    Then("restore, cancelled", [&] { ::PostMessageA(frame, WM_COMMAND, ID_RESTORE_DEFAULTS, 0); });
    // The box must also be gone, since a call made wrongly after Cancel could come only once it
    // has closed.
    driver.Step("asked", [&] { return hook.Count("确认恢复默认设置?") == 1 && !::IsWindow(hook.boxes.back().hwnd); });
    Then("nothing sent", [&] {
        EXPECT_TRUE(Callbacks().calls.empty());
        const BoxRecord& box = hook.boxes.back();
        EXPECT_EQ(box.caption, "Borvane拼音");
        EXPECT_EQ(box.owner, frame);
        EXPECT_EQ(box.buttonIds, (std::vector<int>{IDOK, IDCANCEL}));
        ::PostMessageA(frame, WM_COMMAND, ID_RESTORE_DEFAULTS, 0);
    });
    // Waits for the callback and not for the second box, because the call follows the answer.
    driver.Step("asked again, confirmed", [&] { return Callbacks().calls.size() == 1; });
    Then("apply a skin", [&] {
        EXPECT_EQ(Callbacks().calls[0].code, 0);  // HC_RESTORE_DEFAULTS
        EXPECT_EQ(Callbacks().calls[0].owner, frame);
        // The command is sent and reports 1 although the callback returns 0. Its callback must
        // have been recorded by the time the call returns.
        EXPECT_EQ(::SendMessageA(frame, WM_USER + 1001, 1, 0), 1);
        // Fatal, so that entry 1 is not read when it does not exist.
        ASSERT_EQ(Callbacks().calls.size(), 2u);
        EXPECT_EQ(Callbacks().calls[1].code, 6);  // HC_APPLY_SKIN
        EXPECT_EQ(Callbacks().calls[1].owner, frame);
        Callbacks().calls.clear();  // the run's own end sends nothing more
    });
    Run();
}

}  // namespace
