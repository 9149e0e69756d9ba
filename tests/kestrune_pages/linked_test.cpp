// The paths that need a modified document, with the library's objects linked
// in: an edit is committed into the grid as the editors commit, then the page
// is left, the window closed or the defaults restored.
#include "PageFixture.h"
#include "Kestrune/AttribListCtrl.h"
#include "Kestrune/DialogTemp.h"
#include "Kestrune/KestruneApp.h"
#include "Kestrune/MainFrame.h"
#include "afxmodule.h"
#include "ui/afxres.h"

namespace {

constexpr int ID_RESTORE_DEFAULTS = 32775;

// Runs the dialog from objects linked into the test program, so the frame and grid can be reached
// as C++ objects and edits committed by direct calls. Unlike PagesRun, Run adds no closing step: a
// test must post WM_CLOSE itself or DoModal does not return.
class LinkedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.WriteSample();
        driver.Step("shown", [this] {
            frame = FindFrame();
            if (!frame || !::IsWindowVisible(frame)) return false;
            // Null when no object is attached to the handle; the cast then gives null too, gridObj
            // stays null and the step returns false.
            mainFrame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frame));
            gridObj = mainFrame ? mainFrame->GetAttribList() : nullptr;
            tree = ChildByIds(ChildByIds(frame, {AFX_IDW_PANE_FIRST}), {0xE900});
            grid = gridObj ? gridObj->GetSafeHwnd() : nullptr;
            return grid && tree;
        });
    }
    void Then(const char* name, std::function<void()> fn)
    {
        driver.Step(name, [fn] {
            fn();
            return true;
        });
    }
    void SelectPage(int page)
    {
        ::PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(TreeItems(tree)[page].h));
    }
    // The export's work, on the objects linked in.
    void Run(int startPage = 1)
    {
        driver.Run([&] {
            // Must precede the dialog's constructor: it switches MFC to this module's state until
            // the scope ends.
            AFX_MANAGE_STATE(AfxGetStaticModuleState());
            CDialogTemp dlg(0, dir.Path().c_str(), startPage, &RecordingCallback);
            dlg.DoModal();
            return 0;
        });
        EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
        EXPECT_EQ(FindFrame(), nullptr);
    }
    // "9" chosen in the drop-down of "每页候选个数" (list row 1; the file holds "7").
    void Edit() { gridObj->CommitDropDown(2, "9", GridCell{1, 1}); }
    // The file holds the option's index, not its text: "7" is stored as 1 and "9" as 2.
    std::string PageSize() { return dir.Ini("list.ini", "main", "nPageSize"); }

    InstallFolder dir;
    BoxHook hook;
    RunDriver driver;
    HWND frame = nullptr, tree = nullptr, grid = nullptr;
    CMainFrame* mainFrame = nullptr;
    ST_Img_Attrib_ListCtrl* gridObj = nullptr;
};

TEST_F(LinkedRun, LeavingAModifiedPageWithOkSavesThatPage)
{
    hook.answers = {IDOK};
    Then("edit, leave", [&] {
        Edit();
        EXPECT_EQ(GridText(grid, 1, 1), "9");
        SelectPage(3);
    });
    // Two rows mean that the hotkey page has replaced the three rows of page 1.
    driver.Step("asked and shown", [&] { return hook.Count("是否保存?") == 1 && GridRows(grid) == 2; });
    Then("saved", [&] {
        EXPECT_EQ(PageSize(), "2");
        ::PostMessageA(frame, WM_CLOSE, 0, 0);  // the flag is clear: no question
    });
    Run();
    EXPECT_EQ(hook.Count("是否保存改动?"), 0);
    for (const BoxRecord& b : hook.boxes)
        if (b.text == "是否保存?") {
            EXPECT_EQ(b.caption, "Borvane拼音");
        }
}

TEST_F(LinkedRun, LeavingAModifiedPageWithCancelDropsTheEdit)
{
    hook.answers = {IDCANCEL};
    Then("edit, leave", [&] {
        Edit();
        SelectPage(3);
    });
    driver.Step("asked and shown", [&] { return hook.Count("是否保存?") == 1 && GridRows(grid) == 2; });
    Then("back", [&] { SelectPage(1); });
    // Page 1 is read from the file again on return, which is where the dropped "9" becomes "7".
    driver.Step("the file's value", [&] { return GridRows(grid) == 3 && GridText(grid, 1, 1) == "7"; });
    Then("close", [&] { ::PostMessageA(frame, WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(PageSize(), "1");
    // The shorter text matches both save questions, so a count of 1 also shows that closing asked
    // nothing.
    EXPECT_EQ(hook.Count("是否保存"), 1);
}

TEST_F(LinkedRun, CloseWithCancelThenNoThenYes)
{
    hook.answers = {IDCANCEL, IDNO};
    Then("edit, close", [&] {
        Edit();
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    driver.Step("asked", [&] { return hook.Count("是否保存改动?") == 1; });
    Then("still open, close again", [&] {
        EXPECT_TRUE(::IsWindowVisible(frame));
        // The selected page's index is in the file although this close was cancelled.
        EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), "1");
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    Run();
    EXPECT_EQ(PageSize(), "1");
    EXPECT_EQ(hook.Count("是否保存改动?"), 2);

    // and once more, answering Yes: the page is saved as the window closes
    RunDriver again;
    // Replaces the used answers for a second run on the same folder, where nPageSize is still 1.
    hook.answers = {IDYES};
    again.Step("shown", [&] {
        frame = FindFrame();
        if (!frame || !::IsWindowVisible(frame)) return false;
        auto* f = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frame));
        f->GetAttribList()->CommitDropDown(2, "9", GridCell{1, 1});
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        return true;
    });
    again.Run([&] {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CDialogTemp dlg(0, dir.Path().c_str(), 1, &RecordingCallback);
        dlg.DoModal();
        return 0;
    });
    EXPECT_TRUE(again.failures.empty());
    EXPECT_EQ(PageSize(), "2");
}

// The first answer confirms the restore, the second declines the save. The cell returns to the
// file's "7", yet closing still asks, because rereading leaves the modified flag set.
TEST_F(LinkedRun, RestoringDropsTheEditButKeepsTheDocumentModified)
{
    hook.answers = {IDOK, IDNO};
    Then("edit, restore", [&] {
        Edit();
        ::PostMessageA(frame, WM_COMMAND, ID_RESTORE_DEFAULTS, 0);
    });
    driver.Step("read again", [&] { return Callbacks().calls.size() == 1 && GridText(grid, 1, 1) == "7"; });
    Then("close", [&] { ::PostMessageA(frame, WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(hook.Count("是否保存改动?"), 1);
    EXPECT_EQ(PageSize(), "1");
}

TEST_F(LinkedRun, HotkeyCommitsAddMoveAndAreSavedWithAnyPage)
{
    // In order of use: Cancel and OK for the two key conflicts, then OK for the save question on
    // leaving the page.
    hook.answers = {IDCANCEL, IDOK, IDOK};
    Then("hotkey page", [&] { SelectPage(3); });
    driver.Step("shown", [&] { return GridRows(grid) == 2; });
    Then("commits", [&] {
        // GridCell takes the column first, then the row, while GridText takes the row first: {1,
        // 0} is the cell read by GridText(grid, 0, 1). A new key is appended to the cell after a
        // comma.
        gridObj->CommitHotkeyCapture("Ctrl + K", GridCell{1, 0});
        EXPECT_EQ(GridText(grid, 0, 1), "Ctrl + Space,Ctrl + K");
        // bound to the first row already: the question, Cancel keeps both rows
        gridObj->CommitHotkeyCapture("Ctrl + K", GridCell{1, 1});
        EXPECT_EQ(GridText(grid, 1, 1), "");
        // OK moves it
        gridObj->CommitHotkeyCapture("Ctrl + K", GridCell{1, 1});
        EXPECT_EQ(GridText(grid, 0, 1), "Ctrl + Space");
        EXPECT_EQ(GridText(grid, 1, 1), "Ctrl + K");
    });
    Then("leave the page, saving it", [&] {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(TreeItems(tree)[1].h));
    });
    Then("close", [&] { ::PostMessageA(frame, WM_CLOSE, 0, 0); });
    Run();
    EXPECT_EQ(hook.Count("与原有键有冲突,是否继续?"), 2);
    EXPECT_EQ(hook.Count("是否保存?"), 1);
    // The hotkeys reach the HOTKEY section, one key per row, when their own page is saved.
    EXPECT_EQ(dir.Ini("list.ini", "HOTKEY", "200001"), "Ctrl + K");
    EXPECT_EQ(dir.Ini("list.ini", "HOTKEY", "200000"), "Ctrl + Space");
}

TEST_F(LinkedRun, ACommitOfTheSameTextOrWithoutASelectionChangesNothing)
{
    Then("commits", [&] {
        // Index 1 is the option already shown, and -1 is no option; in both cases the document
        // must stay unmodified, which the close without a question proves.
        gridObj->CommitDropDown(1, "7", GridCell{1, 1});   // the text the cell holds
        gridObj->CommitDropDown(-1, "9", GridCell{1, 1});  // nothing selected
        EXPECT_EQ(GridText(grid, 1, 1), "7");
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
    });
    Run();
    EXPECT_EQ(hook.Count("是否保存改动?"), 0);  // not modified
}

}  // namespace
