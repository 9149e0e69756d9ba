// The settings window's pages through the real library: the tree, the grid's
// values and widths, saving, the skin chooser, restoring the defaults and
// applying a skin.
#include "PageFixture.h"
#include "ui/afxres.h"

namespace {

constexpr int ID_RESTORE_DEFAULTS = 32775;
constexpr int ID_SAVE_PAGE = 32776;

RECT ClientOf(HWND h)
{
    RECT rc{};
    ::GetClientRect(h, &rc);
    return rc;
}
RECT RectIn(HWND h, HWND parent)
{
    RECT rc{};
    ::GetWindowRect(h, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

TEST_F(PagesRun, SampleTreeAndTheFirstPagesValues)
{
    Then("tree", [&] {
        const std::vector<TreeItemInfo> items = TreeItems(tree);
        ASSERT_EQ(items.size(), 5u);
        const char* texts[] = {"Borvane拼音设置", "常用设置", "界面设置", "快捷键设置", "词库设置"};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].text, texts[i]);
            EXPECT_EQ(items[i].image, i);
            EXPECT_EQ(items[i].parent, i == 0 ? -1 : 0);
        }
        auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
        ASSERT_NE(list, nullptr);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        EXPECT_EQ(cx, 16);
        EXPECT_EQ(cy, 16);
        EXPECT_EQ(ImageList_GetImageCount(list), 8);
        // iItemLast is absent: start page 0, the root, selected after the first child, whose rows stay
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), items[0].h);
    });
    Then("grid", [&] {
        EXPECT_EQ(GridColumns(grid), 2);
        EXPECT_EQ(Heading(grid, 0), "设置项");
        EXPECT_EQ(Heading(grid, 1), "当前值");
        EXPECT_EQ(GridColumn(grid, 0), (std::vector<std::string>{"输入习惯", "每页候选个数", "启用词语联想"}));
        // a header row; nPageSize=1 is option 1; a missing key is option 0
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"", "7", "否"}));
        LVITEMA it{};
        it.mask = LVIF_IMAGE;
        it.iItem = 1;
        ::SendMessageA(grid, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
        EXPECT_EQ(it.iImage, 7);
        EXPECT_EQ(::SendMessageA(grid, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
        EXPECT_EQ(Height(RectIn(chooser, right)), 0);
    });
    Then("hotkey page", [&] { SelectPage(3); });
    Then("hotkeys", [&] {
        EXPECT_EQ(GridColumn(grid, 0), (std::vector<std::string>{"中英文切换", "全角半角切换"}));
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"Ctrl + Space", ""}));
        EXPECT_EQ(Height(RectIn(chooser, right)), 0);
    });
    Then("interface page", [&] { SelectPage(2); });
    Then("interface", [&] {
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"default", "横排显示", "√", "16", "宋体", ""}));
        EXPECT_EQ(Height(RectIn(chooser, right)), Height(ClientOf(right)) * 65 / 100);
        EXPECT_EQ(ListView_GetItemCount(chooser), 1);
    });
    Run();
    for (auto& b : hook.boxes)
        if (b.activated) ADD_FAILURE() << GbkToUtf8(b.caption) << ": " << GbkToUtf8(b.text);
}

}  // namespace
