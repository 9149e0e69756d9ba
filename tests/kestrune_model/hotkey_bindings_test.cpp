// The settings side of the hotkeys: key files line by line, naming the held
// keys, and the bindings with their "HOTKEY" section.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Kestrune/model/AttribData.h"
#include "Kestrune/model/GridLogic.h"
#include "Kestrune/model/HotKeyBindings.h"
#include "Kestrune/model/SettingsIni.h"
#include "tests/kestrune_model/ModelTestFiles.h"

namespace {

using Fields = std::vector<std::string>;

// A line is a decimal code, a TAB and a name. Blanks around the code are accepted, but letters, an
// empty code or a blank name drop the line. Codes beyond int stop at INT_MAX and negative ones are
// kept, so users of the table must check the range before indexing with a code. A name may have
// 259 bytes; one of 260 is dropped with its line, not shortened.
TEST(KeyFiles, NameLinesAreReadOneByOneAndMalformedOnesSkippedWhole)
{
    const std::string name259(259, 'n'), name260(260, 'n');
    // A line may end in LF, CR LF or CR alone. The text with NUL bytes is given its length of 10,
    // since the string would otherwise end at the first NUL. A NUL inside the code spoils that
    // line, while one inside the name is kept as part of it.
    struct { std::string text; std::vector<std::pair<int, std::string>> entries; } cases[] = {
        {"17\tCtrl\n16\tShift\r\n161\tRight Shift", {{17, "Ctrl"}, {16, "Shift"}, {161, "Right Shift"}}},
        {"17\tCtrl\r16\tShift\r", {{17, "Ctrl"}, {16, "Shift"}}},
        // A line without its TAB takes nothing from the next line.
        {"17 Ctrl\n16\tShift\n", {{16, "Shift"}}},
        {"x\tFoo\n1x\tBar\n\tNoCode\n17\t\n19\t \t\n18\tAlt", {{18, "Alt"}}},
        {" 17 \tName with  blanks\tand a TAB", {{17, "Name with  blanks\tand a TAB"}}},
        {"99999999999\tBig\n-5\tNeg", {{INT_MAX, "Big"}, {-5, "Neg"}}},
        {"1\t" + name259 + "\n2\t" + name260, {{1, name259}}},
        {std::string("1\0\tA\n2\tB\0C", 10), {{2, std::string("B\0C", 3)}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<KeyNameEntry> out;
        ParseKeyNameLines(c.text, out);
        // The sizes must agree before the loop indexes both lists, so a mismatch ends the test
        // here.
        ASSERT_EQ(c.entries.size(), out.size()) << c.text;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(c.entries[i].first, out[i].vKey) << c.text;
            EXPECT_EQ(c.entries[i].second, out[i].name) << c.text;
        }
    }
}

// Here blanks separate fields as well as TABs, and exactly one word must follow the two codes:
// "Letters extra" is refused. A code of 0 drops the line. The parser neither sorts nor limits the
// range to real keys: 4294967296 becomes INT_MAX and stays in front of 5. RangeScanCodes deals
// with such ranges afterwards.
TEST(KeyFiles, RangeLinesNeedTwoNonZeroCodesAndOneWord)
{
    struct { std::string text; std::vector<std::pair<int, int>> ranges; } cases[] = {
        {"48\t57\tDigits\r\n65 90 Letters\n", {{48, 57}, {65, 90}}},
        // A line without its word takes nothing from the next line.
        {"48\t57\n65\t90\tLetters", {{65, 90}}},
        {"0\t10\tZero\n10\t0\tZero\n65\t90\tLetters extra\na\t5\tw\n5\t5x\tw", {}},
        {"-5\t300\tWide\n4294967296\t5\tHuge", {{-5, 300}, {INT_MAX, 5}}},
    };
    for (const auto& c : cases) {
        std::vector<KeyRange> out;
        ParseKeyRangeLines(c.text, out);
        ASSERT_EQ(c.ranges.size(), out.size()) << c.text;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(c.ranges[i].first, out[i].first) << c.text;
            EXPECT_EQ(c.ranges[i].second, out[i].last) << c.text;
        }
    }
}

// Ranges are cut to 0 to 255 and walked in the order given, adding a code the first time it
// appears. So {65, 67} gives three codes, {66, 70} adds only 68 to 70, {-5, 1} adds 0 and 1, and
// the reversed {10, 5} adds nothing. The order matters because it decides which held key is named.
TEST(KeyFiles, ScanCodesAreClampedDistinctAndInFirstSeenOrder)
{
    std::vector<int> expected{65, 66, 67, 68, 69, 70, 0, 1, 250, 251, 252, 253, 254, 255};
    EXPECT_EQ(expected, RangeScanCodes({{65, 67}, {66, 70}, {-5, 1}, {250, INT_MAX}, {10, 5}, {66, 66}}));
    // The cut has to come before the walk. A counter running up to INT_MAX would take billions of
    // steps and overflow at the end.
    EXPECT_EQ(256u, RangeScanCodes({{INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}}).size());
    // Ranges wholly outside are dropped. Moving both ends to the nearest limit would wrongly yield
    // code 255 or 0.
    EXPECT_TRUE(RangeScanCodes({{300, 400}, {-9, -1}}).empty());
}

// Without "tab1.txt" the load fails before "tab2.txt" adds anything, so both lists stay empty.
TEST(KeyFiles, LoadKeyTablesNeedsTab1BeforeTab2)
{
    ScratchFolder dir;
    std::vector<KeyNameEntry> names;
    std::vector<KeyRange> ranges;
    dir.Write("tab2.txt", "65\t90\tLetters\n");
    EXPECT_FALSE(LoadKeyTables(dir.dir(), names, ranges));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(ranges.empty());

    dir.Write("tab1.txt", "17\tCtrl\n");
    EXPECT_TRUE(LoadKeyTables(dir.dir(), names, ranges));
    EXPECT_EQ(1u, names.size());
    EXPECT_EQ(1u, ranges.size());

    // Over 16 MB counts as missing.
    std::string big = "17\tCtrl\n";
    // The file starts with a well-formed line and is filled up with line ends to one byte over the
    // limit, so its size is what makes the load fail.
    big.resize(kMaxKeyFileBytes + 1, '\n');
    dir.Write("tab2.txt", big);
    names.clear();
    ranges.clear();
    EXPECT_FALSE(LoadKeyTables(dir.dir(), names, ranges));
    // A failed load can leave the names from "tab1.txt" behind. Callers must go by the result and
    // not by whether a list has entries.
    EXPECT_EQ(1u, names.size());
    EXPECT_TRUE(ranges.empty());
}

// Builds a key state like the one Windows reports, 256 bytes with the top bit set for a key that
// is down, and returns the combination text. Codes in down index the array directly and must lie
// in 0 to 255. Range keys are named "#" plus their code, which keeps the results independent of
// the keyboard layout. keys and held must grow together.
std::string HeldText(const std::vector<int>& down, const std::vector<KeyNameEntry>& names,
                     const std::vector<KeyRange>& ranges)
{
    BYTE state[256] = {};
    for (int c : down) state[c] = 0x80;
    std::vector<int> keys;
    std::vector<std::string> held;
    NameHeldKeys(state, names, RangeScanCodes(ranges), [](int c) { return "#" + std::to_string(c); }, keys, held);
    EXPECT_EQ(keys.size(), held.size());
    return KeyComboFromNames(held);
}

// The names come from the key file first, in file order and at most three, then a single key from
// the ranges. With Ctrl, Shift, Alt and Win all down, Win is left out. The entry with code 300
// lies outside the key state and must be passed over, not looked up.
TEST(HeldKeys, NamedByFileOrderAtMostThreeThenOneRangeKey)
{
    const std::vector<KeyNameEntry> ctrlShift{{17, "Ctrl"}, {16, "Shift"}, {18, "Alt"}, {91, "Win"}, {300, "Bad"}};
    const std::vector<KeyNameEntry> fixture{{162, "Ctrl"}, {163, "Ctrl"}, {160, "Shift"}, {161, "Right Shift"}};
    const std::vector<KeyRange> letters{{65, 90}}, enter{{13, 13}}, bThenLetters{{66, 66}, {65, 90}};
    // The cases point at the tables above instead of copying them. For 65 and 66 held together the
    // first range code that is down wins: "#65" with the letters alone, "#66" once the range {66,
    // 66} stands in front. Left and right Ctrl have separate codes with the same name, so both
    // held give "Ctrl + Ctrl".
    struct { std::vector<int> down; const std::vector<KeyNameEntry>* names; const std::vector<KeyRange>* ranges; const char* text; } cases[] = {
        {{16, 17, 75}, &ctrlShift, &letters, "Ctrl + Shift + #75"},   // file order, not press order
        {{17, 16, 18, 91}, &ctrlShift, &letters, "Ctrl + Shift + Alt"},
        {{66, 65}, &ctrlShift, &letters, "#65"},
        {{65, 66}, &ctrlShift, &bThenLetters, "#66"},                  // range order
        {{17}, &ctrlShift, &letters, "Ctrl"},
        {{}, &ctrlShift, &letters, ""},
        {{16, 161}, &fixture, &letters, "Right Shift"},                // the generic Shift code is not in the file
        {{162, 163}, &fixture, &letters, "Ctrl + Ctrl"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, HeldText(c.down, *c.names, *c.ranges));

    // A key named by "tab1.txt" and lying in a range is named twice.
    EXPECT_EQ("Enter + #13", HeldText({13}, {{13, "Enter"}}, enter));
}

// Only the top bit means down. The lowest bit is the toggle state, so 0x81 is a held key and 0x01
// a released one; testing for a nonzero byte would mistake a toggled key for a held one. With no
// range codes there is nothing to wait for and the answer is true.
TEST(HeldKeys, ReleasedWhenNoRangeKeyIsDown)
{
    BYTE state[256] = {};
    const auto codes = RangeScanCodes({{65, 90}});
    EXPECT_TRUE(AllRangeKeysReleased(state, codes));
    state[17] = 0x80;  // a modifier is not looked at
    EXPECT_TRUE(AllRangeKeysReleased(state, codes));
    state[90] = 0x81;
    EXPECT_FALSE(AllRangeKeysReleased(state, codes));
    state[90] = 0x01;  // toggled, not down
    EXPECT_TRUE(AllRangeKeysReleased(state, codes));
    EXPECT_TRUE(AllRangeKeysReleased(state, {}));
}

// This asks the system for the names, where HeldText supplies its own, so the expected texts
// depend on the keyboard layout in use.
TEST(HeldKeys, SystemNamesOrdinaryKeysByScanCode)
{
    EXPECT_EQ("K", SystemKeyName('K'));
    EXPECT_EQ("Esc", SystemKeyName(VK_ESCAPE));
    EXPECT_EQ("Enter", SystemKeyName(VK_RETURN));
}

// Ids and lists belong together by index, so callers must pass as many lists as ids.
HotKeyBindings Bindings(Fields ids, std::vector<Fields> lists)
{
    HotKeyBindings b;
    b.vecIds = std::move(ids);
    b.vecLists = std::move(lists);
    return b;
}

// An alternative is a combination between TABs. One at the end adds no empty alternative, but two
// in a row keep the empty one between them. Ids in vecIds decide what is read and saved, so
// "210000", which is in the section but not in the ids, must survive the save.
TEST(HotkeySection, ReadSplitsAtTabKeepsWholeAlternativesAndWritesBack)
{
    ScratchFolder dir;
    const std::string ini = dir.Path("list.ini");
    std::string many;
    // Each repeat takes 9 bytes. Twenty-nine alternatives need 28 * 9 + 8 = 260 bytes, one over
    // the limit of 259, so 28 remain and the last is not cut in half. The single 300-byte text has
    // no alternative that fits and gives an empty list.
    for (int i = 0; i < 40; ++i) many += "Ctrl + A\t";
    struct { const char* id; std::string value; Fields list; } cases[] = {
        {"200000", "Home\tEnd", {"Home", "End"}},
        {"200001", "Home\t", {"Home"}},
        {"200002", "A\t\tB", {"A", "", "B"}},   // (the profile functions trim TABs at the ends)
        {"200003", "", {}},
        {"200004", many, Fields(28, "Ctrl + A")},   // whole alternatives within 259 bytes
        {"200005", std::string(300, 'x'), {}},
        {"200006", "中\t键 + 1", {"中", "键 + 1"}},
    };
    Fields ids;
    for (const auto& c : cases) {
        WriteSettingsValue(ini, "HOTKEY", c.id, c.value);
        ids.push_back(c.id);
    }
    ids.push_back("200099");  // missing: no combinations
    WriteSettingsValue(ini, "HOTKEY", "210000", "untouched");

    HotKeyBindings b;
    b.vecIds = ids;
    ASSERT_TRUE(b.ReadHotkeySection(ini));
    ASSERT_EQ(ids.size(), b.vecLists.size());
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].list, b.vecLists[i]) << cases[i].id;
    EXPECT_TRUE(b.vecLists.back().empty());

    b.vecLists[0] = {"Ctrl + Shift + K", "Esc"};
    EXPECT_EQ(1, b.WriteHotkeySection("HOTKEY", ini));
    EXPECT_EQ("Ctrl + Shift + K\tEsc", ReadSettingsValueWhole(ini, "HOTKEY", "200000"));
    // Saving creates a key with an empty value for a listed id that had none, unlike the grid's
    // raw save, which never adds an empty key.
    EXPECT_TRUE(SettingsKeyPresent(ini, "HOTKEY", "200099"));
    EXPECT_EQ("", ReadSettingsValueWhole(ini, "HOTKEY", "200099"));
    EXPECT_EQ("untouched", ReadSettingsValueWhole(ini, "HOTKEY", "210000"));
}

// The id "200000" appears on two pages, and loading the model records it once for each row.
// ReadHotkeySection reduces the ids to one apiece, keeping the first position. With two lists for
// one id, the edit would reach one of them and the save could write the untouched one over it.
TEST(HotkeySection, AnIdListedTwiceHasOneListAndTheSaveKeepsItsEdit)
{
    ScratchFolder dir;
    const std::string ini = dir.Path("list.ini");
    WriteSettingsValue(ini, "HOTKEY", "200000", "Esc");
    J_AttribData model;
    HotKeyBindings b;
    ASSERT_TRUE(model.Load(dir.Write("dat.txt",
        "[main]\nR\n\tA\n\tB\n;\n"
        "[\\R\\A]\nh\tv\t\nk\t\t\t>>\t200000\tST_HotKey\tstr\t\nk\t\t\t>>\t200001\tST_HotKey\tstr\t\n;\n"
        "[\\R\\B]\nh\tv\t\nk\t\t\t>>\t200000\tST_HotKey\tstr\t\n;\n"), b.vecIds));
    EXPECT_EQ((Fields{"200000", "200001", "200000"}), b.vecIds);
    ASSERT_TRUE(b.ReadHotkeySection(ini));
    EXPECT_EQ((Fields{"200000", "200001"}), b.vecIds);
    std::string cell;
    // "Tab" is not bound anywhere, so no question arises and a null confirm is fine. The cell
    // joins combinations with commas, while the file uses TABs.
    ASSERT_TRUE(b.AssignHotkey("200000", "Tab", cell, nullptr));
    EXPECT_EQ("Esc,Tab", cell);
    b.WriteHotkeySection("HOTKEY", ini);
    EXPECT_EQ("Esc\tTab", ReadSettingsValueWhole(ini, "HOTKEY", "200000"));
}

// The steps build on one another: the bindings left by one call are the starting point of the
// next, so their order cannot be changed. asked counts how often confirm ran, which shows whether
// a refusal came before or after the question.
TEST(HotkeyBindings, AssignFindAndRemoveSequences)
{
    HotKeyBindings b = Bindings({"200000", "200001", "200002"}, {{"Ctrl + Shift + K"}, {}, {"Esc"}});
    int asked = 0;
    bool answer = false;
    auto confirm = [&] { ++asked; return answer; };
    std::string cell = "unchanged", moved;

    // Refused: empty or blank texts, unknown ids, a text the id already holds.
    EXPECT_FALSE(b.AssignHotkey("200001", "", cell, confirm));
    EXPECT_FALSE(b.AssignHotkey("200001", " ", cell, confirm));
    EXPECT_FALSE(b.AssignHotkey("299999", "Tab", cell, confirm));
    // A text the id already holds is refused without a question, as there is no other owner to
    // take it from.
    EXPECT_FALSE(b.AssignHotkey("200000", "Ctrl + Shift + K", cell, confirm));
    EXPECT_EQ(0, asked);
    EXPECT_EQ("unchanged", cell);

    // Bound elsewhere: Cancel leaves both, OK moves it.
    EXPECT_FALSE(b.AssignHotkey("200001", "Ctrl + Shift + K", cell, confirm, &moved));
    EXPECT_EQ(1, asked);
    EXPECT_EQ((Fields{"Ctrl + Shift + K"}), b.vecLists[0]);
    EXPECT_TRUE(b.vecLists[1].empty());
    answer = true;
    EXPECT_TRUE(b.AssignHotkey("200001", "Ctrl + Shift + K", cell, confirm, &moved));
    EXPECT_EQ(2, asked);
    EXPECT_EQ("200000", moved);
    EXPECT_TRUE(b.vecLists[0].empty());
    EXPECT_EQ("Ctrl + Shift + K", cell);
    EXPECT_EQ("", b.CellText("200000"));
    EXPECT_FALSE(b.AssignHotkey("200002", "Ctrl + Shift + K", cell, nullptr));  // no question asked: refused

    ASSERT_TRUE(b.AssignHotkey("200001", "Right Shift", cell, confirm));
    EXPECT_EQ("Ctrl + Shift + K,Right Shift", cell);
    EXPECT_EQ("Ctrl + Shift + K,Right Shift", b.CellText("200001"));
    EXPECT_EQ(" ", b.CellText("299999"));

    // Both start at 9, which is no valid index here, so the results must have been written by the
    // call. When two lists hold the text, the first list is the owner, and letter case has to
    // match.
    size_t owner = 9, position = 9;
    EXPECT_TRUE(HotKeyBindings::FindHotkeyOwner(b.vecLists, "Right Shift", owner, position));
    EXPECT_EQ(1u, owner);
    EXPECT_EQ(1u, position);
    EXPECT_TRUE(HotKeyBindings::FindHotkeyOwner({{"A"}, {"B", "A"}}, "A", owner, position));
    EXPECT_EQ(0u, owner);
    EXPECT_FALSE(HotKeyBindings::FindHotkeyOwner(b.vecLists, "right shift", owner, position));

    // With 1 the last combination goes: first "Right Shift", then the remaining one, and a further
    // call on the empty list is harmless. With 2 the emptied list leaves a blank in the cell
    // instead of "". An unknown id leaves the cell text as it was.
    b.RemoveHotkey("200001", 1, cell);
    EXPECT_EQ("Ctrl + Shift + K", cell);
    b.RemoveHotkey("200001", 1, cell);
    EXPECT_EQ("", cell);
    b.RemoveHotkey("200001", 1, cell);  // nothing left to drop
    EXPECT_EQ("", cell);
    EXPECT_TRUE(b.vecLists[1].empty());
    b.RemoveHotkey("200002", 2, cell);
    EXPECT_EQ(" ", cell);
    EXPECT_TRUE(b.vecLists[2].empty());
    cell = "kept";
    b.RemoveHotkey("299999", 2, cell);
    EXPECT_EQ("kept", cell);
}

// CommitHotkey assigns a combination and also reports which list row lost it, so the grid can
// refresh that cell too. The page shows "200000" and "200001" as list rows 0 and 1, while "200002"
// is bound but has no row here.
TEST(HotkeyBindings, CaptureCommitUpdatesTheOwnersRowOnlyWhenShown)
{
    J_AttribData parser;
    std::vector<AttribItem> rows;
    Fields ids;
    for (const char* line : {"名称\t值\t", "软键盘\t\t\t>>\t200000\tST_HotKey\tstr\t",
                             "软键盘1\t\t\t>>\t200001\tST_HotKey\tstr\t"}) {
        rows.emplace_back();
        parser.ParseItemLine(line, rows.back(), ids);
    }
    PageCellTable cells;
    cells.Assign(&rows, "\t快捷键");
    HotKeyBindings b = Bindings({"200000", "200001", "200002"}, {{"Ctrl + Shift + K"}, {}, {"Esc"}});
    auto ok = [] { return true; };

    // Row 1 takes the combination from row 0, whose list is now empty, so the owner's cell text is
    // "".
    HotkeyCommit c = CommitHotkey(b, cells, 1, "Ctrl + Shift + K", ok);
    EXPECT_TRUE(c.bChanged);
    EXPECT_EQ("Ctrl + Shift + K", c.strCellText);
    EXPECT_EQ(0, c.nOwnerListRow);
    EXPECT_EQ("", c.strOwnerCellText);

    c = CommitHotkey(b, cells, 1, "Esc", ok);  // taken from an id this page does not show
    EXPECT_TRUE(c.bChanged);
    EXPECT_EQ("Ctrl + Shift + K,Esc", c.strCellText);
    EXPECT_EQ(-1, c.nOwnerListRow);

    c = CommitHotkey(b, cells, 1, "Esc", ok);  // already bound here
    EXPECT_FALSE(c.bChanged);
    // An empty capture is refused even though row 0 has lost its only combination by now.
    c = CommitHotkey(b, cells, 0, "", ok);
    EXPECT_FALSE(c.bChanged);
}

} // namespace
