// The settings grid's logic: list rows and page rows, the value rules, option
// lists, what a save writes, the chooser's height and the cell under a point.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Kestrune/model/GridLogic.h"
#include "Kestrune/model/HotKeyBindings.h"
#include "Kestrune/model/SettingsIni.h"
#include "tests/kestrune_model/ModelTestFiles.h"

namespace {

using Fields = std::vector<std::string>;

// Page rows from row lines, read by the page model's rules.
std::vector<AttribItem> Rows(const Fields& lines)
{
    // One parser reads the lines in order, and each line is parsed straight into the element just
    // added at the back. The ids that ParseItemLine hands out are dropped here, because the grid
    // tests set up their hotkey ids by hand.
    J_AttribData parser;
    std::vector<AttribItem> rows;
    Fields ids;
    for (const auto& l : lines) {
        rows.emplace_back();
        parser.ParseItemLine(l, rows.back(), ids);
    }
    return rows;
}

// Two numberings are in play. Page rows count the parsed lines from 0, headings included, while
// list rows count just the lines the grid shows. Here page rows 3, 4 and 5 become list rows 0, 1
// and 2. PageRowOf and ListRowOf convert between them and answer -1 when there is no counterpart.
TEST(PageCellTable, ListRowsSkipPageRowsWithoutLeftFields)
{
    // The first line is the column headings and gets no list row either, as ListRowOf(0) below
    // confirms. Fields left of ">>" belong to the visible cells, those right of it are the key,
    // kind, type and options.
    const auto rows = Rows({
        "名称\t值\t",
        "a",                                               // one-byte name: no list row
        "",                                                // empty row: no list row
        "选项\t\t\t>>\tk3\tComboBox\tint\tA\\nB\\n",
        "ab\t>>\tk4\tComboBox\tint\tA\\nB\\n",             // no place for the value
        "尾\t\t\t>>\tk5",
    });
    PageCellTable cells;
    cells.Assign(&rows, "\t常规");
    ASSERT_EQ(3, cells.ListRowCount());
    EXPECT_EQ(3, cells.PageRowOf(0));
    EXPECT_EQ(4, cells.PageRowOf(1));
    EXPECT_EQ(5, cells.PageRowOf(2));
    EXPECT_EQ(-1, cells.PageRowOf(3));
    EXPECT_EQ(-1, cells.PageRowOf(-1));
    EXPECT_EQ(0, cells.ListRowOf(3));
    EXPECT_EQ(-1, cells.ListRowOf(1));
    EXPECT_EQ(-1, cells.ListRowOf(0));
    EXPECT_EQ("k3", cells.GetCell(0, RF_KEY));
    EXPECT_EQ("A\\nB\\n", cells.GetCell(0, RF_OPTIONS));
    EXPECT_EQ("k4", cells.GetCell(1, RF_KEY));
    EXPECT_EQ("", cells.GetCell(2, RF_KIND));   // missing right fields read as empty
    // GetCell takes a list row. Page row 5 does exist and holds "k5", but list row 5 lies past the
    // end, so mixing up the two numberings reads an empty text, not a neighbour's key.
    EXPECT_EQ("", cells.GetCell(5, RF_KEY));
    EXPECT_TRUE(cells.CellIs(0, RF_KIND, "ComboBox"));
    EXPECT_EQ(2, cells.FindListRowByKey("k5"));
    EXPECT_EQ(-1, cells.FindListRowByKey("k1"));
    // List row 0 has enough fields before ">>" for a value cell, so it counts as set from the
    // start. Row 1 has just its name there and counts as unset until MarkValueSet is called for
    // it. The save relies on this to pass over cells that were never filled.
    EXPECT_TRUE(cells.HasValueCell(0));
    EXPECT_FALSE(cells.HasValueCell(1));
    EXPECT_TRUE(cells.IsValueSet(0));
    EXPECT_FALSE(cells.IsValueSet(1));
    cells.MarkValueSet(1);
    EXPECT_TRUE(cells.IsValueSet(1));
    EXPECT_FALSE(cells.IsInterfacePage());

    // The same table is assigned again, so the rows of the previous page must be gone. A page of
    // headings alone and a null page both give zero list rows, and reading a cell is still allowed
    // then.
    const auto headingsOnly = Rows({"名称\t值\t"});
    cells.Assign(&headingsOnly, "\t常规");
    EXPECT_EQ(0, cells.ListRowCount());

    cells.Assign(nullptr, "x");
    EXPECT_EQ(0, cells.ListRowCount());
    EXPECT_EQ("", cells.GetCell(0, RF_KEY));
}

// Runs GetValueText over combinations of kind, type and stored text. Keys such as "hdr", "btn" and
// "f" do have a stored "1", so an empty result for them comes from the row's rule and not from an
// absent value.
TEST(GridValues, NineRulesOverTheSettingsFiles)
{
    ScratchFolder dir;
    const std::string listIni = dir.Path("list.ini"), skinIni = dir.Path("skin.ini");
    // The value text is limited to 259 bytes. Plain 'a' text fills all 259, but for double-byte
    // text byte 259 would be half a character, so the expected result stops at 258 bytes, which is
    // 129 characters.
    const std::string longGbk(300, '\xd6');  // 0xD6 0xD6 ... : 150 double-byte characters
    struct { const char* key; std::string value; } stored[] = {
        {"b3", "3"}, {"bm1", "-1"}, {"b2", "2"}, {"bx", "abc"}, {"bhuge", "123456789012345678901234567"},
        {"b1only", "1"}, {"im1", "-1"}, {"i2", "2"}, {"i1", " +1x"}, {"iwrap", "4294967297"},
        {"ihuge", "99999999999999999999999"}, {"m1", "1"}, {"s", "自由文本"}, {"j", "按钮值"}, {"hdr", "1"},
        {"sl", longGbk}, {"sa", std::string(300, 'a')}, {"btn", "1"}, {"f", "1"},
    };
    for (const auto& s : stored) WriteSettingsValue(listIni, "main", s.key, s.value);
    WriteSettingsValue(skinIni, "GloBal", "SkinName", "蓝色");

    // vecIds and vecLists are matched by index. Id "200000" has two combinations, joined with a
    // comma for the cell. Id "200001" is known but has none and shows "", while "200099" is not
    // listed at all and shows a single blank.
    HotKeyBindings hotkeys;
    hotkeys.vecIds = {"200000", "200001"};
    hotkeys.vecLists = {{"Ctrl + Shift + K", "Esc"}, {}};

    // For "bool" the parity of the stored number picks the option: 3 and -1 are odd and give the
    // second one, 2 and the unreadable "abc" (taken as 0) give the first. With one option an odd
    // number finds nothing and the text is empty. For "int" and "mutex" the number is a zero-based
    // index, so 1 gives "B" from A, B, while -1 and 2 fall outside and give "". An absent key
    // counts as 0 and shows the first option if there is one.
    struct { const char* row; std::string value; bool header = false, button = false; } cases[] = {
        {"行\t\t\t>>\tb3\tComboBox\tbool\t关\\n开\\n", "开"},
        {"行\t\t\t>>\tbm1\tComboBox\tbool\t关\\n开\\n", "开"},
        {"行\t\t\t>>\tb2\tComboBox\tbool\t关\\n开\\n", "关"},
        {"行\t\t\t>>\tbx\tComboBox\tbool\t关\\n开\\n", "关"},
        {"行\t\t\t>>\tbhuge\tComboBox\tbool\t关\\n开\\n", "开"},      // parity of the number as written
        {"行\t\t\t>>\tb1only\tComboBox\tbool\t关\\n", ""},
        {"行\t\t\t>>\tmissing\tComboBox\tbool\t关\\n开\\n", "关"},
        {"行\t\t\t>>\tim1\tComboBox\tint\tA\\nB\\n", ""},
        {"行\t\t\t>>\ti2\tComboBox\tint\tA\\nB\\n", ""},
        {"行\t\t\t>>\ti1\tComboBox\tint\tA\\nB\\n", "B"},
        {"行\t\t\t>>\tiwrap\tComboBox\tint\tA\\nB\\n", ""},            // no 32-bit wrap to 1
        {"行\t\t\t>>\tihuge\tComboBox\tint\tA\\nB\\n", ""},
        {"行\t\t\t>>\tmissing\tComboBox\tint\tA\\nB\\n", "A"},
        {"行\t\t\t>>\tmissing\tComboBox\tint\t", ""},
        {"行\t\t\t>>\tm1\tComboBox\tmutex\t无\\nA\\nB", "A"},
        {"行\t\t\t>>\ts\tStaticText\tstr\t", "自由文本"},
        {"行\t\t\t>>\tmissing\tStaticText\tstr\t", ""},
        {"行\t\t\t>>\tsl\tStaticText\tstr\t", std::string(258, '\xd6')},  // cut on a character boundary
        {"行\t\t\t>>\tsa\tStaticText\tstr\t", std::string(259, 'a')},
        {"行\t\t\t>>\tj\tJ_Button\tint\tA\\nB\\n", "按钮值"},
        {"行\t\t\t>>\t200000\tST_HotKey\tstr\t", "Ctrl + Shift + K,Esc"},
        {"行\t\t\t>>\t200001\tST_HotKey\tstr\t", ""},
        {"行\t\t\t>>\t200099\tST_HotKey\tstr\t", " "},
        {"行\t\t\t>>\thdr\tStaticText\tvoid\t", "", true},
        {"行\t\t\t>>\tbtn\tST_Button\tvoid\t", "", false, true},
        {"行\t\t\t>>\tbtn\tST_Button\tint\tA\\nB\\n", "B"},
        {"行\t\t\t>>\tf\tComboBox\tfloat\tA\\nB\\n", ""},
        {"行\t\t\t>>\tf", ""},
        {"行\t", ""},
    };
    // The interface page reads raw "skin.ini" texts; header rows stay headers, button rows are none.
    const char* const kUi = "\t界面设置";
    // "skinname" finds the value stored under "SkinName", because profile keys are compared
    // without regard to case. Its options A and B play no part, since this page shows the stored
    // text itself. "coPY" was never stored and reads as empty.
    struct { const char* row; std::string value; bool header; } uiCases[] = {
        {"皮肤\t\t\t>>\tSkinName\tStaticText\tstr\t", "蓝色", false},
        {"皮肤\t\t\t>>\tskinname\tComboBox\tint\tA\\nB\\n", "蓝色", false},
        {"皮肤\t\t\t>>\tSkinName\tST_Button\tvoid\t", "蓝色", false},
        {"皮肤\t\t\t>>\tSkinName\tStaticText\tvoid\t", "", true},
        {"皮肤\t\t\t>>\tcoPY\tStaticText\tstr\t", "", false},
    };
    // A headings line goes in front of the row under test, so that row always becomes list row 0.
    // The row text is added to a failure message to tell the table's cases apart.
    auto check = [&](const char* row, const std::string& value, bool header, bool button, const char* page) {
        auto rows = Rows({"名称\t值\t", row});
        PageCellTable cells;
        cells.Assign(&rows, page);
        GridValue v = GetValueText(cells, 0, skinIni, listIni, hotkeys);
        EXPECT_EQ(value, v.strText) << row;
        EXPECT_EQ(header, v.bHeaderRow) << row;
        EXPECT_EQ(button, v.bButtonRow) << row;
    };
    for (const auto& c : cases) check(c.row, c.value, c.header, c.button, "\t常规");
    for (const auto& c : uiCases) check(c.row, c.value, c.header, false, kUi);
}

// Parsing skips leading blanks, takes one sign directly followed by digits and stops at the first
// other character: "  42x" gives 42, while "- 1" gives 0 because a blank follows the sign. A
// negative zero is not negative. The magnitude stops at UINT64_MAX, but oddness follows the last
// digit as written, so 99999999999999999999998 stays even although UINT64_MAX itself is odd.
TEST(GridValues, StoredNumbersNeverOverflow)
{
    struct { const char* text; bool negative, odd; uint64_t magnitude; } cases[] = {
        {"", false, false, 0}, {"abc", false, false, 0}, {"  42x", false, false, 42}, {"\t-7", true, true, 7},
        {"+3", false, true, 3}, {"-0", false, false, 0}, {"- 1", false, false, 0},
        {"18446744073709551615", false, true, UINT64_MAX}, {"99999999999999999999998", false, false, UINT64_MAX},
    };
    for (const auto& c : cases) {
        StoredNumber n = ParseStoredNumber(c.text);
        EXPECT_EQ(c.negative, n.bNegative) << c.text;
        EXPECT_EQ(c.odd, n.bOdd) << c.text;
        EXPECT_EQ(c.magnitude, n.nMagnitude) << c.text;
    }
    // The starting value 99 is no valid index for two options, so the 1 and later the 0 must have
    // been written by the call. "-0" is accepted as index 0 because its negative flag is off,
    // whereas "-1" is refused.
    size_t index = 99;
    EXPECT_TRUE(StoredOptionIndex(ParseStoredNumber("1"), 2, index));
    EXPECT_EQ(1u, index);
    EXPECT_FALSE(StoredOptionIndex(ParseStoredNumber("2"), 2, index));
    EXPECT_FALSE(StoredOptionIndex(ParseStoredNumber("-1"), 2, index));
    EXPECT_TRUE(StoredOptionIndex(ParseStoredNumber("-0"), 2, index));
    EXPECT_EQ(0u, index);
}

// The separator is the two characters backslash and n, not a line break. Both splitters keep an
// empty piece between two separators and add none after a closing one. They part ways on "A": the
// grid takes it as one option, the editor takes a last piece only once a separator has been seen.
// The return value tells whether any piece was produced.
TEST(GridOptions, SplittersDifferOnlyAtTheEnd)
{
    struct { const char* text; Fields grid; Fields editor; } cases[] = {
        {"A\\n\\nB", {"A", "", "B"}, {"A", "", "B"}},
        {"A\\nB\\n", {"A", "B"}, {"A", "B"}},
        {"\\n", {""}, {""}},
        {"A", {"A"}, {}},      // the editor takes nothing from a text without a separator
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        Fields grid, editor;
        EXPECT_EQ(!c.grid.empty(), GridSplitString(c.text, grid, kOptionSeparator)) << c.text;
        EXPECT_EQ(c.grid, grid) << c.text;
        EXPECT_EQ(!c.editor.empty(), EditorSplitString(c.text, editor, kOptionSeparator)) << c.text;
        EXPECT_EQ(c.editor, editor) << c.text;
    }
    // The separator goes between items and none is added at the end. The closing comma in "a,b,"
    // comes from the empty third item.
    EXPECT_EQ("a,b,", JoinStrings({"a", "b", ""}, ","));
    EXPECT_EQ("", JoinStrings({}, ","));
    // With duplicates the last equal option is selected, so "A" in A, B, A gives 2. A value that
    // is not among the options selects the first one, and -1 is left for an empty list.
    EXPECT_EQ(2, EditorSelection({"A", "B", "A"}, "A"));
    EXPECT_EQ(0, EditorSelection({"A", "B"}, "C"));
    EXPECT_EQ(-1, EditorSelection({}, "A"));
}

// A whole option must match, so "A" leaves "AB" alone. Each value above takes away one occurrence:
// from A, B, C the values A, A, C remove A, find no second A, then remove C and leave "B\\n". The
// value "无" is never used up, which lets several rows hold it at once, and an empty value removes
// nothing.
TEST(GridOptions, RemoveUsedOptionsTakesTheFirstWholeOptionEqualToEachValueAbove)
{
    struct { const char* options; Fields above; const char* left; } cases[] = {
        {"无\\n10\\n1\\n", {"1"}, "无\\n10\\n"},
        {"无\\nA\\nB\\nC", {"C"}, "无\\nA\\nB\\n"},       // the last option, without a separator
        {"无\\nA\\nB\\n", {"无", ""}, "无\\nA\\nB\\n"},
        {"无\\nA\\nB\\n", {"X"}, "无\\nA\\nB\\n"},
        {"A\\nA\\nB\\n", {"A"}, "A\\nB\\n"},               // once, at the first occurrence
        {"A\\nB\\nC\\n", {"A", "A", "C"}, "B\\n"},
        {"AB\\nA\\n", {"A"}, "AB\\n"},
        {"", {"A"}, ""},
    };
    for (const auto& c : cases) {
        std::string options = c.options;
        RemoveUsedOptions(options, c.above);
        EXPECT_EQ(c.left, options) << c.options;
    }
}

// Hovering opens nothing but a drop-down list. Hotkey capture and a button's action need a start
// without hovering, otherwise moving the mouse across the grid would trigger them. Row 7 does not
// exist and starts nothing, like the plain text row.
TEST(GridEditing, WhichEditorARowOpensAndWhatAHoverDoes)
{
    const auto rows = Rows({
        "名称\t值\t",
        "选项\t\t\t>>\tnA\tComboBox\tmutex\t无\\nA\\nB\\n",
        "热键\t\t\t>>\t200000\tST_HotKey\tstr\t",
        "按钮\t\t\t>>\tj\tJ_Button\tint\t",
        "文本\t\t\t>>\ts\tStaticText\tstr\t",
        "整数\t\t\t>>\tnB\tComboBox\tint\tA\\nB\\n",
    });
    PageCellTable cells;
    cells.Assign(&rows, "\t常规");
    struct { int row; bool hovering; EditStart start; } cases[] = {
        {0, true, EditStart::DropDown}, {0, false, EditStart::DropDown},
        {1, true, EditStart::None},     {1, false, EditStart::HotkeyCapture},
        {2, true, EditStart::None},     {2, false, EditStart::RowAction},
        {3, false, EditStart::None},    {7, false, EditStart::None},
    };
    for (const auto& c : cases) EXPECT_EQ(c.start, BeginEditAction(cells, c.row, c.hovering)) << c.row << c.hovering;
    EXPECT_EQ("无\\nB\\n", EditorOptions(cells, 0, {"A"}));
    EXPECT_EQ("A\\nB\\n", EditorOptions(cells, 4, {"A"}));   // only "mutex" rows lose options

    // The fields are whether the pointer is on a cell, its row, the row last edited and whether an
    // editor is open. Leaving the cells hides the editor without committing it. Staying on the row
    // whose editor is open does nothing, so the editor is not restarted under the user's hands.
    struct { bool hit; int row, last; bool visible; bool hide, commit, begin; } hovers[] = {
        {false, -1, 2, true, true, false, false},
        {true, 3, 2, true, false, true, true},     // another row: commit the open editor first
        {true, 3, 2, false, false, false, true},
        {true, 2, 2, false, false, false, true},   // the same row with the editor closed opens it again
        {true, 2, 2, true, false, false, false},
    };
    for (const auto& h : hovers) {
        HoverStep s = HoverDecision(h.hit, h.row, h.last, h.visible);
        EXPECT_EQ(h.hide, s.bHideEditor);
        EXPECT_EQ(h.commit, s.bCommitFirst);
        EXPECT_EQ(h.begin, s.bBeginEdit);
    }
    // A commit counts as a change only with a real selection and a text that differs from the old
    // one. Selection -1 means nothing was chosen, so its empty text must not replace "A".
    EXPECT_TRUE(DropDownCommitChanges(1, "B", "A"));
    EXPECT_FALSE(DropDownCommitChanges(1, "A", "A"));
    EXPECT_FALSE(DropDownCommitChanges(-1, "", "A"));
}

// One page shared by the save tests. values is matched to the list rows, so its entry 0 belongs to
// the first line after the headings and entry 10 to "nEmpty". Adding or moving a row means moving
// its value as well.
struct SavePage {
    std::vector<AttribItem> rows = Rows({
        "名称\t值\t",
        "常规\t\t\t>>\t100000\tStaticText\tvoid\t",
        "选项\t\t\t>>\tnA\tComboBox\tint\tA\\nB\\n",
        "空键\t\t\t>>\t\tComboBox\tint\tA\\nB\\n",
        "禁写\t\t\t>>\t100000\tComboBox\tint\tA\\nB\\n",
        "xy\t>>\tnOne\tComboBox\tint\tA\\n\\nB\\n",          // no value cell
        "热键\t\t\t>>\t200000\tST_HotKey\tstr\t",
        "标题\t\t\t>>\tstrHead\tStaticText\tvoid\t",
        "文本\t\t\t>>\tstrMissing\tStaticText\tstr\t",
        "文本\t\t\t>>\tstrPresent\tStaticText\tstr\t",
        "外值\t\t\t>>\tnOut\tComboBox\tint\tA\\nB\\n",
        "空项\t\t\t>>\tnEmpty\tComboBox\tint\tA\\n\\nB\\n",
    });
    Fields values{"", "B", "A", "A", "", "Ctrl + A", "", "", "", "C", ""};
};

// PlanPageValues builds the list of writes without touching a file and asks keyPresent about
// existing keys. With false it saves option indexes of drop-down rows, with true the cell texts as
// they stand.
TEST(GridSave, BothModesSkipTheNeverWrittenKeyEmptyKeysAndUnfilledCells)
{
    SavePage page;
    PageCellTable cells;
    cells.Assign(&page.rows, "\t常规");
    const std::set<std::string> present{"strHead", "strPresent"};
    auto keyPresent = [&](const std::string& k) { return present.count(k) > 0; };

    // "B" is option 1 of "nA". The empty text of "nEmpty" equals the empty option in the middle of
    // A, "", B, so it is also saved as 1. "nOut" holds "C", which is no option and has no index,
    // so nothing is written for it.
    EXPECT_EQ((std::vector<IniWrite>{{"nA", "1"}, {"nEmpty", "1"}}), PlanPageValues(cells, page.values, false, keyPresent));
    // Here "nOut" is saved because texts need no matching option. Empty texts go out for "strHead"
    // and "strPresent", whose keys exist, but not for "strMissing" or "nEmpty", whose keys do not.
    EXPECT_EQ((std::vector<IniWrite>{{"nA", "B"}, {"200000", "Ctrl + A"}, {"strHead", ""}, {"strPresent", ""}, {"nOut", "C"}}),
              PlanPageValues(cells, page.values, true, keyPresent));

    // An edited cell without a place of its own is saved like any other.
    cells.MarkValueSet(4);
    EXPECT_EQ((std::vector<IniWrite>{{"nA", "1"}, {"nOne", "1"}, {"nEmpty", "1"}}), PlanPageValues(cells, page.values, false, keyPresent));
    // Fewer values than rows: the rest are not looked at.
    EXPECT_EQ((std::vector<IniWrite>{{"nA", "1"}}), PlanPageValues(cells, Fields{"", "B"}, false, keyPresent));
}

// The same page saved to real files, with WritePageValues finding out for itself which keys exist.
// "strPresent" and "strHead" are stored beforehand, so they may be emptied. Writing to "GloBal"
// and reading from "Global" reaches the same section, as section names ignore case.
TEST(GridSave, RawSaveNeverCreatesAMissingKeyWithAnEmptyValue)
{
    ScratchFolder dir;
    const std::string skinIni = dir.Path("skin.ini"), listIni = dir.Path("list.ini");
    WriteSettingsValue(skinIni, "GloBal", "strPresent", "old");
    WriteSettingsValue(skinIni, "GloBal", "strHead", "h");
    SavePage page;
    PageCellTable cells;
    cells.Assign(&page.rows, "\t界面设置");
    WritePageValues(cells, page.values, "GloBal", skinIni, true);
    EXPECT_TRUE(SettingsKeyPresent(skinIni, "Global", "strPresent"));
    EXPECT_EQ("", ReadSettingsValue(skinIni, "Global", "strPresent"));
    EXPECT_FALSE(SettingsKeyPresent(skinIni, "Global", "strMissing"));
    EXPECT_FALSE(SettingsKeyPresent(skinIni, "Global", "nOne"));
    EXPECT_FALSE(SettingsKeyPresent(skinIni, "Global", "100000"));
    EXPECT_EQ("B", ReadSettingsValue(skinIni, "Global", "nA"));

    // Saving by index goes to a file that does not exist yet, so a key found there can only come
    // from this call. "nOut" stays out for want of a matching option and "200000" because it is no
    // drop-down row.
    WritePageValues(cells, page.values, "main", listIni, false);
    EXPECT_EQ("1", ReadSettingsValue(listIni, "Main", "nA"));
    EXPECT_FALSE(SettingsKeyPresent(listIni, "Main", "100000"));
    EXPECT_FALSE(SettingsKeyPresent(listIni, "Main", "nOut"));
    EXPECT_FALSE(SettingsKeyPresent(listIni, "Main", "200000"));
}

// The height is 65 percent of the total, rounded down: 401 gives 260.65 and so 260. Zero and
// negative heights give 0. On other pages the ideal height is 0, and the minimum of 1000 does not
// lift it, so the laid-out height is 0 too.
TEST(GridLayout, ChooserTakesSixtyFivePercentOnlyOnTheInterfacePage)
{
    // "界面设置" misaligned inside other characters is no interface page.
    const std::string misaligned = "\xb0\xbd\xe7\xc3\xe6\xc9\xe8\xd6\xc3\xa1";
    // Confirms that a plain byte search does find the page name here, one byte into the first
    // character. A page test built on such a search would wrongly accept this text, so the name
    // has to be looked for on character boundaries.
    ASSERT_NE(std::string::npos, misaligned.find("界面设置"));
    struct { std::string page; int height; int ideal, min, laidOut; } cases[] = {
        {"\t界面设置", 400, 260, 0, 260},
        {"\t\t皮肤界面设置选项", 401, 260, 0, 260},
        {"\t界面设置", 0, 0, 0, 0},
        {"\t界面设置", -5, 0, 0, 0},
        {"\t常规", 400, 0, 1000, 0},
        {misaligned, 400, 0, 1000, 0},
    };
    for (const auto& c : cases) {
        SplitterRowSize s = ChooserRowSize(c.page, c.height);
        EXPECT_EQ(c.ideal, s.nIdeal) << c.page;
        EXPECT_EQ(c.min, s.nMin) << c.page;
        EXPECT_EQ(c.laidOut, LaidOutRowHeight(s)) << c.page;
    }
    // The largest int height must not overflow on the way. Multiplying by 65 in 32 bits already
    // fails above 33038209, so the product needs a wider type.
    EXPECT_EQ(1395864370, ChooserRowSize("界面设置", 2147483647).nIdeal);
}

// The text width gets 16 added in column 0 and 20 in the other columns tried: 40 becomes 56 or 60.
// The larger of that and the current width wins, so 100 stays 100. The result is capped at 32767,
// and a negative text width counts as 0, leaving the padding of 20.
TEST(GridLayout, ColumnsOnlyWiden)
{
    struct { int current, text, column, expected; } cases[] = {
        {10, 40, 0, 56}, {10, 40, 1, 60}, {100, 40, 1, 100}, {60, 40, 1, 60}, {10, 100000, 1, 32767}, {10, -5, 2, 20},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, AutoSizedColumnWidth(c.current, c.text, c.column));
}

// The widths add up to column edges at 10, 110, 160 and 240. Both edges belong to a column and the
// first match wins, so x = 110 is still column 0 and 111 is the first point of column 1. The row
// itself is 310 wide at its right edge, which leaves a strip from 241 on that belongs to no
// column.
TEST(GridLayout, HitTestWalksColumnsFromTheRowsLeftEdgeBothEndsIncluded)
{
    const RECT row{10, 20, 310, 36};
    const std::vector<int> widths{100, 50, 80};
    struct { POINT pt; int hitRow; bool hit; int column = 0; LONG left = 0, right = 0; } cases[] = {
        {{10, 20}, 3, true, 0, 10, 110},
        {{110, 25}, 3, true, 0, 10, 110},
        {{111, 25}, 3, true, 1, 110, 160},
        {{160, 35}, 3, true, 1, 110, 160},
        {{240, 25}, 3, true, 2, 160, 240},
        {{241, 25}, 3, false},          // inside the row, right of the last column
        {{5, 25}, 3, false},
        {{50, 36}, 3, false},           // the row's bottom edge is outside it
        {{50, 25}, -1, false},
    };
    for (const auto& c : cases) {
        GridCell cell;
        RECT rect{};
        ASSERT_EQ(c.hit, HitTestCell(c.pt, c.hitRow, row, widths, cell, rect)) << c.pt.x << "," << c.pt.y;
        // After a miss the cell and rectangle are not examined, so callers should use them only
        // when the result is true.
        if (!c.hit) continue;
        EXPECT_EQ(c.column, cell.nColumn);
        EXPECT_EQ(c.hitRow, cell.nRow);
        EXPECT_EQ(c.left, rect.left);
        EXPECT_EQ(c.right, rect.right);
        EXPECT_EQ(row.top, rect.top);
        EXPECT_EQ(row.bottom, rect.bottom);
    }
    GridCell cell;
    RECT rect{};
    // A column of width 0 spans just x = 10, and because both edges count it still takes the point
    // there ahead of column 1, which starts at the same place.
    ASSERT_TRUE(HitTestCell({10, 25}, 0, row, {0, 50}, cell, rect));
    EXPECT_EQ(0, cell.nColumn);
}

} // namespace
