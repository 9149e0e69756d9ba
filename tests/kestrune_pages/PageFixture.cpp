/*
 * Scripts one run of the settings window and reads its tree and grid back through window messages.
 * SetUp loads the library, writes the sample folder and queues the step that finds the panes; a
 * test queues its own steps after that, and Run adds the closing step last and starts the driver.
 * The window handles are shared by the steps and stay null until the first step has run, so use
 * them only inside later steps.
 */
#include "PageFixture.h"
#include "ui/afxres.h"

namespace {
// Adds an item before its children, so its own index is already known when it is passed down as
// their parent. Root with A (child X) and B gives indexes 0, 1, 2, 3 and parents -1, 0, 1, 0.
void Walk(HWND tree, HTREEITEM item, int parent, std::vector<TreeItemInfo>& out)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        char buf[1024] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT | TVIF_IMAGE;
        tv.hItem = item;
        tv.pszText = buf;
        tv.cchTextMax = sizeof buf;
        ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        out.push_back({buf, tv.iImage, parent, item});
        Walk(tree, TreeView_GetChild(tree, item), static_cast<int>(out.size() - 1), out);
    }
}
}  // namespace

std::vector<TreeItemInfo> TreeItems(HWND tree)
{
    std::vector<TreeItemInfo> out;
    Walk(tree, TreeView_GetRoot(tree), -1, out);
    return out;
}

int GridColumns(HWND grid)
{
    return static_cast<int>(
        ::SendMessageA(reinterpret_cast<HWND>(::SendMessageA(grid, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
}

std::vector<std::string> GridColumn(HWND grid, int col)
{
    std::vector<std::string> v;
    for (int r = 0; r < GridRows(grid); ++r) v.push_back(GridText(grid, r, col));
    return v;
}

std::string Heading(HWND grid, int col)
{
    char buf[512] = {};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = buf;
    c.cchTextMax = sizeof buf;
    ::SendMessageA(grid, LVM_GETCOLUMNA, col, reinterpret_cast<LPARAM>(&c));
    return buf;
}


std::string DatText(const std::vector<std::string>& pages,
                    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections)
{
    std::string s = "[main]\r\n";
    for (const auto& p : pages) s += p + "\r\n";
    s += ";\r\n";
    for (const auto& sec : sections) {
        s += "[" + sec.first + "]\r\n";
        for (const auto& row : sec.second) s += row + "\r\n";
        s += ";\r\n";
    }
    return s;
}

void PagesRun::SetUp()
{
    ASSERT_TRUE(lib.Load(KestruneDllPath()));
    dir.WriteSample();
    // The script is shared between tests; calls recorded by an earlier one would spoil the counts.
    Callbacks() = CallbackScript{};
    driver.Step("shown", [this] {
        frame = FindFrame();
        if (!frame || !::IsWindowVisible(frame)) return false;
        HWND outer = ChildByIds(frame, {AFX_IDW_PANE_FIRST});
        tree = ChildByIds(outer, {0xE900});
        right = ChildByIds(outer, {0xE901});
        chooser = ChildByIds(right, {0xE900});
        grid = ChildByIds(right, {0xE910});
        return tree && chooser && grid;
    });
}

void PagesRun::Then(const char* name, std::function<void()> fn)
{
    driver.Step(name, [fn] {
        fn();
        return true;
    });
}

void PagesRun::SelectPage(int page)
{
    // Page k is item k here, because the walk returns the items in the order of the page lines.
    const std::vector<TreeItemInfo> items = TreeItems(tree);
    ASSERT_LT(page, static_cast<int>(items.size()));
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[page].h));
}

void PagesRun::Run(int startPage, HostCommandProc callback)
{
    driver.Step("close", [this] {
        // Appended as the window closes, so it comes after the answers a test has set.
        hook.answers.push_back(IDNO);
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        return true;
    });
    bool stackKept = false;
    EXPECT_EQ(RunOnce(lib, driver, dir.Path().c_str(), startPage, &stackKept, callback), 0);
    EXPECT_TRUE(stackKept);
    EXPECT_TRUE(driver.failures.empty()) << ::testing::PrintToString(driver.failures);
    EXPECT_TRUE(Leftovers(lib.h).empty()) << ::testing::PrintToString(Leftovers(lib.h));
}
