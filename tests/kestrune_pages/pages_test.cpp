// The settings window's pages through the real library: the tree, the grid's
// values and widths, saving, the skin chooser, restoring the defaults and
// applying a skin.
#include "PageFixture.h"
#include "ui/afxres.h"
#include <algorithm>
#include <cstring>
#include "Kestrune/HostCommand.h"

namespace {

constexpr int ID_RESTORE_DEFAULTS = 32775;
constexpr int ID_SAVE_PAGE = 32776;

RECT ClientOf(HWND h)
{
    RECT rc{};
    ::GetClientRect(h, &rc);
    return rc;
}

// Start page and answers are left at their defaults, so this covers what a first run shows.
// Selecting a page and checking it are separate steps for the two later pages.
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
        // Compared for equality, so any further extended style would fail here too.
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
        // Integer arithmetic, rounded down: a client height of 401 gives 26065 / 100 = 260.
        EXPECT_EQ(Height(RectIn(chooser, right)), Height(ClientOf(right)) * 65 / 100);
        EXPECT_EQ(ListView_GetItemCount(chooser), 1);
    });
    Run();
    // This run should raise no message box at all. The texts are GBK and are converted for the
    // test output.
    for (auto& b : hook.boxes)
        if (b.activated) ADD_FAILURE() << GbkToUtf8(b.caption) << ": " << GbkToUtf8(b.text);
}

// One page of every value rule, with an empty row and a one-byte row in
// between that have no list row: the rows after them keep their values.
const std::vector<std::string> kRulePages = {"根", "\t规则", "\t界面设置"};
// Fields are separated by TABs. After ">>" come the key, the control type, the value type and the
// options, which are divided by a backslash and an n as two characters, not by a line feed. The
// first row supplies the column headings. Of the 18 rows, the heading, the empty row and "x" give
// no list row, which leaves 15.
const std::vector<std::string> kRuleRows = {
    "项\t值\t>>\t",
    "标题\t\t\t>>\t100\tStaticText\tvoid\t",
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
// Matches kRuleValues by position, and both follow the order of kRuleRows; a new rule row that is
// listed needs an entry in each.
const std::vector<std::string> kRuleNames = {"标题", "三",   "负一", "整负一", "整三", "缺",   "大数", "大奇",
                                             "文本", "按钮", "热键", "未知",   "无位", "永不", "空键"};
// In a bool row 3, -1 and 99999999999 all show the second option. In the rows with three options
// -1, 3 and 99999999999 are outside 0 to 2 and show nothing, while a key missing from the file
// shows option 0, "5". The row without a value place and the one of unknown control type stay
// empty.
const std::vector<std::string> kRuleValues = {"",         "是",     "是",           "",   "", "5", "", "是",
                                              "任意文本", "按钮值", "Ctrl + Space", "",   "", "5", "5"};
// kMiss is left out so that its row takes the default. kU has a value, which shows that an unknown
// control type ignores it.
const char kRuleList[] =
    "[main]\r\nkB3=3\r\nkBm1=-1\r\nkI1=-1\r\nkI3=3\r\nkBig=99999999999\r\nkBigOdd=99999999999\r\n"
    "kStr=任意文本\r\nkJb=按钮值\r\nkU=u\r\n[HOTKEY]\r\n200000=Ctrl + Space\r\n";

// Replaces the sample's page description and both value files. This works after the base SetUp
// because that only queues its first step: the window opens in Run, when these files are in place.
class RulesRun : public PagesRun {
protected:
    void SetUp() override
    {
        PagesRun::SetUp();
        // A section is named by the path of page names from the root, each after a backslash.
        dir.Write("dat.txt", DatText(kRulePages, {{"\\根\\规则", kRuleRows},
                                                  {"\\根\\界面设置",
                                                   {"项\t值\t>>\t", "皮肤\t\t\t>>\tSkinName\tStaticText\tstr\t",
                                                    "标题\t\t\t>>\tkHead\tStaticText\tvoid\t",
                                                    "排列\t\t\t>>\tbHorizon\tComboBox\tstr\t横排显示\\n竖列显示\\n\t",
                                                    "搜索\t\t\t>>\tbEditShow\tComboBox\tstr\t1\\n0\\n\t"}}}));
        dir.Write("list.ini", kRuleList);
        // bEditShow is absent and kHead is present, so that the raw save can be checked on a
        // missing and on an existing key.
        dir.Write("skin.ini", "[GloBal]\r\nSkinName=default\r\nbHorizon=竖列显示\r\nkHead=h\r\n");
    }
    std::string List(const char* key) { return dir.Ini("list.ini", "main", key); }
    std::string Skin(const char* key) { return dir.Ini("skin.ini", "GloBal", key); }
};

// The save goes by what the cells show. kB3 held 3, showed the second option and is therefore
// written as 1; kI3 also held 3, showed nothing and keeps its 3. The file is read after Run, when
// the window has closed.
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
    // The key was missing, so the default on show is now stored as index 0.
    EXPECT_EQ(List("kMiss"), "0");
    EXPECT_EQ(List("kBig"), "99999999999");
    EXPECT_EQ(List("kBigOdd"), "1");
    EXPECT_EQ(List("kStr"), "任意文本");
    EXPECT_EQ(List("kJb"), "按钮值");
    EXPECT_EQ(List("100"), "<none>");
    EXPECT_EQ(List("kNoPlace"), "<none>");
    EXPECT_EQ(List("100000"), "<none>");
    // The hotkey row belongs to the HOTKEY section and must not appear in [main] as well.
    EXPECT_EQ(List("200000"), "<none>");
    EXPECT_EQ(dir.Ini("list.ini", "HOTKEY", "200000"), "Ctrl + Space");
}

// The interface page is stored in skin.ini as the text shown, not as an option index: bHorizon
// keeps its words.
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

// The run starts on page 1, so its rows are in the grid when the root is selected. kMiss serves as
// the marker: it is absent from the file until a save writes the default on show.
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
    // SB_GETTEXT passes no buffer size, so the text of the first pane has to fit into these 64
    // bytes.
    char buf[64] = {};
    ::SendMessageA(ChildByIds(frame, {AFX_IDW_STATUS_BAR}), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Page 1 has no section here and page 2 has the rules. Going from 2 to 1 leaves the rule rows in
// the grid, but the save must not write them for the empty page: kMiss stays absent and the hotkey
// keeps its value.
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

// ---- the skin chooser

struct PreviewSpec {
    // Also the name of the folder under skin and the text of the chooser item.
    const char* name;
    int w, h;
    COLORREF colour;
};
// The sample's "default" (100 x 60) and three more; "大图" has another size.
const PreviewSpec kPreviews[] = {{"default", 100, 60, RGB(80, 120, 200)},
                                 {"红色", 100, 60, RGB(200, 40, 40)},
                                 {"绿色", 100, 60, RGB(40, 160, 40)},
                                 {"大图", 200, 120, RGB(20, 20, 220)}};

// A preview: the colour inside a magenta border of a tenth of its height.
std::vector<COLORREF> PreviewPixels(const PreviewSpec& p)
{
    std::vector<COLORREF> px(size_t(p.w) * p.h, RGB(255, 0, 255));
    // 6 pixels for a height of 60 and 12 for 120, which shrinks to 6 again when that preview is
    // halved. Pixel (1, 1) is therefore in the border and the centre in the coloured area, at
    // either size.
    const int b = p.h / 10;
    for (int y = b; y < p.h - b; ++y)
        for (int x = b; x < p.w - b; ++x) px[size_t(y) * p.w + x] = p.colour;
    return px;
}

// Adds three skins to the sample's one, and entries that must give no chooser item: a folder
// without a preview, a plain file, a preview cut off after 200 bytes and a folder that bears the
// preview's name.
class ChooserRun : public PagesRun {
protected:
    void SetUp() override
    {
        PagesRun::SetUp();
        for (const PreviewSpec& p : kPreviews) dir.Write("skin\\" + std::string(p.name) + "\\All.bmp", "");
        for (const PreviewSpec& p : kPreviews)
            dir.WriteBmp("skin\\" + std::string(p.name) + "\\All.bmp", p.w, p.h, PreviewPixels(p));
        dir.Write("skin\\无预览\\skinProperty.ini", "[GloBal]\r\n");
        dir.Write("skin\\readme.txt", "not a skin");
        dir.Write("skin\\截断\\All.bmp", std::string(dir.Read("skin\\红色\\All.bmp"), 0, 200));
        ::CreateDirectoryA((dir.Path() + "skin\\目录图\\All.bmp").c_str(), nullptr);
        // the order in which the file system gives the skins
        WIN32_FIND_DATAA fd{};
        // The order is asked of the file system and not assumed, since the chooser's order depends
        // on it. Only the four usable skins are noted; the pointers refer to kPreviews, which
        // outlives the test.
        HANDLE f = ::FindFirstFileA((dir.Path() + "skin\\*.*").c_str(), &fd);
        do {
            for (const PreviewSpec& p : kPreviews)
                if (std::string(fd.cFileName) == p.name) found.push_back(&p);
        } while (::FindNextFileA(f, &fd));
        ::FindClose(f);
    }
    std::string ItemText(int i)
    {
        char buf[300] = {};
        ListView_GetItemText(chooser, i, 0, buf, sizeof buf);
        return buf;
    }
    // Setting the state makes the list view notify its parent as a click would. The message is
    // sent, so the grid can be checked as soon as this returns.
    void Select(int i)
    {
        LVITEMA it{};
        it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(chooser, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&it));
    }
    std::vector<const PreviewSpec*> found;
};

// The colour ImageList_Draw puts at (x, y) of an image over white.
COLORREF DrawnPixel(HIMAGELIST list, int image, int x, int y)
{
    // Draws the image into a bitmap in memory, so the result does not depend on what is visible on
    // the screen. Where the image is transparent the white background remains, which is how the
    // test recognises magenta that was masked out.
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, dib);
    RECT all{0, 0, cx, cy};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(list, image, dc, 0, 0, ILD_TRANSPARENT);
    // Read before the clean-up below, which puts the old bitmap back first because a bitmap must
    // not be deleted while it is selected into a context.
    const COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteObject(dib);
    ::DeleteDC(dc);
    return c;
}

// Images are numbered in the order found and items run the other way: with four skins, item 0
// shows the last one found with image 3, and item 3 the first with image 0.
TEST_F(ChooserRun, PreviewsInReverseOrderWithTheirPicturesAndSpacing)
{
    ASSERT_EQ(found.size(), 4u);
    Then("items", [&] {
        ASSERT_EQ(ListView_GetItemCount(chooser), 4);
        auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(chooser, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(list), 4);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        // The first skin found sets the image size for all: 200 x 120 if that is "大图", otherwise
        // 100 x 60.
        EXPECT_EQ(cx, found[0]->w);
        EXPECT_EQ(cy, found[0]->h);
        for (int i = 0; i < 4; ++i) {
            const PreviewSpec& p = *found[3 - i];
            SCOPED_TRACE(p.name);
            EXPECT_EQ(ItemText(i), p.name);
            LVITEMA it{};
            it.mask = LVIF_IMAGE;
            it.iItem = i;
            ::SendMessageA(chooser, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
            EXPECT_EQ(it.iImage, 3 - i);
            // its own picture, fitted when of another size; magenta is transparent
            EXPECT_EQ(DrawnPixel(list, it.iImage, cx / 2, cy / 2), p.colour);
            EXPECT_EQ(DrawnPixel(list, it.iImage, 1, 1), RGB(255, 255, 255));
        }
        const DWORD spacing = static_cast<DWORD>(::SendMessageA(chooser, LVM_GETITEMSPACING, FALSE, 0));
        // The spacing follows the image size, so 100 x 60 gives 130 x 85.
        EXPECT_EQ(LOWORD(spacing), found[0]->w + 30);
        EXPECT_EQ(HIWORD(spacing), found[0]->h + 25);
        // nothing is selected at the start
        EXPECT_EQ(ListView_GetSelectedCount(chooser), 0u);
    });
    Run();
}

// Selecting a skin changes the cell on show and nothing else: the file keeps "default", no
// callback is made and closing raises no save question.
TEST_F(ChooserRun, AClickPutsTheNameIntoRowZeroAndMarksNothing)
{
    Then("interface page, then a skin", [&] {
        SelectPage(2);
        Select(1);
        EXPECT_EQ(GridText(grid, 0, 1), ItemText(1));
        Select(2);
        EXPECT_EQ(GridText(grid, 0, 1), ItemText(2));
    });
    Run();
    EXPECT_EQ(hook.Count("是否保存"), 0);  // not modified: closing asks nothing
    EXPECT_EQ(dir.Ini("skin.ini", "GloBal", "SkinName"), "default");
    EXPECT_TRUE(Callbacks().calls.empty());
}

TEST_F(ChooserRun, DoubleClickAsksThenSavesAndAppliesWithTheFrame)
{
    // The callback and the steps fill these by reference while Run is working, so they must live
    // until it returns.
    std::string chosen, seenInFile;
    Callbacks().action = [&](HWND, int code) {
        // The file is read inside the callback; reading it after the run could not tell whether
        // the save came before the call or after it.
        if (code == HC_APPLY_SKIN) seenInFile = dir.Ini("skin.ini", "GloBal", "SkinName");
    };
    // One answer for each double click on the skin; the one on empty space must not use any.
    hook.answers = {IDCANCEL, IDOK};
    Then("interface page, a skin, a double click on empty space", [&] {
        SelectPage(2);
        Select(1);
        chosen = ItemText(1);
        RECT rc{};
        ::GetClientRect(chooser, &rc);
        ::SendMessageA(chooser, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.right - 3, rc.bottom - 3));
        EXPECT_EQ(hook.Count("是否立即使用所选择的皮肤?"), 0);
    });
    // Aims at the centre of item 1's icon, the item selected before. The message is posted, so the
    // step ends without waiting for the question that the double click opens.
    auto dblclk = [&] {
        RECT item{};
        ListView_GetItemRect(chooser, 1, &item, LVIR_ICON);
        ::PostMessageA(chooser, WM_LBUTTONDBLCLK, MK_LBUTTON,
                       MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    };
    Then("double click, Cancel", dblclk);
    // The posted click is handled later, so the next steps must not run before the question has
    // been counted.
    Wait("asked", [&] { return hook.Count("是否立即使用所选择的皮肤?") == 1; });
    Then("nothing sent", [&] { EXPECT_TRUE(Callbacks().calls.empty()); });
    Then("double click, OK", dblclk);
    Wait("applied", [&] { return Callbacks().calls.size() == 1; });
    Run();
    ASSERT_EQ(Callbacks().calls.size(), 1u);
    EXPECT_EQ(Callbacks().calls[0].code, HC_APPLY_SKIN);
    EXPECT_EQ(Callbacks().calls[0].owner, frame);
    EXPECT_EQ(seenInFile, chosen);  // the page was saved before the callback
    for (const BoxRecord& b : hook.boxes)
        if (b.text == "是否立即使用所选择的皮肤?") {
            EXPECT_EQ(b.caption, "Borvane拼音");
            EXPECT_EQ(b.owner, frame);  // a message box is owned by the top-level window of the chooser
            EXPECT_EQ(b.buttons.size(), 2u);
        }
}

// ---- restoring the defaults

TEST_F(PagesRun, RestoringReadsTheFilesTheCallerRewroteAndTheHotkeys)
{
    Callbacks().action = [&](HWND, int code) {
        if (code != HC_RESTORE_DEFAULTS) return;
        dir.Write("list.ini", "[main]\r\nnPageSize=2\r\nbLearn=1\r\n[HOTKEY]\r\n200000=Alt + X\r\n200001=Ctrl + 1\r\n");
    };
    hook.answers = {IDCANCEL, IDOK, IDOK};
    Then("restore, Cancel", [&] { ::PostMessageA(frame, WM_COMMAND, ID_RESTORE_DEFAULTS, 0); });
    // After Cancel the cell must still show the old "7", and the next step checks that the
    // callback was not called.
    Wait("asked", [&] { return hook.Count("确认恢复默认设置?") == 1 && GridColumn(grid, 1)[1] == "7"; });
    Then("restore, OK", [&] {
        EXPECT_TRUE(Callbacks().calls.empty());
        ::PostMessageA(frame, WM_COMMAND, ID_RESTORE_DEFAULTS, 0);
    });
    // Waits for the callback, because the command was only posted and the old values are on show
    // until it has been handled.
    Wait("read again", [&] { return Callbacks().calls.size() == 1; });
    Then("values", [&] {
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"", "9", "是"}));
        SelectPage(3);
        EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"Alt + X", "Ctrl + 1"}));
    });
    Run(1);
    ASSERT_EQ(Callbacks().calls.size(), 1u);
    EXPECT_EQ(Callbacks().calls[0].code, HC_RESTORE_DEFAULTS);
    EXPECT_EQ(Callbacks().calls[0].owner, frame);
    for (const BoxRecord& b : hook.boxes)
        if (b.text == "确认恢复默认设置?") {
            EXPECT_EQ(b.caption, "Borvane拼音");
            EXPECT_EQ(b.owner, frame);
        }
}

// With a null callback the restore still asks and reads the files again; as nobody has rewritten
// them, the values stay as they were.
TEST_F(PagesRun, RestoringWithoutACallbackReadsTheUnchangedFiles)
{
    hook.answers = {IDOK};
    Then("restore", [&] { ::PostMessageA(frame, WM_COMMAND, ID_RESTORE_DEFAULTS, 0); });
    Wait("asked", [&] { return hook.Count("确认恢复默认设置?") == 1; });
    Then("values", [&] { EXPECT_EQ(GridColumn(grid, 1), (std::vector<std::string>{"", "7", "否"})); });
    Run(1, nullptr);
}

// ---- the chooser's share of the right pane

TEST_F(PagesRun, TheInterfacePageGivesTheChooserSixtyFivePercent)
{
    // The frame is changed by the difference between 400 and the present height of the pane. With
    // 300 it grows by 100, since the parts around the pane keep their size.
    Then("size the frame for an inner pane of 400", [&] {
        RECT fr{};
        ::GetWindowRect(frame, &fr);
        const int have = Height(ClientOf(right));
        ::SetWindowPos(frame, nullptr, 0, 0, fr.right - fr.left, fr.bottom - fr.top + 400 - have,
                       SWP_NOMOVE | SWP_NOZORDER);
        // The numbers below hold for exactly 400: 65 percent is 260, and the grid begins 6 pixels
        // further down. On other pages the chooser has no height and the grid begins at 6.
        ASSERT_EQ(Height(ClientOf(right)), 400);
        SelectPage(2);
        EXPECT_EQ(Height(RectIn(chooser, right)), 260);
        EXPECT_EQ(RectIn(grid, right).top, 260 + 6);  // below the split bar
        SelectPage(1);
        EXPECT_EQ(Height(RectIn(chooser, right)), 0);
        EXPECT_EQ(RectIn(grid, right).top, 6);
    });
    Run(1);
}

// ---- the grid's look

int TextWidth(HWND grid, const std::string& text)
{
    HDC dc = ::GetDC(grid);  // the grid measures in its window's own context
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::ReleaseDC(grid, dc);
    return size.cx;
}

// Works out the expected widths from the same texts that the grid shows, so the test does not
// depend on the font installed.
TEST_F(RulesRun, ColumnsFitTheWidestTextAndHeaderRowsAreGrey)
{
    Then("widths", [&] {
        // Each column is at least 10 wide and otherwise as wide as its widest text, the heading
        // included, plus 16 for names or 20 for values. A widest value of 60 pixels gives 80.
        int w0 = 10, w1 = 10;
        w0 = std::max(w0, TextWidth(grid, "项") + 16);
        w1 = std::max(w1, TextWidth(grid, "值") + 20);
        for (const std::string& n : kRuleNames) w0 = std::max(w0, TextWidth(grid, n) + 16);
        for (const std::string& v : kRuleValues) w1 = std::max(w1, TextWidth(grid, v) + 20);
        EXPECT_EQ(ListView_GetColumnWidth(grid, 0), w0);
        EXPECT_EQ(ListView_GetColumnWidth(grid, 1), w1);
    });
    // The redraw is forced to finish at once, because the pixels are read back from the window
    // itself.
    Then("grey", [&] {
        ::RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        // grey pixels in the row's bounds: the header row has them, a value row none
        auto greyIn = [&](int row) {
            RECT rc{};
            ListView_GetItemRect(grid, row, &rc, LVIR_BOUNDS);
            HDC dc = ::GetDC(grid);
            int n = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x) n += ::GetPixel(dc, x, y) == RGB(192, 192, 192);
            ::ReleaseDC(grid, dc);
            return n;
        };
        // Row 0 is "标题", the rule row of type void. A few grey pixels could be chance, hence more
        // than 20; the value row below must have none of exactly this colour.
        EXPECT_GT(greyIn(0), 20);
        EXPECT_EQ(greyIn(1), 0);
    });
    Run(1);
}

// ---- the tree's shapes

TEST_F(PagesRun, SameNamesShowTheFirstPageAndALineTooDeepShowsNothing)
{
    dir.Write("dat.txt", DatText({"R", "\tA", "\t\tX", "\tB", "\t\tX", "\t\t\t\tD"},
                                 {{"\\R\\A\\X", {"h\tv\t>>\t", "first\t\t>>\tk\tStaticText\tstr\t"}},
                                  {"\\R\\B\\X", {"h\tv\t>>\t", "second\t\t>>\tk\tStaticText\tstr\t"}},
                                  {"\\R\\B\\X\\D", {"h\tv\t>>\t", "deep\t\t>>\tk\tStaticText\tstr\t"}}}));
    Then("shape", [&] {
        const std::vector<TreeItemInfo> items = TreeItems(tree);
        ASSERT_EQ(items.size(), 6u);
        // The line of D has four TABs but follows one with two, so it becomes a child of item 4 at
        // depth 3.
        const int parents[] = {-1, 0, 1, 0, 3, 4};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i].parent, parents[i]) << i;
        SelectPage(4);
        EXPECT_EQ(GridColumn(grid, 0), std::vector<std::string>{"first"});
        SelectPage(5);  // its rebuilt text has one TAB too few: no page
        EXPECT_EQ(GridColumn(grid, 0), std::vector<std::string>{"first"});
    });
    Run(0);
    // D is still selected when the window closes, and as no page belongs to it, -1 is stored.
    EXPECT_EQ(dir.Ini("list.ini", "STATUS", "iItemLast"), "-1");
}

// The first line has nothing above it and the empty line has no TAB, so both are at the top. The
// line of two TABs is an item with empty text under R; C, with one TAB, is shallower than that and
// goes under R too.
TEST_F(PagesRun, LinesOutsideTheFormatGoUnderTheNearestShallowerLine)
{
    dir.Write("dat.txt", DatText({"\tFirst", "", "R", "\t\t", "\tC"}, {}));
    Then("shape", [&] {
        const std::vector<TreeItemInfo> items = TreeItems(tree);
        ASSERT_EQ(items.size(), 5u);
        const char* texts[] = {"First", "", "R", "", "C"};
        const int parents[] = {-1, -1, -1, 2, 2};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(items[i].text, texts[i]) << i;
            EXPECT_EQ(items[i].parent, parents[i]) << i;
            EXPECT_EQ(items[i].image, i);
        }
    });
    Run(0);
}

// Whatever the strip is, the tree must have its five items and page 1 its three rows; only the
// image list differs. Each pass makes its own driver and finds the windows itself, so the step
// queued by SetUp is not used.
TEST_F(PagesRun, IconStripsOfEveryKindLeaveAWorkingTree)
{
    struct Strip {
        const char* name;
        std::function<void(InstallFolder&)> write;
        // The strip's width divided by its height: 48 x 16 gives 3, and 16 x 32 gives 0, an image
        // list without images.
        int icons;  // -1: no image list
    };
    // The entries work on one folder, in this order. The one that makes a folder has to stay last,
    // as the file could not be written under that name afterwards.
    const Strip strips[] = {
        {"missing", [](InstallFolder& d) { ::DeleteFileA((d.Path() + "skin\\attrib_tree.bmp").c_str()); }, -1},
        {"empty file", [](InstallFolder& d) { d.Write("skin\\attrib_tree.bmp", ""); }, -1},
        {"junk", [](InstallFolder& d) { d.Write("skin\\attrib_tree.bmp", std::string(3000, '\x5A')); }, -1},
        {"truncated",
         [](InstallFolder& d) {
             d.Write("skin\\attrib_tree.bmp", std::string(d.Read("skin\\attrib_tree.bmp"), 0, 300));
         },
         -1},
        {"taller than wide",
         [](InstallFolder& d) { d.WriteBmp("skin\\attrib_tree.bmp", 16, 32, std::vector<COLORREF>(16 * 32, 0)); }, 0},
        {"three icons for five pages",
         [](InstallFolder& d) { d.WriteBmp("skin\\attrib_tree.bmp", 48, 16, std::vector<COLORREF>(48 * 16, 0)); }, 3},
        {"a folder", [](InstallFolder& d) {
             ::DeleteFileA((d.Path() + "skin\\attrib_tree.bmp").c_str());
             ::CreateDirectoryA((d.Path() + "skin\\attrib_tree.bmp").c_str(), nullptr);
         }, -1},
    };
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        s.write(dir);
        RunDriver run;
        HWND f = nullptr;
        // -2 is no expected result, so a step that never ran cannot pass for a missing image list.
        int icons = -2, items = 0, rows = 0;
        run.Step("shown", [&] {
            f = FindFrame();
            if (!f || !::IsWindowVisible(f)) return false;
            HWND outer = ChildByIds(f, {AFX_IDW_PANE_FIRST});
            HWND t = ChildByIds(outer, {0xE900});
            auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(t, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
            icons = list ? ImageList_GetImageCount(list) : -1;
            items = static_cast<int>(TreeItems(t).size());
            // The counts are taken before the close is posted; afterwards the windows may be gone.
            rows = GridRows(ChildByIds(ChildByIds(outer, {0xE901}), {0xE910}));
            ::PostMessageA(f, WM_CLOSE, 0, 0);
            return true;
        });
        bool kept = false;
        EXPECT_EQ(RunOnce(lib, run, dir.Path().c_str(), 1, &kept), 0);
        EXPECT_TRUE(run.failures.empty());
        EXPECT_EQ(icons, s.icons);
        EXPECT_EQ(items, 5);
        EXPECT_EQ(rows, 3);
    }
}

// ---- skin folders of every kind

TEST_F(PagesRun, NoSkinFolderIsReportedAndTheRunGoesOn)
{
    ::DeleteFileA((dir.Path() + "skin\\default\\All.bmp").c_str());
    Then("empty chooser", [&] { EXPECT_EQ(ListView_GetItemCount(chooser), 0); });
    Run(2);
    ASSERT_EQ(hook.Count("没有找到皮肤文件"), 1);
    for (const BoxRecord& b : hook.boxes)
        if (b.text == "没有找到皮肤文件") {
            EXPECT_EQ(b.caption, "Borvane拼音");
        }
}

TEST_F(PagesRun, ManySkinsNamesWithATrailBackslashAndBadPreviews)
{
    for (int i = 0; i < 300; ++i) dir.WriteBmp("skin\\s" + std::to_string(i) + "\\All.bmp", 100, 60,
                                               std::vector<COLORREF>(6000, RGB(i % 256, 0, 0)));
    // In GBK 0x95 0x5C is one character. Code that looks for the last backslash byte by byte would
    // cut the name in its middle, so the name has to come back whole in the chooser and in the
    // grid.
    const std::string trail = "表\x95\x5C";  // the second character's trail byte is a backslash
    dir.WriteBmp("skin\\" + trail + "\\All.bmp", 100, 60, std::vector<COLORREF>(6000, 0));
    // an RLE preview that claims a huge size, and one of 8 bits per pixel with a palette
    std::string rle(54, '\0');
    const uint32_t fields[] = {0x4D42u | (54u << 16), 0, 0, 54u << 16, 40u << 16};
    std::memcpy(&rle[0], fields, sizeof fields);
    BITMAPINFOHEADER ih{sizeof ih, 30000, 30000, 1, 8, BI_RLE8, 0x7FFFFFFF, 0, 0, 0, 0};
    // Goes to byte 14, over the end of the fields copied before, so the order of the two copies
    // matters. Byte 10 then gets the offset of the pixel data, 54 = 14 + 40 bytes of headers.
    std::memcpy(&rle[14], &ih, sizeof ih);
    rle[10] = 54;
    // Only 64 bytes follow the headers, against 30000 x 30000 claimed pixels. This skin must be
    // left out, which is why the count below stays at 302.
    dir.Write("skin\\rle\\All.bmp", rle + std::string(64, '\x01'));
    Then("items", [&] {
        EXPECT_EQ(ListView_GetItemCount(chooser), 302);  // 300, the trail byte one and "default"
        bool trailFound = false;
        for (int i = 0; i < ListView_GetItemCount(chooser); ++i) {
            char buf[300] = {};
            ListView_GetItemText(chooser, i, 0, buf, sizeof buf);
            if (buf == trail) {
                trailFound = true;
                // The run starts on page 1; row 0 holds the skin name only on the interface page,
                // so that page has to be shown before the item is selected.
                SelectPage(2);
                LVITEMA it{};
                it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
                ::SendMessageA(chooser, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&it));
                EXPECT_EQ(GridText(grid, 0, 1), trail);
            }
        }
        EXPECT_TRUE(trailFound);
    });
    Run(1);
}

// Only the last key is in the file. It shows option 1, "b", the first row shows the default "a",
// and the save must add the missing keys as index 0 while k2999 keeps its 1.
TEST_F(PagesRun, ThousandsOfRowsOnOnePageShowAndSave)
{
    std::vector<std::string> rows = {"项\t值\t>>\t"};
    for (int i = 0; i < 3000; ++i)
        rows.push_back("r" + std::to_string(i) + "\t\t\t>>\tk" + std::to_string(i) + "\tComboBox\tint\ta\\nb\\n\t");
    dir.Write("dat.txt", DatText({"R", "\tP"}, {{"\\R\\P", rows}}));
    dir.Write("list.ini", "[main]\r\nk2999=1\r\n");
    Then("shown, saved", [&] {
        ASSERT_EQ(GridRows(grid), 3000);
        EXPECT_EQ(GridText(grid, 2999, 1), "b");
        EXPECT_EQ(GridText(grid, 0, 1), "a");
        ::SendMessageA(frame, WM_COMMAND, ID_SAVE_PAGE, 0);
    });
    // Unsigned subtraction keeps the elapsed time right even if the tick counter wraps to 0 during
    // the run.
    const DWORD t0 = ::GetTickCount();
    Run(1);
    // every profile write rewrites the whole file under Wine, so a save grows
    // with the square of the rows: 3,000 rows take a few seconds, 10,000 over a minute
    EXPECT_LT(::GetTickCount() - t0, 60000u);
    EXPECT_EQ(dir.Ini("list.ini", "main", "k0"), "0");
    EXPECT_EQ(dir.Ini("list.ini", "main", "k2999"), "1");
}

}  // namespace
