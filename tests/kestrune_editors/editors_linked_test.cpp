// The grid's editors as objects of the library inside a frame of the
// framework: the capture box (keys, blinking, flashing, commit), the
// drop-down editor (filling, placing, one commit per choice) and the row
// buttons (ids, enabling, drawing, relayouts, commands and callbacks).
#include <gtest/gtest.h>
#include <set>
#include "EditorHarness.h"
#include "MenuReader.h"
#include "Kestrune/ComboEditor.h"
#include "Kestrune/HotKeyCapture.h"
#include "Kestrune/RowButtons.h"
#include "afxgdi.h"
#include "ui/afxres.h"

namespace {

// The key files of the reference core's folder: left Ctrl 162, Shift 160,
// Right Shift 161, letters 65..90 in a range.
const char kTab1[] = "162\tCtrl\r\n163\tCtrl\r\n160\tShift\r\n161\tRight Shift\r\n164\tAlt\r\n165\tAlt\r\n";
// Letters and digits are ranges of their own. Each test that needs the tables loads them itself,
// so that others can run without.
const char kTab2[] = "8\t9\tBackTab\r\n13\t13\tEnter\r\n27\t27\tEsc\r\n48\t57\tDigits\r\n65\t90\tLetters\r\n";

// Yellow is the captured text and red its flash; the two blues below are the backgrounds the
// waiting box blinks between.
constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue150 = RGB(0, 0, 150), kBlue200 = RGB(0, 0, 200);

// The colours of a window's client area, read back through a DIB section.
std::set<COLORREF> ClientColors(HWND h)
{
    std::set<COLORREF> out;
    RECT rc{};
    ::GetClientRect(h, &rc);
    // A window without a client area gives an empty set; there is nothing a bitmap could be made
    // for.
    if (rc.right <= 0 || rc.bottom <= 0) return out;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows have no padding, so the pixels can be read as one flat array of
    // width times height.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    ScopedGetDC dc(h);
    ScopedBitmap dib(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ScopedMemDC mem(dc);
    {
        // The inner scope takes the bitmap out of the memory DC before its pixels are read and
        // before either is deleted.
        ScopedSelectObject sel(mem, dib);
        ::BitBlt(mem, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    }
    const auto* px = static_cast<const DWORD*>(bits);
    for (int i = 0; i < rc.right * rc.bottom; ++i) {
        const DWORD p = px[i];
        // A pixel is stored as 0x00RRGGBB while a COLORREF has red in the low byte, so the parts
        // are swapped: 0x000000C8 becomes RGB(0, 0, 200).
        out.insert(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    return out;
}
COLORREF PixelAt(HWND h, int x, int y)
{
    ScopedGetDC dc(h);
    return ::GetPixel(dc, x, y) & 0xFFFFFF;
}

// The colour the text is drawn in, from the pixels of the box: yellow or red
// strokes over the blue background, smoothed edges included (0: no text).
COLORREF TextColorOf(const std::set<COLORREF>& colors)
{
    // Counts distinct colours, not pixels. The blue backgrounds have no red and drop out at once.
    // A half-mixed yellow edge such as (128, 128, 75) still counts as yellow, and green from 64 to
    // 127 counts for neither. A tie gives 0, as if there were no text.
    int yellow = 0, red = 0;
    for (COLORREF c : colors) {
        if (GetRValue(c) < 128) continue;
        if (GetGValue(c) >= 128) ++yellow;
        else if (GetGValue(c) < 64) ++red;
    }
    return yellow > red ? kYellow : red > yellow ? kRed : 0;
}

// Replaces the whole keyboard state of the thread: a key not named is up, and an empty list lets
// all keys go.
void SetKeys(std::initializer_list<int> down)
{
    BYTE state[256] = {};
    for (int vk : down) state[vk] = 0x80;
    ::SetKeyboardState(state);
}
// A key message posted to the box, as the keyboard would deliver it.
void PostKey(HWND h, UINT msg, int vk)
{
    // The low word is the repeat count 1 and bits 16 and up hold the scan code. For a release,
    // bits 30 and 31 say that the key was down and is going up.
    const LPARAM lp = 1 | (static_cast<LPARAM>(::MapVirtualKeyA(vk, 0)) << 16) |
                      (msg == WM_KEYUP || msg == WM_SYSKEYUP ? (3u << 30) : 0);
    ::PostMessageA(h, msg, vk, lp);
}


// ---- the capture box ----

class CaptureBox : public ::testing::Test {
protected:
    // The key files are written but not loaded. The commit handler copies the text at the moment
    // of the commit, so a later capture cannot change what was recorded.
    void SetUp() override
    {
        dir.Write("tab1.txt", kTab1);
        dir.Write("tab2.txt", kTab2);
        ASSERT_TRUE(box.CreateBox(&h.grid));
        h.grid.onCommit = [this](HWND) { committed.push_back(box.m_strCaptured); };
    }
    // Keyboard state belongs to the thread and outlasts the test; a key left down would join the
    // next test's capture.
    void TearDown() override { SetKeys({}); }
    void Begin()
    {
        // Edits column 1 of row 3. "Esc" is passed as the cell's text, and the box is expected to
        // open empty all the same.
        h.Then("begin", [this] {
            const RECT cell{20, 40, 220, 60};
            box.BeginEdit(cell, GridCell{1, 3}, "Esc");
        });
    }
    // Presses the keys one by one (the state growing), then releases them in reverse.
    void PressAndRelease(std::vector<int> keys)
    {
        h.Then("press", [this, keys] {
            // Each press is posted with the state of the keys pressed so far, which is how the box
            // learns of modifiers held before it.
            std::vector<int> down;
            for (int vk : keys) {
                down.push_back(vk);
                BYTE state[256] = {};
                for (int d : down) state[d] = 0x80;
                ::SetKeyboardState(state);
                PostKey(box.GetSafeHwnd(), WM_KEYDOWN, vk);
            }
        });
        h.driver.Step("pressed", [this] { return !box.m_strCaptured.empty() || box.m_vecHeldNames.empty(); });
        h.Then("release", [this, keys] {
            std::vector<int> down = keys;
            while (!down.empty()) {
                // The key pressed last goes up first and is already out of the state when its
                // release is posted.
                const int vk = down.back();
                down.pop_back();
                BYTE state[256] = {};
                for (int d : down) state[d] = 0x80;
                ::SetKeyboardState(state);
                PostKey(box.GetSafeHwnd(), WM_KEYUP, vk);
            }
            // Taken after the last release is posted; hiddenAfter is measured from here.
            released = ::GetTickCount();
        });
    }
    void WaitHidden()
    {
        // The flashing has to run out first, which takes a second or more, so the step polls.
        h.driver.Step("hidden", [this] {
            if (::IsWindowVisible(box.GetSafeHwnd())) return false;
            hiddenAfter = ::GetTickCount() - released;
            return true;
        }, 3000);
    }
    InstallFolder dir;
    EditorHarness h;
    // Declared after the harness and so destroyed before it, while the frame and the grid are
    // still there.
    ST_ListCtrl_HotKey box;
    std::vector<std::string> committed;
    DWORD released = 0, hiddenAfter = 0;
};

TEST_F(CaptureBox, CreatedHiddenAsTheDefaultClassWithItsTitle)
{
    EXPECT_EQ(ClassOf(box.GetSafeHwnd()), AFX_WNDCLASS_DEFAULT);
    EXPECT_EQ(WindowText(box.GetSafeHwnd()), "HOT_KEY");
    EXPECT_EQ(::GetDlgCtrlID(box.GetSafeHwnd()), IDC_HOTKEY_BOX);
    EXPECT_EQ(::GetParent(box.GetSafeHwnd()), h.grid.GetSafeHwnd());
    EXPECT_FALSE(::IsWindowVisible(box.GetSafeHwnd()));
    // Masks out both bits, so the check also fails for a window that is a popup.
    EXPECT_EQ(::GetWindowLongA(box.GetSafeHwnd(), GWL_STYLE) & (WS_CHILD | WS_POPUP), WS_CHILD);
}

// Follows one capture from start to end by the colours on the screen: first the two blues of the
// empty box, then the changes of text colour while it flashes, and last the single commit.
TEST_F(CaptureBox, HeldKeysAreDrawnAndReleasingFlashesHidesAndCommitsOnce)
{
    ASSERT_TRUE(box.LoadKeyTables(dir.Path()));
    Begin();
    std::set<COLORREF> blinkColors;
    // One look at the window sees just one background, so the set gathers colours over repeated
    // calls until both blues have turned up. The checks in the step run again on each call.
    h.driver.Step("opened empty, blinking", [&] {
        EXPECT_TRUE(::IsWindowVisible(box.GetSafeHwnd()));
        EXPECT_EQ(::GetFocus(), box.GetSafeHwnd());
        EXPECT_EQ(box.m_strCaptured, "");  // the cell's text is not shown
        EXPECT_EQ(box.Cell().nColumn, 1);
        EXPECT_EQ(box.Cell().nRow, 3);
        RECT rc{};
        ::GetWindowRect(box.GetSafeHwnd(), &rc);
        ::MapWindowPoints(nullptr, h.grid.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(rc.left, 20);
        EXPECT_EQ(rc.top, 40);
        EXPECT_EQ(rc.right - rc.left, 200);
        for (COLORREF c : ClientColors(box.GetSafeHwnd())) blinkColors.insert(c);
        return blinkColors.count(kBlue150) && blinkColors.count(kBlue200);
    }, 2500);
    PressAndRelease({VK_LCONTROL, VK_LSHIFT, 'K'});
    std::vector<COLORREF> textColors;
    // Samples the box until it hides and notes a colour when it differs from the last one noted.
    // Samples without text are skipped, so the vector is the order of colours, however often the
    // step runs.
    h.driver.Step("flashing", [&] {
        if (!::IsWindowVisible(box.GetSafeHwnd())) return true;
        const std::set<COLORREF> c = ClientColors(box.GetSafeHwnd());
        const COLORREF now = TextColorOf(c);
        if (now && (textColors.empty() || textColors.back() != now)) textColors.push_back(now);
        return false;
    }, 3000);
    h.Then("hidden", [&] { hiddenAfter = ::GetTickCount() - released; });
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    EXPECT_EQ(box.m_strCaptured, "Ctrl + Shift + K");
    EXPECT_EQ(committed, (std::vector<std::string>{"Ctrl + Shift + K"}));
    // The text is yellow before the first flash. Whether a sample catches that depends on timing,
    // so a leading yellow is dropped and the rest has to be red, yellow, red: three changes, as
    // m_nFlashCount counts them.
    if (!textColors.empty() && textColors.front() == kYellow) textColors.erase(textColors.begin());
    EXPECT_EQ(textColors, (std::vector<COLORREF>{kRed, kYellow, kRed}));
    EXPECT_GE(hiddenAfter, 1000u);
    EXPECT_EQ(box.m_nFlashCount, 3);
}

TEST_F(CaptureBox, KeyCombinationsAsCaptured)
{
    ASSERT_TRUE(box.LoadKeyTables(dir.Path()));
    struct Case {
        std::vector<int> keys;
        const char* text;
    };
    // Names come in the order of tab1.txt, not of pressing: 162, 163, then 160. Three is the
    // limit, so the held Alt (164) is left out of the last case. Of two range keys one is kept.
    const Case cases[] = {
        {{VK_RSHIFT}, "Right Shift"},                               // a modifier alone
        {{VK_LSHIFT, '1'}, "Shift + 1"},
        {{'A', 'B'}, "A"},                                          // the first range key only
        {{VK_LCONTROL, VK_LSHIFT, VK_LMENU, VK_RCONTROL, 'Q'}, "Ctrl + Ctrl + Shift + Q"},  // three names, file order
    };
    // The steps keep a reference to an element of cases, which is still there when Run executes
    // them.
    for (const Case& c : cases) {
        Begin();
        PressAndRelease(c.keys);
        WaitHidden();
        h.Then("captured", [&] { EXPECT_EQ(box.m_strCaptured, c.text); });
    }
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    // Stops the test on a wrong count, so that the loop below cannot index past the end of cases.
    ASSERT_EQ(committed.size(), std::size(cases));
    for (size_t i = 0; i < committed.size(); ++i) EXPECT_EQ(committed[i], cases[i].text);
}

TEST_F(CaptureBox, ReleasingTheRangeKeyEndsItWhileAModifierIsHeld)
{
    ASSERT_TRUE(box.LoadKeyTables(dir.Path()));
    Begin();
    h.Then("press", [this] {
        SetKeys({VK_LCONTROL});
        PostKey(box.GetSafeHwnd(), WM_KEYDOWN, VK_LCONTROL);
        SetKeys({VK_LCONTROL, 'Z'});
        PostKey(box.GetSafeHwnd(), WM_KEYDOWN, 'Z');
    });
    // Waits for the text before Z goes up, so the release cannot overtake the capture it is meant
    // to end.
    h.driver.Step("captured", [this] { return box.m_strCaptured == "Ctrl + Z"; });
    h.Then("release Z", [this] {
        // Ctrl stays down in the state for the rest of the test, and the box hides nevertheless:
        // the release of the range key is enough.
        SetKeys({VK_LCONTROL});
        PostKey(box.GetSafeHwnd(), WM_KEYUP, 'Z');
        released = ::GetTickCount();
    });
    WaitHidden();
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    EXPECT_EQ(committed, (std::vector<std::string>{"Ctrl + Z"}));
}

TEST_F(CaptureBox, LosingTheFocusCommitsAtOnceAndStopsTheTimers)
{
    ASSERT_TRUE(box.LoadKeyTables(dir.Path()));
    Begin();
    h.Then("press", [this] {
        // Both keys are down in the state, but a message is posted for J alone. "Shift" in the
        // result therefore comes from the keyboard state, not from a message of its own.
        SetKeys({VK_LSHIFT, 'J'});
        PostKey(box.GetSafeHwnd(), WM_KEYDOWN, 'J');
    });
    h.driver.Step("captured", [this] { return box.m_strCaptured == "Shift + J"; });
    // No key has been released, so what ends the edit here is the loss of the focus. It commits
    // without flashing, hence no waiting for the box to hide.
    h.Then("focus away", [this] { ::SetFocus(h.grid.GetSafeHwnd()); });
    h.Then("committed", [this] {
        EXPECT_FALSE(::IsWindowVisible(box.GetSafeHwnd()));
        EXPECT_EQ(committed, (std::vector<std::string>{"Shift + J"}));
        // both timers stopped: killing them again fails
        EXPECT_FALSE(::KillTimer(box.GetSafeHwnd(), ST_ListCtrl_HotKey::TIMER_BLINK));
        EXPECT_FALSE(::KillTimer(box.GetSafeHwnd(), ST_ListCtrl_HotKey::TIMER_FLASH));
    });
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    // Closing the frame afterwards adds no second commit.
    EXPECT_EQ(committed.size(), 1u);
}

TEST_F(CaptureBox, WithoutTheKeyFiles)
{
    InstallFolder noTab2;
    noTab2.Write("tab1.txt", kTab1);
    InstallFolder none;
    ST_ListCtrl_HotKey other;
    ASSERT_TRUE(other.CreateBox(&h.grid));
    EXPECT_FALSE(other.LoadKeyTables(none.Path()));
    EXPECT_TRUE(other.m_vecKeyNames.empty());
    // False does not mean that nothing was loaded: the six names of tab1.txt stay in use although
    // the ranges are missing.
    EXPECT_FALSE(box.LoadKeyTables(noTab2.Path()));  // the names, no ranges
    EXPECT_EQ(box.m_vecKeyNames.size(), 6u);
    Begin();
    // without ranges the first release ends the capture
    h.Then("press", [this] {
        SetKeys({VK_LSHIFT, 'K'});
        PostKey(box.GetSafeHwnd(), WM_KEYDOWN, 'K');
        SetKeys({VK_LSHIFT});
        PostKey(box.GetSafeHwnd(), WM_KEYUP, 'K');
        released = ::GetTickCount();
    });
    WaitHidden();
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    // Without ranges 'K' is no known key. It has no line in tab1.txt either, so the held Shift is
    // all that is captured.
    EXPECT_EQ(committed, (std::vector<std::string>{"Shift"}));
}

TEST_F(CaptureBox, ConflictQuestionAndContextMenu)
{
    BoxHook hook;
    // The answers are used up in order: the first question gets Cancel and returns false, the
    // second gets OK and returns true.
    hook.answers = {IDCANCEL, IDOK};
    h.Then("ask twice", [&] {
        EXPECT_FALSE(ST_ListCtrl_HotKey::ConfirmConflict(h.grid.GetSafeHwnd()));
        EXPECT_TRUE(ST_ListCtrl_HotKey::ConfirmConflict(h.grid.GetSafeHwnd()));
    });
    // The menu: a thread timer inside the menu loop reads it and ends it.
    h.Then("menu", [&] {
        g_menuItems.clear();
        // TrackMenu returns when the menu has ended, so the timer that reads and ends it has to be
        // running before the call.
        const UINT_PTR t = ::SetTimer(nullptr, 0, 50, &ReadAndEndMenu);
        ST_ListCtrl_HotKey::TrackMenu(h.grid.GetSafeHwnd(), POINT{30, 30});
        ::KillTimer(nullptr, t);
    });
    // Kept now, because Run closes the frame and its handle can no longer be asked for when the
    // owner is compared.
    const HWND frame = h.frame.GetSafeHwnd();
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    ASSERT_EQ(hook.boxes.size(), 2u);
    EXPECT_EQ(hook.boxes[0].caption, "警告");
    EXPECT_EQ(hook.boxes[0].text, "与原有键有冲突,是否继续?");
    // The grid was passed, but the box is owned by the top window above it.
    EXPECT_EQ(hook.boxes[0].owner, frame);
    EXPECT_EQ(hook.boxes[0].buttonIds, (std::vector<int>{IDOK, IDCANCEL}));

    EXPECT_EQ(g_menuItems, (std::vector<std::pair<UINT, std::string>>{
                         {32771, "增加一个快捷键"}, {32772, "删除一个快捷键"}, {32773, "清空所有快捷键"}}));
}

// ---- the drop-down editor ----

class DropDown : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(combo.CreateEditor(&h.grid));
        // Notes index and text as they stand at the moment of the commit, so the tests can see
        // both what was committed and how often.
        h.grid.onCommit = [this](HWND) { commits.emplace_back(combo.m_nSelectedIndex, combo.m_strChosenText); };
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetLBText(i));
        return out;
    }
    EditorHarness h;
    ST_Img_Attrib_ListCtrl_ComboBox combo;
    std::vector<std::pair<int, std::string>> commits;
    const RECT cell{100, 50, 300, 68};
};

TEST_F(DropDown, CreatedHiddenWithTheGridsFont)
{
    EXPECT_EQ(ClassOf(combo.GetSafeHwnd()), "ComboBox");
    EXPECT_EQ(::GetDlgCtrlID(combo.GetSafeHwnd()), IDC_VALUE_COMBO);
    EXPECT_FALSE(::IsWindowVisible(combo.GetSafeHwnd()));
    // The grid answers WM_GETFONT with this font; the editor has to take it over to look like the
    // cell it covers.
    EXPECT_EQ(reinterpret_cast<HFONT>(combo.SendMessage(WM_GETFONT)), h.grid.font);
    const LONG style = ::GetWindowLongA(combo.GetSafeHwnd(), GWL_STYLE);
    // The type of a combo box is a number in the low bits, not a flag of its own: CBS_DROPDOWNLIST
    // is 3 and shares bits with the other types, so the value is compared whole.
    EXPECT_EQ(style & 0xF, CBS_DROPDOWNLIST);
    EXPECT_TRUE(style & CBS_AUTOHSCROLL);
}

TEST_F(DropDown, FillsSelectsAndPlaces)
{
    struct Case {
        const char* options;
        const char* current;
        std::vector<std::string> items;
        int selected;
    };
    // Items are cut at backslash-n, and a separator at the end adds no empty item. In "A\\n\\nB"
    // the piece between the two separators is kept as an empty item, so "B" is number 2.
    const Case cases[] = {
        {"A\\nB\\nA\\n", "A", {"A", "B", "A"}, 2},  // the last equal option
        {"5\\n7\\n9\\n", "x", {"5", "7", "9"}, 0},  // none equal: the first
        {"5\\n7\\n9\\n", "", {"5", "7", "9"}, 0},
        {"A\\n\\nB", "B", {"A", "", "B"}, 2},       // an empty piece between, the rest without separator
        {"AB", "AB", {}, -1},                       // no separator: no items
        {"", "", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        combo.ShowEditor(cell, c.current, c.options, GridCell{1, 4});
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(combo.m_nSelectedIndex, c.selected);
        EXPECT_EQ(combo.GetCurSel(), c.selected);
        // Without items the index is -1 and must not reach the vector; the chosen text is then
        // empty.
        EXPECT_EQ(combo.m_strChosenText, c.selected >= 0 ? c.items[static_cast<size_t>(c.selected)] : "");
        EXPECT_TRUE(::IsWindowVisible(combo.GetSafeHwnd()));
        EXPECT_EQ(::GetFocus(), combo.GetSafeHwnd());
        EXPECT_EQ(combo.m_nCellRow, 4);
        RECT rc{};
        ::GetWindowRect(combo.GetSafeHwnd(), &rc);
        ::MapWindowPoints(nullptr, h.grid.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(rc.left, cell.left);
        EXPECT_EQ(rc.top, cell.top);
        EXPECT_EQ(rc.right, cell.right);
        // Hides the editor so that the next case starts from a closed one.
        combo.HideEditor();
    }
}

TEST_F(DropDown, TheOpenedListHasRoomForUpToTenItems)
{
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += std::to_string(i) + "\\n";
    // Three options get room for three, twelve get room for ten; the rest has to be scrolled to.
    for (const auto& [options, rows] : {std::pair<std::string, int>{"a\\nb\\nc\\n", 3}, {twelve, 10}}) {
        combo.ShowEditor(cell, "", options, GridCell{1, 0});
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        // The opened list is a window of its own and no child of the combo box, so its handle is
        // asked for.
        ASSERT_TRUE(::GetComboBoxInfo(combo.GetSafeHwnd(), &info));
        combo.SendMessage(CB_SHOWDROPDOWN, TRUE);
        RECT list{};
        ::GetClientRect(info.hwndList, &list);
        combo.SendMessage(CB_SHOWDROPDOWN, FALSE);
        const int item = combo.GetItemHeight(0);
        // At least the wanted number of full items has to fit, with less than one item of spare
        // room: for ten items of height 16 that is 160 to 175 pixels.
        EXPECT_GE(list.bottom, rows * item) << options;
        EXPECT_LT(list.bottom, (rows + 1) * item) << options;
    }
}

TEST_F(DropDown, AChoiceCommitsOnceAndTheLossOfFocusCommitsTheSelection)
{
    h.Then("choose", [this] {
        combo.ShowEditor(cell, "5", "5\\n7\\n9\\n", GridCell{1, 2});
        // One arrow key moves from "5" to "7" and commits at once. The next step checks for
        // exactly one entry, so hiding the editor must not commit again.
        combo.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    });
    h.Then("chosen", [this] {
        EXPECT_FALSE(::IsWindowVisible(combo.GetSafeHwnd()));
        EXPECT_EQ(commits, (std::vector<std::pair<int, std::string>>{{1, "7"}}));
        commits.clear();
        // "x" equals no option, so the first one is selected. Losing the focus commits that "5"
        // although nothing was chosen.
        combo.ShowEditor(cell, "x", "5\\n7\\n9\\n", GridCell{1, 2});
        ::SetFocus(h.grid.GetSafeHwnd());
    });
    h.Then("left", [this] {
        EXPECT_FALSE(::IsWindowVisible(combo.GetSafeHwnd()));
        EXPECT_EQ(commits, (std::vector<std::pair<int, std::string>>{{0, "5"}}));
        commits.clear();
        combo.ShowEditor(cell, "", "AB", GridCell{1, 2});  // no items
        combo.HideEditor();
        // HideEditor commits before it returns, so this needs no step of its own. An editor
        // without items commits too, with index -1 and no text.
        EXPECT_EQ(commits, (std::vector<std::pair<int, std::string>>{{-1, ""}}));
        commits.clear();
        combo.ShowEditor(cell, "A", "A\\nB", GridCell{-1, 2});  // no cell: nothing
        EXPECT_FALSE(::IsWindowVisible(combo.GetSafeHwnd()));
    });
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    // Neither the refused cell nor the closing of the frame has added a commit.
    EXPECT_TRUE(commits.empty());
}

// ---- the row buttons ----

class RowButtons : public ::testing::Test {
protected:
    std::vector<RECT> Cells(int n) const
    {
        std::vector<RECT> out;
        // Cells 18 pixels high stacked from y 20, in the grid's client coordinates. A change of
        // shift moves them sideways, as a wider first column would.
        for (int i = 0; i < n; ++i) out.push_back(RECT{120 + shift, 20 + 18 * i, 300 + shift, 38 + 18 * i});
        return out;
    }
    static bool Enabled(HWND b) { return ::IsWindowEnabled(b) != FALSE; }
    EditorHarness h;
    // Declared after the harness, so the buttons go before the grid that is their parent.
    RowButtonList buttons;
    int shift = 0;
};

TEST_F(RowButtons, IdsPlacesAndOnlyTheHoveredRowEnabled)
{
    buttons.Layout(Cells(3), &h.grid);
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Ids are given in the order of the cells, so the n-th cell's button is found under the
        // first id plus n.
        HWND b = ::GetDlgItem(h.grid.GetSafeHwnd(), IDC_ROW_BUTTON_FIRST + i);
        ASSERT_EQ(b, buttons.At(static_cast<size_t>(i))->GetSafeHwnd());
        RECT rc{};
        ::GetWindowRect(b, &rc);
        ::MapWindowPoints(nullptr, h.grid.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        // 3 pixels inside the cell's left edge at 120. The size is 16 by 16, less than the cell's
        // height of 18.
        EXPECT_EQ(rc.left, 123);
        EXPECT_EQ(rc.top, 20 + 18 * i);
        EXPECT_EQ(rc.right - rc.left, 16);
        EXPECT_EQ(rc.bottom - rc.top, 16);
        EXPECT_FALSE(Enabled(b));
        EXPECT_EQ(::GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        EXPECT_EQ(WindowText(b), "");
    }
    EXPECT_EQ(buttons.Last(), buttons.At(2));
    EXPECT_EQ(::GetDlgItem(h.grid.GetSafeHwnd(), 2004), nullptr);
    buttons.EnableOnly(1);
    EXPECT_EQ(std::vector<bool>({Enabled(buttons.At(0)->GetSafeHwnd()), Enabled(buttons.At(1)->GetSafeHwnd()),
                                 Enabled(buttons.At(2)->GetSafeHwnd())}),
              std::vector<bool>({false, true, false}));
    // Enabling one button disables the one before it; no call is needed to switch the first off.
    buttons.EnableOnly(2);
    EXPECT_FALSE(Enabled(buttons.At(1)->GetSafeHwnd()));
    EXPECT_TRUE(Enabled(buttons.At(2)->GetSafeHwnd()));
    buttons.EnableOnly(-1);  // a row without a button
    EXPECT_FALSE(Enabled(buttons.At(2)->GetSafeHwnd()));
    EXPECT_EQ(buttons.Enabled(), nullptr);
}

TEST_F(RowButtons, ARelayoutForgetsTheEnabledButtonAndKeepsTheGdiObjectsFlat)
{
    buttons.Layout(Cells(4), &h.grid);
    buttons.EnableOnly(3);
    // Taken with four buttons in place, so it includes their bitmaps; the same number of buttons
    // has to give the same count again.
    const long live = AfxLiveGdiObjects();
    for (int round = 0; round < 100; ++round) {
        // Moves the cells by 0 to 6 pixels from round to round. The last round is 99, which leaves
        // shift at 1 and the buttons at 124.
        shift = round % 7;
        buttons.Layout(Cells(4), &h.grid);
        // The enabled button of the round before was destroyed by the relayout, so the list must
        // no longer point to it when EnableOnly is called next.
        EXPECT_EQ(buttons.Enabled(), nullptr);
        buttons.EnableOnly(round % 4);  // safe after every relayout
    }
    EXPECT_EQ(AfxLiveGdiObjects(), live);
    HWND b = ::GetDlgItem(h.grid.GetSafeHwnd(), 2004);
    ASSERT_NE(b, nullptr);
    RECT rc{};
    ::GetWindowRect(b, &rc);
    ::MapWindowPoints(nullptr, h.grid.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 123 + shift);
    size_t children = 0;
    // Counts the grid's child windows directly, since old buttons left behind would not show up in
    // the list's own size.
    for (HWND c = ::GetWindow(h.grid.GetSafeHwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, 4u);
    buttons.DestroyAll();
    EXPECT_EQ(AfxLiveGdiObjects(), live - 12);  // three bitmaps per button, gone with it
    EXPECT_EQ(buttons.size(), 0u);
}

TEST_F(RowButtons, DrawnWithTheDisabledThenTheNormalPicture)
{
    buttons.Layout(Cells(1), &h.grid);
    HWND b = buttons.At(0)->GetSafeHwnd();
    // The buttons are owner-drawn, so painting goes through the parent grid. RDW_UPDATENOW has it
    // done before the pixels are read.
    h.Then("disabled", [&] {
        ::RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // Two points tell the pictures apart: the lower right corner is grey 128 when disabled and
        // 64 when enabled, and the middle is grey 150 and then black.
        EXPECT_EQ(PixelAt(b, 15, 15), RGB(128, 128, 128));
        EXPECT_EQ(PixelAt(b, 7, 7), RGB(150, 150, 150));
        buttons.EnableOnly(0);
        ::RedrawWindow(b, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(PixelAt(b, 15, 15), RGB(64, 64, 64));
        EXPECT_EQ(PixelAt(b, 7, 7), RGB(0, 0, 0));
        EXPECT_EQ(PixelAt(b, 0, 0), RGB(255, 255, 255));
    });
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
}

TEST_F(RowButtons, CommandsAskThenCallTheCallerAndReport)
{
    struct Case {
        UINT id;
        int answer;       // to the question
        int callbackRet;  // -1: no callback
        int code;         // expected callback code, -1: none
        const char* question;
        const char* result;  // null: no result box
    };
    // A result other than 0 is a success: 7 reads like 1. A missing callback reports like a 0.
    // 2004 calls back but shows no result whatever comes back.
    const Case cases[] = {
        {2001, IDOK, 1, 2, "是否备份用户词库？", "备份成功"},
        {2001, IDOK, 0, 2, "是否备份用户词库？", "备份失败"},
        {2001, IDOK, -1, -1, "是否备份用户词库？", "备份失败"},
        {2001, IDCANCEL, 1, -1, "是否备份用户词库？", nullptr},
        {2002, IDOK, 7, 3, "是否恢复用户词库？", "恢复成功"},
        {2002, IDOK, 0, 3, "是否恢复用户词库？", "恢复失败"},
        {2002, IDOK, -1, -1, "是否恢复用户词库？", "恢复失败"},
        {2003, IDOK, 1, 4, "是否删除用户词库？", "删除成功"},
        {2003, IDOK, 0, 4, "是否删除用户词库？", "删除失败"},
        {2003, IDCANCEL, 0, -1, "是否删除用户词库？", nullptr},
        {2004, IDOK, 1, 5, "是否立即检查新版本？", nullptr},
        {2004, IDOK, 0, 5, "是否立即检查新版本？", nullptr},
        {2004, IDOK, -1, -1, "是否立即检查新版本？", nullptr},
        {2004, IDCANCEL, 1, -1, "是否立即检查新版本？", nullptr},
    };
    // Message boxes are answered from the driver's ticks: the commands run in steps.
    h.Then("commands", [&] {
    HWND grid = h.grid.GetSafeHwnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " answer " + std::to_string(c.answer) + " callback " +
                     std::to_string(c.callbackRet));
        // A new hook for each case, so its boxes are counted from zero and no answer is left over
        // from the case before.
        BoxHook hook;
        hook.answers = {c.answer, IDOK};
        Callbacks() = CallbackScript{};
        Callbacks().result = c.callbackRet;
        // True means that the id belongs to a row button command, also when the user cancels or
        // there is no callback.
        EXPECT_TRUE(RunRowButtonCommand(grid, c.id, c.callbackRet >= 0 ? &RecordingCallback : nullptr));
        ASSERT_EQ(hook.boxes.size(), c.result ? 2u : 1u);
        EXPECT_EQ(hook.boxes[0].caption, "Borvane拼音");
        EXPECT_EQ(hook.boxes[0].text, c.question);
        EXPECT_EQ(hook.boxes[0].owner, h.frame.GetSafeHwnd());  // a child's box is owned by its top window
        EXPECT_EQ(hook.boxes[0].buttonIds, (std::vector<int>{IDOK, IDCANCEL}));
        if (c.result) {
            EXPECT_EQ(hook.boxes[1].caption, "词库设置");
            EXPECT_EQ(hook.boxes[1].text, c.result);
            EXPECT_EQ(hook.boxes[1].owner, h.frame.GetSafeHwnd());
            EXPECT_EQ(hook.boxes[1].buttonIds, (std::vector<int>{IDOK}));
        }
        if (c.code >= 0) {
            ASSERT_EQ(Callbacks().calls.size(), 1u);
            EXPECT_EQ(Callbacks().calls[0].code, c.code);
            EXPECT_EQ(Callbacks().calls[0].owner, h.frame.GetSafeHwnd());  // the grid's parent
        } else {
            EXPECT_TRUE(Callbacks().calls.empty());
        }
    }
    BoxHook hook;
    // The ids on both sides of 2001 to 2004 are turned down: no box, and false so that the caller
    // can handle them otherwise.
    for (UINT id : {2000u, 2005u, 2006u}) EXPECT_FALSE(RunRowButtonCommand(grid, id, &RecordingCallback));
    EXPECT_TRUE(hook.boxes.empty());
    });
    h.Run();
    EXPECT_TRUE(h.driver.failures.empty()) << ::testing::PrintToString(h.driver.failures);
    Callbacks() = CallbackScript{};
}

TEST_F(RowButtons, RowActionReadsTheValueTheCallerStored)
{
    InstallFolder dir;
    dir.Write("list.ini", "[main]\r\nbBtn=old\r\n");
    const std::string ini = dir.Path() + "list.ini";
    Callbacks() = CallbackScript{};
    // Stores the new value during the callback. The function reads the file after the callback has
    // returned, so it gives "new" and not "old".
    Callbacks().action = [&](HWND, int) { ::WritePrivateProfileStringA("main", "bBtn", "new", ini.c_str()); };
    EXPECT_EQ(RunRowActionCommand(h.grid.GetSafeHwnd(), &RecordingCallback, ini, "bBtn"), "new");
    ASSERT_EQ(Callbacks().calls.size(), 1u);
    EXPECT_EQ(Callbacks().calls[0].code, HC_ROW_BUTTON);
    EXPECT_EQ(Callbacks().calls[0].owner, h.frame.GetSafeHwnd());
    Callbacks() = CallbackScript{};
    // without a callback the stored value is read again; a missing key reads empty
    EXPECT_EQ(RunRowActionCommand(h.grid.GetSafeHwnd(), nullptr, ini, "bBtn"), "new");
    EXPECT_EQ(RunRowActionCommand(h.grid.GetSafeHwnd(), nullptr, ini, "none"), "");
    // Longer than the function reads: of the 400 characters, the first 259 come back, which is a
    // buffer of 260 less its terminating zero.
    const std::string longValue(400, 'x');
    ::WritePrivateProfileStringA("main", "bBtn", longValue.c_str(), ini.c_str());
    EXPECT_EQ(RunRowActionCommand(h.grid.GetSafeHwnd(), nullptr, ini, "bBtn"), std::string(259, 'x'));
    // The script was emptied above, so an entry here would mean that a call with a null callback
    // had still reached the recorder.
    EXPECT_TRUE(Callbacks().calls.empty());
}

}  // namespace
