// The editors through the real library: hovering and choosing in the
// drop-down editor, capturing hotkeys with conflicts and the context menu,
// the row buttons and their commands, a "J_Button" row, and what a save and
// the close question make of the edits.
#include "tests/kestrune_pages/PageFixture.h"
#include "MenuReader.h"
#include "afxgdi.h"
#include <commctrl.h>

namespace {

// The editors are children of the grid inside the library, so the tests reach them as windows
// through GetDlgItem with these two ids.
constexpr int kComboId = 10000, kBoxId = 20000;
constexpr UINT WM_CELL_CHANGED_ = WM_USER + 101;
// Sent to the frame as WM_COMMAND to save the shown page without leaving it and without closing
// the frame.
constexpr int ID_SAVE_PAGE = 32776;

// Each line is a virtual key code, a tab and the name shown for it. Codes 162 and 163 share the
// name "Ctrl", while 160 and 161 differ, so the right Shift key can be told from the left one in a
// captured text.
const char kTab1[] = "162\tCtrl\r\n163\tCtrl\r\n160\tShift\r\n161\tRight Shift\r\n164\tAlt\r\n165\tAlt\r\n";
// Each line is the first and last code of a range and a label. 'K' is 75 and falls into 65..90;
// the captured text holds the key's own character, not the label "Letters".
const char kTab2[] = "8\t9\tBackTab\r\n13\t13\tEnter\r\n27\t27\tEsc\r\n32\t40\tNav\r\n48\t57\tDigits\r\n65\t90\tLetters\r\n";

// The position in this list is the number given to SelectPage and Run: 1 is the page of kEditRows,
// 2 that of kButtonRows, 3 that of LongRows.
const std::vector<std::string> kPages = {"根", "\t编辑", "\t词库", "\t长页"};
// The first string holds the column titles, so grid row 0 is the second string. The options are
// parted by a backslash and the letter n, two characters, not by a line break. The tests address
// rows by number: 0 to 2 are drop-downs, 3 and 4 hotkeys, 5 the "J_Button". A row put in between
// shifts them.
const std::vector<std::string> kEditRows = {
    "项\t值\t>>\t",
    "每页\t\t\t>>\tnPageSize\tComboBox\tint\t5\\n7\\n9\\n\t",
    "甲\t\t\t>>\tkMutexA\tComboBox\tmutex\t无\\nA\\nB\\n\t",
    "乙\t\t\t>>\tkMutexB\tComboBox\tmutex\t无\\nA\\nB\\n\t",
    "软键盘\t\t\t>>\t200000\tST_HotKey\tstr\t",
    "键盘一\t\t\t>>\t200001\tST_HotKey\tstr\t",
    "动作\t\t\t>>\tkJb\tJ_Button\tstr\t",
};
// Grid row 2 has no button, so button number and row number part there: ids 2001 to 2005 belong to
// rows 0, 1, 3, 4 and 5.
const std::vector<std::string> kButtonRows = {
    "操作\t说明\t>>\t",
    "备份\t\t\t>>\tb1\tST_Button\tvoid\t",
    "恢复\t\t\t>>\tb2\tST_Button\tvoid\t",
    "标题\t\t\t>>\th\tStaticText\tvoid\t",
    "删除\t\t\t>>\tb3\tST_Button\tvoid\t",
    "新版\t\t\t>>\tb4\tST_Button\tvoid\t",
    "五\t\t\t>>\tb5\tST_Button\tvoid\t",
};
std::vector<std::string> LongRows()
{
    std::vector<std::string> rows = {"项\t值\t>>\t"};
    // Sixty rows are more than fit on the page, so it scrolls. Rows 5, 15, 25, 35, 45 and 55 get a
    // button, six in all, which makes 2006 the last id in use.
    for (int i = 0; i < 60; ++i)
        rows.push_back("行" + std::to_string(i) + "\t\t\t>>\tk" + std::to_string(i) +
                       (i % 10 == 5 ? "\tST_Button\tvoid\t" : "\tStaticText\tstr\t"));
    return rows;
}

// Counts WM_CELL_CHANGED at the grid's parent (the inner splitter).
int g_cellChanged = 0;
WNDPROC g_splitterProc = nullptr;
// Counts and then hands the message on unchanged, so the splitter still does its own work with it.
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CELL_CHANGED_) ++g_cellChanged;
    return ::CallWindowProcA(g_splitterProc, h, m, wp, lp);
}


// The centre of a rectangle packed as a mouse message's lParam: 100..300 by 50..68 gives x 200, y
// 59. The message needs client coordinates of its target, which is what Cell returns for the grid.
LPARAM Point(const RECT& rc) { return MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

// The steps queued in a test body run later, inside Run. Locals they capture by reference
// therefore have to live in the test body itself, not in an inner block that ends before Run.
class EditorsRun : public PagesRun {
protected:
    // Writes the files the page is built from, then queues two steps that come ahead of the test's
    // own: waiting for the page and hooking the splitter.
    void SetUp() override
    {
        PagesRun::SetUp();
        // The page paths are spelled from the root down and have to match the names in kPages, or
        // the rows belong to no page of the tree.
        dir.Write("dat.txt", DatText(kPages, {{"\\根\\编辑", kEditRows}, {"\\根\\词库", kButtonRows},
                                              {"\\根\\长页", LongRows()}}));
        // A drop-down stores the zero-based index of its option: nPageSize=1 is "7" of 5, 7, 9.
        // "J_Button" and hotkey rows store text. kMutexA, kMutexB and 200001 are left out on
        // purpose to show how a missing key is displayed.
        dir.Write("list.ini", "[main]\r\nnPageSize=1\r\nkJb=旧值\r\n[HOTKEY]\r\n200000=Ctrl + Space\r\n");
        dir.Write("tab1.txt", kTab1);
        dir.Write("tab2.txt", kTab2);
        dir.WriteBmp("skin\\default\\All.bmp", 100, 60, std::vector<COLORREF>(100 * 60, RGB(20, 90, 200)));
        // The counter is a global and would carry over from the test before.
        g_cellChanged = 0;
        // the page is shown once loading is over (no message box open; the run's own dialog is hidden)
        Wait("page shown", [this] {
            for (const BoxRecord& b : hook.boxes)
                if (::IsWindowVisible(b.hwnd)) return false;
            return GridRows(grid) > 0;
        });
        // Queued behind the wait, so the splitter exists when its procedure is replaced.
        // CountingProc needs the old procedure for each message it forwards.
        Then("count cell changes", [this] {
            g_splitterProc = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(right, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
        });
    }
    RECT Cell(int row, int col = 1) const
    {
        RECT rc{};
        // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: the column goes into top
        // and the kind of rectangle into left. Both are overwritten by the answer.
        rc.top = col;
        rc.left = LVIR_BOUNDS;
        ::SendMessageA(grid, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rc));
        return rc;
    }
    // The move is sent, not posted, so the grid has opened or closed its editors by the time this
    // returns. The real mouse pointer stays where it is.
    void Hover(int row) { ::SendMessageA(grid, WM_MOUSEMOVE, 0, Point(Cell(row))); }
    void DoubleClick(int row)
    {
        ::SendMessageA(grid, LVM_SETSELECTIONMARK, 0, row);
        ::SendMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(Cell(row)));
    }
    // Null as long as the grid has no such child, hence the ASSERT_NE after the first hover.
    HWND Combo() const { return ::GetDlgItem(grid, kComboId); }
    HWND Box() const { return ::GetDlgItem(grid, kBoxId); }
    std::vector<std::string> ComboItems() const
    {
        std::vector<std::string> out;
        const int n = static_cast<int>(::SendMessageA(Combo(), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // CB_GETLBTEXT is given no buffer size, so an option used in these tests has to stay
            // below 256 bytes.
            char buf[256] = {};
            ::SendMessageA(Combo(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Holds the keys down one after the other, posting their presses to the
    // box, then lets them go in reverse order; waits for the box to hide.
    void Capture(std::vector<int> keys)
    {
        Then("keys", [this, keys] {
            // The array grows with each key, so a later press is posted with the earlier keys
            // still down, as when a combination is held.
            BYTE state[256] = {};
            for (int vk : keys) {
                state[vk] = 0x80;
                ::SetKeyboardState(state);
                ::PostMessageA(Box(), WM_KEYDOWN, vk, 1);
            }
        });
        // The condition holds at once. The step waits for no state and just puts one more turn of
        // the driver between the presses and the releases.
        Wait("captured", [this] { return true; });
        Then("release", [this, keys] {
            // Starts with the full combination down and takes one key out before each release. In
            // the lParam 0xC0000001, bits 30 and 31 mark a key that was down and is going up, with
            // a repeat count of 1.
            BYTE state[256] = {};
            for (int vk : keys) state[vk] = 0x80;
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                state[*it] = 0;
                ::SetKeyboardState(state);
                ::PostMessageA(Box(), WM_KEYUP, *it, 0xC0000001);
            }
        });
        // The box flashes before it hides, so this polls until it is gone instead of checking
        // once.
        driver.Step("hidden", [this] { return !::IsWindowVisible(Box()); }, 3000);
    }
    // This and Main read list.ini, so they show what a save has written, not what the grid
    // displays.
    std::string Hotkey(const char* id) { return dir.Ini("list.ini", "HOTKEY", id); }
    std::string Main(const char* key) { return dir.Ini("list.ini", "main", key); }
};

// The steps build on each other: each one starts from the texts and the counter the previous one
// left. The counter goes 1 for "9", still 1 for the same text, 2 for "A", 3 for "B", and stays 3
// at the end.
TEST_F(EditorsRun, HoverOpensTheDropDownAndAChoiceCommitsOnce)
{
    Then("hover", [&] {
        // "7" comes from the stored index 1. The two mutex rows have no key in the file and show
        // their first option, and the missing hotkey shows an empty cell.
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"7", "无", "无", "Ctrl + Space", "", "旧值"}));
        Hover(0);
        ASSERT_NE(Combo(), nullptr);
        EXPECT_TRUE(::IsWindowVisible(Combo()));
        EXPECT_EQ(::GetFocus(), Combo());
        EXPECT_EQ(ComboItems(), (std::vector<std::string>{"5", "7", "9"}));
        EXPECT_EQ(::SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 1);
        // The editor's rectangle comes in screen coordinates and is mapped to the grid, as two
        // points, before it can be compared with the cell.
        RECT c{}, cell = Cell(0);
        ::GetWindowRect(Combo(), &c);
        ::MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&c), 2);
        EXPECT_EQ(c.left, cell.left);
        EXPECT_EQ(c.top, cell.top);
        Hover(0);  // the same row again: nothing new
        EXPECT_EQ(g_cellChanged, 0);
    });
    Then("choose", [&] {
        ::SendMessageA(Combo(), WM_KEYDOWN, VK_DOWN, 0);
        // The arrow key moves the selection from "7" to "9" and makes the control notify its
        // parent, which counts as a choice: the editor commits and hides without losing the focus
        // first.
        EXPECT_FALSE(::IsWindowVisible(Combo()));
        EXPECT_EQ(GridText(grid, 0, 1), "9");
        EXPECT_EQ(g_cellChanged, 1);
    });
    Then("the same text again changes nothing", [&] {
        Hover(0);
        ::SendMessageA(Combo(), CB_SETCURSEL, 2, 0);
        // CB_SETCURSEL sends no notification, so leaving the row is what commits here. Index 2 is
        // the "9" the cell already holds, so no change is reported.
        Hover(1);  // another row: the first commits (no change), the second opens
        EXPECT_EQ(g_cellChanged, 1);
        EXPECT_TRUE(::IsWindowVisible(Combo()));
        // Row 2 holds "无" at this point and yet row 1 still offers it: the first option does not
        // count as taken.
        EXPECT_EQ(ComboItems(), (std::vector<std::string>{"无", "A", "B"}));
        ::SendMessageA(Combo(), WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(GridText(grid, 1, 1), "A");
        EXPECT_EQ(g_cellChanged, 2);
    });
    Then("mutex and moving on commits first", [&] {
        Hover(2);  // "A" is taken above
        EXPECT_EQ(ComboItems(), (std::vector<std::string>{"无", "B"}));
        ::SendMessageA(Combo(), CB_SETCURSEL, 1, 0);  // no notification
        Hover(3);  // a hotkey row: the editor commits and hides
        EXPECT_FALSE(::IsWindowVisible(Combo()));
        EXPECT_EQ(GridText(grid, 2, 1), "B");
        EXPECT_EQ(g_cellChanged, 3);
    });
    Then("double click opens it too", [&] {
        DoubleClick(0);
        EXPECT_TRUE(::IsWindowVisible(Combo()));
        EXPECT_EQ(::SendMessageA(grid, LVM_GETSELECTIONMARK, 0, 0), 0);
        ::SendMessageA(grid, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2000));  // no rows there: it closes, same text
        EXPECT_FALSE(::IsWindowVisible(Combo()));
        EXPECT_EQ(g_cellChanged, 3);
    });
    Then("close with Yes saves", [&] {
        // The answer has to be queued before the close, because the question is put while WM_CLOSE
        // is being handled, after this step has returned.
        hook.answers.push_back(IDYES);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    Run(1);
    EXPECT_EQ(hook.Count("是否保存改动?"), 1);
    EXPECT_EQ(Main("nPageSize"), "2");
    EXPECT_EQ(Main("kMutexA"), "1");
    // The saved number is the index in the full list 无, A, B. "B" was picked at position 1 of the
    // shortened list 无, B and is still stored as 2.
    EXPECT_EQ(Main("kMutexB"), "2");
}

TEST_F(EditorsRun, AnEditAsksBeforeLeavingThePageAndBeforeClosing)
{
    // Sets the selection to index 1 first, so that one arrow key lands on "9" and is a real
    // change. It relies on the cell showing another text than "9".
    auto choose9 = [this] {
        Hover(0);
        ::SendMessageA(Combo(), CB_SETCURSEL, 1, 0);
        ::SendMessageA(Combo(), WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(GridText(grid, 0, 1), "9");
    };
    Then("leave with Cancel", [&] {
        choose9();
        hook.answers.push_back(IDCANCEL);
        SelectPage(2);
        EXPECT_EQ(hook.Count("是否保存?"), 1);
        // Cancel does not keep the user on the page. The page is left, the edit is dropped, the
        // file keeps index 1 and the cell shows "7" again on return.
        EXPECT_EQ(Main("nPageSize"), "1");
        SelectPage(1);  // the flag went with the question: no second one
        EXPECT_EQ(hook.Count("是否保存?"), 1);
        EXPECT_EQ(GridText(grid, 0, 1), "7");
    });
    Then("leave with OK", [&] {
        choose9();
        hook.answers.push_back(IDOK);
        SelectPage(2);
        // Count runs over the whole test, so this is the second question in total.
        EXPECT_EQ(hook.Count("是否保存?"), 2);
        EXPECT_EQ(Main("nPageSize"), "2");
        SelectPage(1);
    });
    Then("close with Cancel", [&] {
        Hover(1);
        ::SendMessageA(Combo(), WM_KEYDOWN, VK_DOWN, 0);
        EXPECT_EQ(GridText(grid, 1, 1), "A");
        hook.answers.push_back(IDCANCEL);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    // A step of its own, because the posted WM_CLOSE is handled after the previous step has
    // returned.
    Then("still open", [&] {
        EXPECT_TRUE(::IsWindowVisible(frame));
        EXPECT_EQ(hook.Count("是否保存改动?"), 1);
    });
    Run(1);  // closes with No
    EXPECT_EQ(hook.Count("是否保存改动?"), 2);
    // The file had no kMutexA at first. The save with OK wrote the whole page, with 0 for "无",
    // before "A" was chosen.
    EXPECT_EQ(Main("kMutexA"), "0");  // as the save on leaving wrote it, not the unsaved "A"
    EXPECT_EQ(Main("nPageSize"), "2");
}

// The counter runs 1 for the append, 2 for the cancelled capture, 3 for the move, 4 for Right
// Shift and 5 for Shift + K. A move changes two cells and still counts once.
TEST_F(EditorsRun, CaptureMovesAComboOnOkAndTheSaveWritesTheSection)
{
    Then("open", [&] {
        DoubleClick(3);
        EXPECT_TRUE(::IsWindowVisible(Box()));
        EXPECT_EQ(::GetFocus(), Box());
    });
    Capture({VK_LCONTROL, VK_LSHIFT, 'K'});
    Then("appended", [&] {
        EXPECT_EQ(GridText(grid, 3, 1), "Ctrl + Space,Ctrl + Shift + K");
        EXPECT_EQ(g_cellChanged, 1);
        // Row 3 now holds the combination that the next capture gives to row 4, so the conflict
        // question will come and needs its answer ready.
        hook.answers.push_back(IDCANCEL);
        DoubleClick(4);
    });
    Capture({VK_LCONTROL, VK_LSHIFT, 'K'});
    Then("cancelled", [&] {
        EXPECT_EQ(hook.Count("与原有键有冲突,是否继续?"), 1);
        EXPECT_EQ(GridText(grid, 3, 1), "Ctrl + Space,Ctrl + Shift + K");
        EXPECT_EQ(GridText(grid, 4, 1), "");
        hook.answers.push_back(IDOK);
        DoubleClick(4);
    });
    Capture({VK_LCONTROL, VK_LSHIFT, 'K'});
    Then("moved", [&] {
        EXPECT_EQ(hook.Count("与原有键有冲突,是否继续?"), 2);
        // With OK the combination is taken out of the row that had it and appended to the edited
        // one. "Ctrl + Space" beside it stays.
        EXPECT_EQ(GridText(grid, 3, 1), "Ctrl + Space");
        EXPECT_EQ(GridText(grid, 4, 1), "Ctrl + Shift + K");
        DoubleClick(4);
    });
    Capture({VK_RSHIFT});
    Then("a modifier alone", [&] {
        EXPECT_EQ(GridText(grid, 4, 1), "Ctrl + Shift + K,Right Shift");
        DoubleClick(4);
    });
    Capture({VK_LSHIFT, 'K'});  // released K first: the capture ends with Shift held
    Then("save", [&] {
        EXPECT_EQ(GridText(grid, 4, 1), "Ctrl + Shift + K,Right Shift,Shift + K");
        EXPECT_EQ(g_cellChanged, 5);  // every commit, the cancelled one too
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
        EXPECT_EQ(Hotkey("200000"), "Ctrl + Space");
        // The cell parts its combinations with commas, the file with tabs.
        EXPECT_EQ(Hotkey("200001"), "Ctrl + Shift + K\tRight Shift\tShift + K");
    });
    Run(1);
    // The save cleared the modified state, so closing asks nothing.
    EXPECT_EQ(hook.Count("是否保存改动?"), 0);
}

TEST_F(EditorsRun, ContextMenuAddsDeletesAndClears)
{
    Then("menu", [&] {
        g_menuItems.clear();
        // The sent right click does not return while the menu is open. A timer without a window
        // still fires in the menu's loop, reads the items and ends the menu; without it the step
        // would hang. KillTimer needs the id returned here.
        const UINT_PTR t = ::SetTimer(nullptr, 0, 50, &ReadAndEndMenu);
        // The button's release is posted before the press is sent, because a list view may wait in
        // a loop of its own for the button to go up.
        const LPARAM at = Point(Cell(3));
        ::PostMessageA(grid, WM_RBUTTONUP, 0, at);
        ::SendMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, at);
        ::KillTimer(nullptr, t);
        EXPECT_EQ(::SendMessageA(grid, LVM_GETSELECTIONMARK, 0, 0), 3);
        EXPECT_EQ(g_menuItems, (std::vector<std::pair<UINT, std::string>>{
                                   {32771, "增加一个快捷键"}, {32772, "删除一个快捷键"}, {32773, "清空所有快捷键"}}));
        // not on a hotkey row: no menu
        g_menuItems.clear();
        const UINT_PTR t2 = ::SetTimer(nullptr, 0, 50, &ReadAndEndMenu);
        ::PostMessageA(grid, WM_RBUTTONUP, 0, Point(Cell(0)));
        ::SendMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, Point(Cell(0)));
        ::KillTimer(nullptr, t2);
        EXPECT_TRUE(g_menuItems.empty());
        ::SendMessageA(grid, LVM_SETSELECTIONMARK, 0, 3);
    });
    // The menu commands work on the row of the selection mark. It was put back to 3 above, because
    // the second right click was on row 0.
    Then("add", [&] {
        ::SendMessageA(grid, WM_COMMAND, 32771, 0);
        EXPECT_TRUE(::IsWindowVisible(Box()));
    });
    // The odd sum is plain 'X', code 88. VK_LMENU is 164, named "Alt" in kTab1.
    Capture({VK_LMENU, VK_F1 - VK_F1 + 'X'});
    Then("delete, clear", [&] {
        EXPECT_EQ(GridText(grid, 3, 1), "Ctrl + Space,Alt + X");
        ::SendMessageA(grid, WM_COMMAND, 32772, 0);
        // Delete takes the last combination off the list. Clearing leaves a single blank in the
        // cell, and a delete on that blank leaves an empty text; the save then stores an empty
        // value.
        EXPECT_EQ(GridText(grid, 3, 1), "Ctrl + Space");
        ::SendMessageA(grid, WM_COMMAND, 32773, 0);
        EXPECT_EQ(GridText(grid, 3, 1), " ");
        ::SendMessageA(grid, WM_COMMAND, 32772, 0);  // an empty list: still empty
        EXPECT_EQ(GridText(grid, 3, 1), "");
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
        EXPECT_EQ(Hotkey("200000"), "");
        EXPECT_EQ(Hotkey("200001"), "");
    });
    Run(1);
}

TEST_F(EditorsRun, ButtonsEnableOnHoverFollowTheColumnsAndAskTheCaller)
{
    std::vector<HWND> buttons;
    Then("buttons", [&] {
        for (int i = 0; i < 5; ++i) buttons.push_back(::GetDlgItem(grid, 2001 + i));
        for (HWND b : buttons) ASSERT_NE(b, nullptr);
        EXPECT_EQ(::GetDlgItem(grid, 2006), nullptr);
        // The grid row of each button in id order. Row 2 is left out, so buttons[2] belongs to row
        // 3.
        const int rows[] = {0, 1, 3, 4, 5};
        for (int i = 0; i < 5; ++i) {
            RECT rc{};
            ::GetWindowRect(buttons[i], &rc);
            ::MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&rc), 2);
            EXPECT_EQ(rc.left, Cell(rows[i]).left + 3);
            EXPECT_EQ(rc.top, Cell(rows[i]).top);
            EXPECT_EQ(rc.right - rc.left, 16);
            EXPECT_FALSE(::IsWindowEnabled(buttons[i]));
        }
        Hover(1);
        EXPECT_TRUE(::IsWindowEnabled(buttons[1]));
        Hover(3);
        EXPECT_FALSE(::IsWindowEnabled(buttons[1]));
        EXPECT_TRUE(::IsWindowEnabled(buttons[2]));
        Hover(2);  // the header row has no button
        for (HWND b : buttons) EXPECT_FALSE(::IsWindowEnabled(b));
        Hover(0);
    });
    // Declared in the test body because several steps share them and run later, inside Run.
    long liveBefore = 0;
    int w0 = 0;
    Then("column width", [&] {
        w0 = static_cast<int>(::SendMessageA(grid, LVM_GETCOLUMNWIDTH, 0, 0));
        ::SendMessageA(grid, LVM_SETCOLUMNWIDTH, 0, w0 + 40);
    });
    Then("moved", [&] {
        // Looked up again in a step after the width change: the buttons are rebuilt for the new
        // column, so the handles kept in the vector no longer count.
        HWND b = ::GetDlgItem(grid, 2001);
        ASSERT_NE(b, nullptr);
        RECT rc{};
        ::GetWindowRect(b, &rc);
        ::MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&rc), 2);
        // The value column begins where column 0 ends, at its new width, and the button stands 3
        // pixels inside.
        EXPECT_EQ(rc.left, w0 + 40 + 3);
        EXPECT_EQ(rc.left, Cell(0).left + 3);
        EXPECT_FALSE(::IsWindowEnabled(b));  // new buttons start disabled
        Hover(4);                            // safe after the rebuild
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(grid, 2004)));
        liveBefore = AfxLiveGdiObjects();
    });
    // 100 relayouts, each after its own header change
    int relayouts = 0;
    // Returns false 99 times, so the loop turns between the changes. The width alternates between
    // w0 + 41 and w0 + 40, since setting the same width again would change nothing.
    driver.Step("100 relayouts", [&] {
        ::SendMessageA(grid, LVM_SETCOLUMNWIDTH, 0, w0 + 40 + (relayouts % 2 ? 0 : 1));
        return ++relayouts == 100;
    }, 90000);
    Then("flat", [&] {
        // Each rebuild has to free as many drawing objects as it creates. The count was taken
        // after the first rebuild, with the same five buttons.
        EXPECT_EQ(AfxLiveGdiObjects(), liveBefore);
        Hover(0);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(grid, 2001)));
    });
    Then("commands", [&] {
        // A code of -1 means that no callback is expected, and a null result_text that no second
        // box follows the question.
        struct Case { UINT id; int answer; int result; int code; const char* result_text; };
        const Case cases[] = {
            {2001, IDOK, 1, 2, "备份成功"}, {2001, IDOK, 0, 2, "备份失败"}, {2001, IDCANCEL, 1, -1, nullptr},
            {2002, IDOK, 1, 3, "恢复成功"}, {2003, IDOK, 0, 4, "删除失败"}, {2004, IDOK, 1, 5, nullptr},
            {2004, IDCANCEL, 1, -1, nullptr}, {2005, IDOK, 1, -1, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const size_t boxes = hook.boxes.size();
            Callbacks().calls.clear();
            Callbacks().result = c.result;
            // The second answer is for the result box. Assigning the list also drops an answer
            // that a case with one box left over.
            hook.answers = {c.answer, IDOK};
            ::SendMessageA(grid, WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(grid, static_cast<int>(c.id))));
            const size_t shown = hook.boxes.size() - boxes;
            // 2005 opens no box, a cancelled question or 2004 opens one, and a word library
            // command that goes ahead opens two.
            EXPECT_EQ(shown, c.id == 2005 ? 0u : c.result_text ? 2u : 1u);
            if (c.result_text) {
                EXPECT_EQ(hook.boxes.back().caption, "词库设置");
                EXPECT_EQ(hook.boxes.back().text, c.result_text);
            }
            if (c.code < 0) {
                EXPECT_TRUE(Callbacks().calls.empty());
            } else {
                ASSERT_EQ(Callbacks().calls.size(), 1u);
                EXPECT_EQ(Callbacks().calls[0].code, c.code);
                EXPECT_EQ(Callbacks().calls[0].owner, right);
            }
        }
        hook.answers.clear();
    });
    Then("fifty commands", [&] {
        Callbacks().calls.clear();
        for (int i = 0; i < 50; ++i) {
            hook.answers = {IDOK};
            ::SendMessageA(grid, WM_COMMAND, MAKEWPARAM(2004, BN_CLICKED), 0);
        }
        EXPECT_EQ(Callbacks().calls.size(), 50u);
    });
    Run(2);
    // The commands leave the document unmodified, so closing puts no question.
    EXPECT_EQ(hook.Count("是否保存改动?"), 0);
}

TEST_F(EditorsRun, WithoutACallbackTheWordLibraryButtonsReportFailure)
{
    Then("commands", [&] {
        // Each command still asks first. A missing callback then counts as failed for the first
        // three, while 2004 reports nothing after its question.
        for (UINT id : {2001u, 2002u, 2003u, 2004u}) {
            hook.answers = {IDOK, IDOK};
            ::SendMessageA(grid, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        }
        EXPECT_EQ(hook.Count("备份失败"), 1);
        EXPECT_EQ(hook.Count("恢复失败"), 1);
        EXPECT_EQ(hook.Count("删除失败"), 1);
        EXPECT_EQ(hook.Count("是否立即检查新版本？"), 1);
    });
    // The second argument is the callback handed to the library; null leaves the buttons nobody to
    // call.
    Run(2, nullptr);
}

TEST_F(EditorsRun, AJButtonDoubleClickAsksTheCallerAndShowsTheStoredValue)
{
    // Plays the caller's part: it stores a new value before it returns, and the grid reads the
    // file after that.
    Callbacks().action = [this](HWND, int code) {
        if (code == HC_ROW_BUTTON)
            ::WritePrivateProfileStringA("main", "kJb", "新值", (dir.Path() + "list.ini").c_str());
    };
    Then("double click", [&] {
        DoubleClick(5);
        ASSERT_EQ(Callbacks().calls.size(), 1u);
        EXPECT_EQ(Callbacks().calls[0].code, HC_ROW_BUTTON);
        EXPECT_EQ(Callbacks().calls[0].owner, right);
        EXPECT_EQ(GridText(grid, 5, 1), "新值");
        // The new text was read from the file, not committed by an editor, so the parent gets no
        // change message.
        EXPECT_EQ(g_cellChanged, 0);
    });
    Run(1);
    EXPECT_EQ(hook.Count("是否保存改动?"), 0);  // the document stays unmodified
    // The script is shared by the tests and its action holds a pointer to this fixture, so it is
    // emptied before the fixture goes.
    Callbacks() = CallbackScript{};
}

TEST_F(EditorsRun, ButtonsStayOnTheirRowsAfterScrolling)
{
    Then("scroll", [&] {
        HWND b = ::GetDlgItem(grid, 2001);
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 3; ++i) ::SendMessageA(grid, WM_VSCROLL, SB_LINEDOWN, 0);
        // Fetched again after scrolling, because a relayout may have replaced the window behind
        // the id.
        b = ::GetDlgItem(grid, 2001);
        RECT rc{};
        ::GetWindowRect(b, &rc);
        ::MapWindowPoints(nullptr, grid, reinterpret_cast<POINT*>(&rc), 2);
        // The first button belongs to row 5, and Cell returns that row's place after scrolling by
        // three lines.
        EXPECT_EQ(rc.top, Cell(5).top);
        EXPECT_EQ(::GetDlgItem(grid, 2007), nullptr);
        EXPECT_NE(::GetDlgItem(grid, 2006), nullptr);
    });
    Run(3);
}

}  // namespace
