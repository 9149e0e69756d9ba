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

// One page of every value rule, with an empty row and a one-byte row in
// between that have no list row: the rows after them keep their values.
const std::vector<std::string> kRulePages = {"根", "\t规则", "\t界面设置"};
const std::vector<std::string> kRuleRows = {
    "项\t值\t>>\t",
    "标题\t\t>>\t100\tStaticText\tvoid\t",
    "三\t\t\t>>\tkB3\tComboBox\tbool\t否\\n是\\n\t",
    "",
    "负一\t\t\t>>\tkBm1\tComboBox\tbool\t否\\n是\\n\t",
    "x",
    "整负一\t\t\t>>\tkI1\tComboBox\tint\t5\\n7\\n9\\n\t",
    "整三\t\t\t>>\tkI3\tComboBox\tmutex\t5\\n7\\n9\\n\t",
    "缺\t\t\t>>\tkMiss\tComboBox\tint\t5\\n7\\n9\\n\t",
    "大数\t\t\t>>\tkBig\tComboBox\tint\t5\\n7\\n9\\n\t",
    "大奇\t\t\t>>\tkBigOdd\tComboBox\tbool\t否\\n是\\n\t",
    "文本\t\t\t>>\tkStr\tComboBox\tstr\t\t",
    "按钮\t\t\t>>\tkJb\tJ_Button\tstr\t",
    "热键\t\t\t>>\t200000\tST_HotKey\tstr\t",
    "未知\t\t\t>>\tkU\tWeird\tx\t",
    "无位\t\t>>\tkNoPlace\tComboBox\tint\t5\\n7\\n\t",
    "永不\t\t\t>>\t100000\tComboBox\tint\t5\\n7\\n\t",
    "空键\t\t\t>>\t\tComboBox\tint\t5\\n7\\n\t",
};
const std::vector<std::string> kRuleNames = {"标题", "三",   "负一", "整负一", "整三", "缺",   "大数", "大奇",
                                             "文本", "按钮", "热键", "未知",   "无位", "永不", "空键"};
const std::vector<std::string> kRuleValues = {"",         "是",     "是",           "",   "", "5", "", "是",
                                              "任意文本", "按钮值", "Ctrl + Space", "",   "", "5", "5"};
const char kRuleList[] =
    "[main]\r\nkB3=3\r\nkBm1=-1\r\nkI1=-1\r\nkI3=3\r\nkBig=99999999999\r\nkBigOdd=99999999999\r\n"
    "kStr=任意文本\r\nkJb=按钮值\r\nkU=u\r\n[HOTKEY]\r\n200000=Ctrl + Space\r\n";

class RulesRun : public PagesRun {
protected:
    void SetUp() override
    {
        PagesRun::SetUp();
        dir.Write("dat.txt", DatText(kRulePages, {{"\\根\\规则", kRuleRows},
                                                  {"\\根\\界面设置",
                                                   {"项\t值\t>>\t", "皮肤\t\t\t>>\tSkinName\tStaticText\tstr\t",
                                                    "标题\t\t\t>>\tkHead\tStaticText\tvoid\t",
                                                    "排列\t\t\t>>\tbHorizon\tComboBox\tstr\t横排显示\\n竖列显示\\n\t",
                                                    "搜索\t\t\t>>\tbEditShow\tComboBox\tstr\t1\\n0\\n\t"}}}));
        dir.Write("list.ini", kRuleList);
        dir.Write("skin.ini", "[GloBal]\r\nSkinName=default\r\nbHorizon=竖列显示\r\nkHead=h\r\n");
    }
    std::string List(const char* key) { return dir.Ini("list.ini", "main", key); }
    std::string Skin(const char* key) { return dir.Ini("skin.ini", "GloBal", key); }
};

TEST_F(RulesRun, ValuesByTheRulesAndWhatAnIndexSaveWrites)
{
    Then("values", [&] {
        EXPECT_EQ(GridColumn(grid, 0), kRuleNames);
        EXPECT_EQ(GridColumn(grid, 1), kRuleValues);
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
    });
    Run(1);
    // option indexes of the values shown; values that are no option, header
    // rows, rows without a value place, "100000" and empty keys are not written
    EXPECT_EQ(List("kB3"), "1");
    EXPECT_EQ(List("kBm1"), "1");
    EXPECT_EQ(List("kI1"), "-1");
    EXPECT_EQ(List("kI3"), "3");
    EXPECT_EQ(List("kMiss"), "0");
    EXPECT_EQ(List("kBig"), "99999999999");
    EXPECT_EQ(List("kBigOdd"), "1");
    EXPECT_EQ(List("kStr"), "任意文本");
    EXPECT_EQ(List("kJb"), "按钮值");
    EXPECT_EQ(List("100"), "<none>");
    EXPECT_EQ(List("kNoPlace"), "<none>");
    EXPECT_EQ(List("100000"), "<none>");
    EXPECT_EQ(List("200000"), "<none>");
    EXPECT_EQ(dir.Ini("list.ini", "HOTKEY", "200000"), "Ctrl + Space");
}

TEST_F(RulesRun, RawSaveOfTheInterfacePageCreatesNoEmptyKeys)
{
    Then("interface page", [&] { SelectPage(2); });
    Then("values and save", [&] {
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"default", "", "竖列显示", ""}));
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
    });
    Run(1);
    EXPECT_EQ(Skin("SkinName"), "default");
    EXPECT_EQ(Skin("bHorizon"), "竖列显示");
    EXPECT_EQ(Skin("kHead"), "");          // a header row on a key the file holds: written empty
    EXPECT_EQ(Skin("bEditShow"), "<none>");  // never created empty
    EXPECT_EQ(List("kB3"), "3");             // the other file is untouched
}

TEST_F(RulesRun, WithTheRootSelectedASaveWritesTheRowsShownToPageOnesFile)
{
    Then("save with the root selected", [&] {
        SelectPage(0);
        EXPECT_EQ(GridColumn(grid, 0), kRuleNames);  // the root has no rows: the grid keeps these
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
    });
    Run(1);
    EXPECT_EQ(List("kMiss"), "0");
}

std::string StatusText(HWND frame)
{
    char buf[64] = {};
    ::SendMessageA(ChildByIds(frame, {AFX_IDW_STATUS_BAR}), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
    return buf;
}

TEST_F(RulesRun, SavingAPageWithoutRowsWritesNothingAndStillReportsSuccess)
{
    dir.Write("dat.txt", DatText({"根", "\t空", "\t规则"}, {{"\\根\\规则", kRuleRows}}));
    dir.Write("list.ini", "[HOTKEY]\r\n200000=Alt + Q\r\n");
    Then("select the empty page and save", [&] {
        SelectPage(2);
        SelectPage(1);
        EXPECT_EQ(GridColumn(grid, 0), kRuleNames);
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
        EXPECT_EQ(StatusText(frame), "保存成功");
    });
    Run(2);
    EXPECT_EQ(List("kMiss"), "<none>");
    EXPECT_EQ(dir.Ini("list.ini", "HOTKEY", "200000"), "Alt + Q");
}

}  // namespace
