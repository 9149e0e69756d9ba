// Web searches through the real library: the search button, the search box
// and its Enter, the right click on a candidate, the box made again after the
// shared popup went away, the shape while editing, and a host whose path
// names EXCEL.EXE. Every opened address is read back from the recorder that
// stands in for the browser. This program alone opens the empty search.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include "MouseSession.h"
#include "candwnd/SearchText.h"
#include "fixtures/skins/SkinFixtures.h"
#include "candwnd/WebSettings.h"

namespace {
constexpr int kRowsTop = 28;

const std::string kBase = std::string(WebSettings::kSearchSite) + "/e/e1.asp?search=";

// An even number of capital letters and digits: no code letter, and a code
// that follows it starts at an even offset.
std::string UpperMarker()
{
    static int n = 0;
    std::string m = "Q" + std::to_string(GetCurrentProcessId()) + "X" + std::to_string(++n) + "T" +
                    std::to_string(GetTickCount() % 100000);
    if (m.size() % 2) m += "Z";
    return m;
}

POINT EditPoint(HWND w)
{
    RECT rc{};
    GetClientRect(w, &rc);
    return POINT{rc.right - 88, 10};  // the 120 x 16 edit area at (width - 148, 3)
}
POINT SearchPoint(HWND w)
{
    RECT rc{};
    GetClientRect(w, &rc);
    return POINT{rc.right - 15, 12};  // the 25 x 25 search button at (width - 28, 3)
}

HWND BoxOf(HWND popup, int id)
{
    for (HWND e : ChildEdits(popup))
        if (GetDlgCtrlID(e) == id) return e;
    return nullptr;
}

HWND FocusWindow()
{
    return CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 600, 40, 20, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// A session with one window whose library 0 starts with the given entry text.
struct Searching {
    MouseSession s;
    HWND w;
    HWND focus;
    Searching(const char* tag, const std::vector<std::string>& first, const SessionOptions& o = SessionOptions())
        : s(tag, o)
    {
        focus = FocusWindow();
        w = s.NewWindow();
        s.SetCandidates(0, first);
        s.SetCandidates(1, {"甲"});
        s.SetCandidates(2, {"天"});
        s.record.hWndFocus = focus;
        s.Type(w, "zhong");
    }
    ~Searching() { DestroyWindow(focus); }
    HWND Popup()
    {
        auto p = OwnSearchPopups();
        return p.size() == 1 ? p[0] : nullptr;
    }
};
}  // namespace

TEST(SearchButton, CompositionChineseAndFirstCandidateOfTheCurrentRow)
{
    const std::string m = UpperMarker();
    Searching t("ws_button", {"中" + m + "zh", "钟"});
    t.s.Show(t.w, "你好zhong", false);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, SearchPoint(t.w), t.w);
    EXPECT_EQ(kBase + "%C4%E3%BA%C3%D6%D0" + m, WaitForOpened(m));

    // A composition that starts with a pinyin letter, or with a tone-marked
    // one (lead byte 0xA8), gives only the candidate part.
    const std::string m2 = UpperMarker();
    t.s.SetCandidates(0, {"中" + m2});
    t.s.Type(t.w, "zhong");
    t.s.Show(t.w, "\xA8\xA6你", false);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, SearchPoint(t.w), t.w);
    EXPECT_EQ(kBase + "%D6%D0" + m2, WaitForOpened(m2));
}

TEST(SearchBox, EnterSearchesTheTypedTextEncodedAndCutAtACharacter)
{
    Searching t("ws_enter", {"中"});
    HWND popup = t.Popup();
    ASSERT_NE(nullptr, popup);
    HWND box = BoxOf(popup, 1000);
    ASSERT_NE(nullptr, box);

    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(box, GetFocus());
    // The popup lies over the edit area.
    RECT pr{};
    GetWindowRect(popup, &pr);
    POINT edit = EditPoint(t.w);
    ClientToScreen(t.w, &edit);
    EXPECT_TRUE(PtInRect(&pr, edit));

    // Characters that would change the address are encoded, GBK bytes too.
    const std::string m = UpperMarker();
    SetWindowTextA(box, (m + " &#+%\"'你好").c_str());
    SendMessageA(box, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(kBase + m + "%20%26%23%2B%25%22%27%C4%E3%BA%C3", WaitForOpened(m));
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(t.focus, GetFocus());

    // 71 bytes whose 64th is the lead byte of a character: the character is
    // not split, the search takes 63 bytes.
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    const std::string m2 = UpperMarker();
    const std::string text = m2 + std::string(63 - m2.size(), 'X') + "你好你好";
    ASSERT_EQ(71u, text.size());
    SetWindowTextA(box, text.c_str());
    SendMessageA(box, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(kBase + text.substr(0, 63), WaitForOpened(m2));

    // Without a focus window to go back to, Enter still searches.
    t.s.record.hWndFocus = nullptr;
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    ASSERT_EQ(box, GetFocus());
    const std::string m3 = UpperMarker();
    SetWindowTextA(box, m3.c_str());
    SendMessageA(box, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(kBase + m3, WaitForOpened(m3));
}

TEST(SearchBox, SearchButtonWithAnActiveBoxTakesTheWholeText)
{
    Searching t("ws_active", {"中"});
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    HWND box = BoxOf(t.Popup(), 1000);
    ASSERT_EQ(box, GetFocus());
    t.s.Show(t.w, "zhong", false);  // the update that sees the focus in the box

    // Over the active box the mouse leaves the candidate window.
    auto& log = t.s.Messages(t.w);
    log.clear();
    t.s.ui.OnMouseMoveUI(0, EditPoint(t.w), t.w);
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(static_cast<UINT>(WM_MOUSELEAVE), log[0].message);

    const std::string m = UpperMarker();
    const std::string text = m + std::string(70 - m.size(), 'Y');
    SetWindowTextA(box, text.c_str());
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, SearchPoint(t.w), t.w);
    EXPECT_EQ(kBase + text, WaitForOpened(m));

    // The popup follows the window while the box is active.
    RECT moved{};
    GetWindowRect(t.w, &moved);
    SetWindowPos(t.w, nullptr, moved.left + 40, moved.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT pr{};
    GetWindowRect(t.Popup(), &pr);
    POINT edit = EditPoint(t.w);
    ClientToScreen(t.w, &edit);
    EXPECT_TRUE(PtInRect(&pr, edit));

    // While the core's focus window is the box, an update keeps the window in place.
    RECT before{}, after{};
    GetWindowRect(t.w, &before);
    t.s.record.hWndFocus = box;
    t.s.pos = POINT{600, 500};
    t.s.Show(t.w, "zhong", false);
    GetWindowRect(t.w, &after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);

    // An active but empty box searches for nothing: nothing follows the key.
    const size_t empties = CountOpened(kBase);
    SetWindowTextA(box, "");
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, SearchPoint(t.w), t.w);
    for (int i = 0; i < 100 && CountOpened(kBase) == empties; ++i) Sleep(50);
    bool exact = false;
    for (const auto& l : OpenedLines()) exact |= (l == kBase);
    EXPECT_TRUE(exact);
}

TEST(SearchBox, BoxComesBackAfterAnotherWindowTookThePopup)
{
    Searching t("ws_rebuild", {"中"});
    HWND other = t.s.NewWindow(400, 300);
    HWND oldPopup = t.Popup();
    ASSERT_NE(nullptr, oldPopup);
    t.s.DestroyWindow(other);
    EXPECT_FALSE(IsWindow(oldPopup));

    // The window keeps its search area; its dead box counts as inactive.
    const std::string m = UpperMarker();
    t.s.SetCandidates(0, {"中" + m});
    t.s.Type(t.w, "zhong");
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, SearchPoint(t.w), t.w);
    EXPECT_EQ(kBase + "%D6%D0" + m, WaitForOpened(m));

    // A click on the edit area makes the popup and the box again.
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    HWND popup = t.Popup();
    ASSERT_NE(nullptr, popup);
    HWND box = BoxOf(popup, 1000);
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(box, GetFocus());
    const std::string m2 = UpperMarker();
    SetWindowTextA(box, m2.c_str());
    SendMessageA(box, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(kBase + m2, WaitForOpened(m2));
}

TEST(SearchBox, HideWhileEditingCutsTheEditAreaOutOfTheShape)
{
    Searching t("ws_shape", {"中"});
    RECT rc{};
    GetClientRect(t.w, &rc);
    const POINT edit = EditPoint(t.w);
    const POINT body{rc.right / 2, rc.bottom - 10};
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, edit, t.w);
    // The window has no region yet: the cut must start from its skin shape.
    SetWindowRgn(t.w, nullptr, FALSE);
    t.s.Hide(t.w);
    EXPECT_TRUE(IsWindowVisible(t.w));
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(t.w, rgn));
    EXPECT_TRUE(PtInRegion(rgn, body.x, body.y));
    EXPECT_FALSE(PtInRegion(rgn, edit.x, edit.y));
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));  // the skin's rounded corner stays cut
    DeleteObject(rgn);
}

TEST(SearchBox, AnEditThatLostItsWindowHoldsNoHideBack)
{
    // A search edit started in a window that is then destroyed must not keep
    // every other window from hiding.
    Searching t("ws_editgone", {"中"});
    HWND other = t.s.NewWindow(400, 300);
    t.s.Type(other, "zhong");
    ASSERT_TRUE(IsWindowVisible(other));
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);  // edit pending in t.w
    t.s.DestroyWindow(t.w);
    t.s.Hide(other);
    EXPECT_FALSE(IsWindowVisible(other));

    // The same when the popup (with the box being edited) went with another window.
    HWND third = t.s.NewWindow(100, 400);
    t.s.Type(third, "zhong");
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(third), third);
    t.s.DestroyWindow(other);
    t.s.Hide(third);
    EXPECT_FALSE(IsWindowVisible(third));
}

TEST(SearchBox, OpeningAnotherWindowsBoxKeepsThePopupShown)
{
    Searching t("ws_twoboxes", {"中"});
    HWND other = t.s.NewWindow(400, 300);
    t.s.Type(other, "zhong");
    HWND popup = t.Popup();
    ASSERT_NE(nullptr, popup);
    HWND boxA = BoxOf(popup, 1000), boxB = BoxOf(popup, 1001);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    ASSERT_EQ(boxA, GetFocus());
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(other), other);
    EXPECT_EQ(boxB, GetFocus());
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_TRUE(IsWindowVisible(boxB));
    EXPECT_FALSE(IsWindowVisible(boxA));
    // Leaving the boxes for another window hides the popup.
    SetFocus(t.focus);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_FALSE(IsWindowVisible(boxB));
}

TEST(RightClick, SearchesTheCandidateWithoutNumberAndCode)
{
    SessionOptions o;
    o.pageSize = 10;
    const std::string m = UpperMarker();
    std::vector<std::string> page = {"你好" + m + "ni", "ab"};
    for (int i = 2; i < 9; ++i) page.push_back("字");
    page.push_back("中国" + m + "AB" + "zg");  // entry "10.…"
    Searching t("ws_right", page, o);
    auto cells = t.s.ProbeCells(t.w, kRowsTop);
    ASSERT_TRUE(cells.count({0, 9}));
    auto& log = t.s.Messages(t.w);

    // Nothing for a row header, the search button, the edit area, the composition.
    log.clear();
    auto heads = t.s.ProbeRowHeads(t.w, kRowsTop);
    ASSERT_FALSE(heads.empty());
    log.clear();
    for (POINT p : {Center(heads[0]), SearchPoint(t.w), EditPoint(t.w), POINT{14, 8}})
        t.s.ui.OnRButtonUpUI(0, p, t.w);
    EXPECT_TRUE(log.empty());

    t.s.ui.OnRButtonUpUI(0, Center(cells[{0, 0}]), t.w);
    EXPECT_EQ(kBase + "%C4%E3%BA%C3" + m, WaitForOpened(m));
    t.s.ui.OnRButtonUpUI(0, Center(cells[{0, 9}]), t.w);
    EXPECT_EQ(kBase + "%D6%D0%B9%FA" + m + "AB", WaitForOpened(m + "AB"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0u, CountOpened(m + "ni"));  // never with its code letters

    // "2.ab" is all code: the search is empty.
    const size_t empties = CountOpened(kBase);
    t.s.ui.OnRButtonUpUI(0, Center(cells[{0, 1}]), t.w);
    for (int i = 0; i < 100 && CountOpened(kBase) == empties; ++i) Sleep(50);
    EXPECT_EQ(empties + 1, CountOpened(kBase));

    // Over nothing the release goes back to the window.
    t.s.ui.OnRButtonUpUI(MK_SHIFT, POINT{1, 1}, t.w);
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(static_cast<UINT>(WM_NCRBUTTONUP), log[0].message);
    EXPECT_EQ(0u, log[0].wParam);
    EXPECT_EQ(0, log[0].lParam);
}

// Runs in a copy of this program whose path names EXCEL.EXE.
TEST(ExcelHost, NoPopupNoBoxesAndTheBarEditSearchesAtOnce)
{
    const char* dll = std::getenv("TRV_EXCEL_DLL");
    if (!dll) GTEST_SKIP() << "runs in the copy started by SearchHost.ExcelTurnsSearchBoxesOff";
    SessionOptions o;
    o.dllPath = dll;
    o.skinIni = DefaultSkinIni(1, "条形皮肤");
    const std::string m = UpperMarker();
    Searching t("ws_excel", {"中" + m}, o);
    EXPECT_TRUE(OwnSearchPopups().empty());
    t.s.NewWindow(300, 300);
    EXPECT_EQ(0, t.s.ui.WndProUI(t.w, WM_CREATE, 0, 0));
    EXPECT_TRUE(OwnSearchPopups().empty());

    RECT rc{};
    GetClientRect(t.w, &rc);
    const POINT barEdit{rc.right - 250, 10};
    t.s.ui.OnMouseMoveUI(0, barEdit, t.w);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, barEdit, t.w);
    EXPECT_EQ(kBase + "%D6%D0" + m, WaitForOpened(m));
    EXPECT_TRUE(OwnSearchPopups().empty());
}

TEST(SearchHost, ExcelTurnsSearchBoxesOff)
{
    RefPlugin plugin;  // only for the library's path
    ASSERT_TRUE(plugin.Loaded());
    const std::string dir = skinfix::MakeInstallDir("ws_xlhost");
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string copy = dir + "book_excel.exe";  // any letter case
    ASSERT_TRUE(CopyFileA(self, copy.c_str(), FALSE));
    SetEnvironmentVariableA("TRV_EXCEL_DLL", plugin.Path().c_str());
    std::string cmd = "\"" + copy + "\" --gtest_filter=ExcelHost.*";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(copy.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    SetEnvironmentVariableA("TRV_EXCEL_DLL", nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 120000));
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(0u, code);
    skinfix::RemoveTree(dir);
}

// ---------------------------------------------------------------------------
// The search edit's state and the window's shape around it
// ---------------------------------------------------------------------------

namespace {
bool InShape(HWND w, POINT p)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const bool in = GetWindowRgn(w, rgn) != ERROR && PtInRegion(rgn, p.x, p.y);
    DeleteObject(rgn);
    return in;
}

// Replaces the window's shape with a small square the library never makes.
void MarkShape(HWND w)
{
    SetWindowRgn(w, CreateRectRgn(0, 0, 7, 7), FALSE);
}
bool HasMarkedShape(HWND w)
{
    HRGN rgn = CreateRectRgn(0, 0, 0, 0), mark = CreateRectRgn(0, 0, 7, 7);
    const bool same = GetWindowRgn(w, rgn) != ERROR && CombineRgn(rgn, rgn, mark, RGN_XOR) == NULLREGION;
    DeleteObject(rgn);
    DeleteObject(mark);
    return same;
}

RECT ScreenRect(HWND w)
{
    RECT rc{};
    GetWindowRect(w, &rc);
    return rc;
}
}  // namespace

TEST(SearchEdit, GoingBackToTheApplicationEndsAPendingEdit)
{
    // The user clicks the edit area, then clicks back into the application
    // before any display update: the window must take updates as before.
    struct Case {
        const char* what;
        bool hide;   // the update after the focus went back: a hide request, or an empty text
    } cases[] = {{"hide request", true}, {"empty text", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Searching t("ws_back", {"中", "钟"});
        t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
        ASSERT_EQ(BoxOf(t.Popup(), 1000), GetFocus());
        SetFocus(t.focus);
        if (c.hide)
            t.s.Hide(t.w);
        else
            t.s.Show(t.w, "", false);
        EXPECT_FALSE(IsWindowVisible(t.w));

        t.s.Type(t.w, "zhong");
        EXPECT_TRUE(IsWindowVisible(t.w));
        auto cells = t.s.ProbeCells(t.w, kRowsTop);
        EXPECT_TRUE(cells.count({0, 1})) << "the candidates are laid out and take clicks";
    }
}

TEST(SearchEdit, AnUpdateThatFindsTheFocusInTheBoxEndsTheEdit)
{
    Searching t("ws_seen", {"中"});
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    ASSERT_EQ(BoxOf(t.Popup(), 1000), GetFocus());
    t.s.Show(t.w, "zhong", false);   // sees the focus in the box: the edit is under way, no longer pending
    // A hide request now hides the window instead of cutting the edit area out.
    t.s.Hide(t.w);
    EXPECT_FALSE(IsWindowVisible(t.w));
    EXPECT_TRUE(InShape(t.w, EditPoint(t.w)));
}

TEST(SearchEdit, StartingAnEditEmptiesTheBox)
{
    Searching t("ws_empty", {"中"});
    HWND box = BoxOf(t.Popup(), 1000);
    ASSERT_NE(nullptr, box);
    SetWindowTextA(box, "left from before");
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    EXPECT_EQ(0, GetWindowTextLengthA(box));
}

TEST(SearchEdit, EnterGivesTheFocusBackToTheApplicationWindow)
{
    // Another window of the application is the active one while the user
    // types: the focus goes to the record's focus window, not wherever the
    // window system would send it.
    Searching t("ws_focusback", {"中"});
    HWND other = FocusWindow();
    SetForegroundWindow(other);
    SetFocus(other);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    HWND box = BoxOf(t.Popup(), 1000);
    ASSERT_EQ(box, GetFocus());
    const std::string m = UpperMarker();
    SetWindowTextA(box, m.c_str());
    SendMessageA(box, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(kBase + m, WaitForOpened(m));
    EXPECT_EQ(t.focus, GetFocus());
    DestroyWindow(other);
}

TEST(SearchEdit, NoHoleLeftAfterASearchEndedWithEnter)
{
    Searching t("ws_hole", {"中"});
    const POINT edit = EditPoint(t.w);
    const RECT before = ScreenRect(t.w);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, edit, t.w);
    t.s.Hide(t.w);                       // the application lost the focus: the edit area is cut out
    ASSERT_FALSE(InShape(t.w, edit));
    t.s.Show(t.w, "zhong", false);       // the update that sees the box active
    HWND box = BoxOf(t.Popup(), 1000);
    SetWindowTextA(box, UpperMarker().c_str());
    SendMessageA(box, WM_CHAR, VK_RETURN, 0);
    ASSERT_EQ(t.focus, GetFocus());

    // The next update shows the window at the same size: no size message
    // comes, and the shape must be the skin's again.
    t.s.Type(t.w, "zhong");
    const RECT after = ScreenRect(t.w);
    ASSERT_EQ(before.right - before.left, after.right - after.left);
    ASSERT_EQ(before.bottom - before.top, after.bottom - after.top);
    EXPECT_TRUE(IsWindowVisible(t.w));
    EXPECT_TRUE(InShape(t.w, edit));
    EXPECT_FALSE(InShape(t.w, POINT{0, 0}));   // the skin's corner stays cut
}

TEST(SearchEdit, AHideRequestOutsideEditingGivesTheSkinShapeBack)
{
    Searching t("ws_unshape", {"中"});
    const POINT edit = EditPoint(t.w);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, edit, t.w);
    t.s.Hide(t.w);
    ASSERT_FALSE(InShape(t.w, edit));
    ASSERT_TRUE(IsWindowVisible(t.w));
    SetFocus(t.focus);                   // the edit ends before any update saw it
    t.s.Hide(t.w);
    EXPECT_FALSE(IsWindowVisible(t.w));
    EXPECT_TRUE(InShape(t.w, edit));
    EXPECT_FALSE(InShape(t.w, POINT{0, 0}));
}

TEST(SearchEdit, APendingEditOfOneWindowLeavesAnotherWindowAlone)
{
    Searching t("ws_other", {"中"});
    HWND other = t.s.NewWindow(400, 300);
    t.s.Type(other, "zhong");
    const POINT edit = EditPoint(other);

    // The other window has a shape of its own making: neither cut nor restored.
    MarkShape(other);
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);   // edit pending in t.w
    t.s.Hide(other);
    EXPECT_TRUE(IsWindowVisible(other));
    EXPECT_TRUE(HasMarkedShape(other));

    // The other window's edit area cut out by an edit of its own that the
    // first window's edit then took over: the cut stays.
    SetFocus(t.focus);
    t.s.Type(other, "zhong");
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, edit, other);
    t.s.Hide(other);
    ASSERT_FALSE(InShape(other, edit));
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    t.s.Hide(other);
    EXPECT_TRUE(IsWindowVisible(other));
    EXPECT_FALSE(InShape(other, edit));
}

namespace {
// Keeps WM_WINDOWPOSCHANGED from the core window's procedure (and so from
// WndProUI): only the display update itself can then move the search box.
WNDPROC g_beforeNoPosChanged = nullptr;
LRESULT CALLBACK NoPosChanged(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_WINDOWPOSCHANGED) return DefWindowProcA(h, m, wp, lp);
    return CallWindowProcA(g_beforeNoPosChanged, h, m, wp, lp);
}
}  // namespace

TEST(SearchEdit, TheActiveBoxFollowsTheLayoutAtEachUpdate)
{
    Searching t("ws_follow", {"中"});
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    t.s.Show(t.w, "zhong", false);   // the box is active
    g_beforeNoPosChanged = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(t.w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoPosChanged)));
    const RECT before = ScreenRect(t.w);
    t.s.SetCandidates(0, {"中华人民共和国", "中国人民", "中央", "中间", "中心"});
    t.s.Type(t.w, "zhongguorenmin");
    const RECT after = ScreenRect(t.w);
    SetWindowLongPtrA(t.w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_beforeNoPosChanged));
    ASSERT_GT(after.right - after.left, before.right - before.left) << "the edit area moved right";
    POINT edit = EditPoint(t.w);
    ClientToScreen(t.w, &edit);
    RECT pr = ScreenRect(t.Popup());
    EXPECT_TRUE(PtInRect(&pr, edit));
    EXPECT_EQ(120, pr.right - pr.left);
}

TEST(SearchEdit, AHideOfTheWindowClearsTheActiveFlag)
{
    // An active box's text is what the search button searches for; once the
    // window has been hidden the box no longer counts.
    const std::string m = UpperMarker();
    Searching t("ws_deactivate", {"中" + m});
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, EditPoint(t.w), t.w);
    t.s.Show(t.w, "zhong", false);
    HWND box = BoxOf(t.Popup(), 1000);
    const std::string typed = UpperMarker();
    SetWindowTextA(box, typed.c_str());
    ShowWindow(t.w, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(t.Popup()));
    t.s.ui.OnLButtonDownUI(MK_LBUTTON, SearchPoint(t.w), t.w);
    EXPECT_EQ(kBase + "%D6%D0" + m, WaitForOpened(m));
    EXPECT_EQ(0u, CountOpened(typed));
}
