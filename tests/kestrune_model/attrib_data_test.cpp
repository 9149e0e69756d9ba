// The page model read from "dat.txt": lines, page list, paths, sections, rows,
// font rows, hotkey ids, and files that are broken or huge.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Kestrune/model/AttribData.h"
#include "afxgdi.h"
#include "tests/kestrune_model/ModelTestFiles.h"

namespace {

using Fields = std::vector<std::string>;

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb". The input must hold bare LFs, since an
// existing CR LF would come out as CR CR LF and leave a stray CR on the line.
std::string Crlf(const std::string& lf)
{
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The outcome of one load: the return value, the filled model and the hotkey ids. A test that
// needs ids present before the load fills this itself and calls Load directly, because LoadText
// starts with an empty list.
struct Loaded {
    bool ok = false;
    J_AttribData data;
    Fields ids;
};

// Each call overwrites the same "dat.txt", so a test may load several texts through one folder,
// but a check that rereads the file must run before the next call.
Loaded LoadText(ScratchFolder& dir, const std::string& bytes, const std::set<std::string>& fonts = {})
{
    Loaded r;
    // The fonts must be in place before Load, because font rows take the list while they are
    // parsed.
    r.data.setFonts = fonts;
    r.ok = r.data.Load(dir.Write("dat.txt", bytes), r.ids);
    return r;
}

// Four pages; page 1's section comes after page 2's, and one section stays open.
const char kSample[] =
    "[main]\n"
    "Root\n"
    "\tGroup\n"
    "\t\tPage\n"
    "\tOther\n"
    ";\n"
    "[\\Root]\n"
    "名称\t值\t\n"
    "常规\t\t>>\t100000\tStaticText\tvoid\t\n"
    ";\n"
    "[\\Root\\Group\\Page]\n"
    "名称\t值\t\n"
    "切换\t\t>>\t200000\tST_HotKey\tstr\t\n"
    ";\n"
    "[\\Root\\Group]\n"
    "名称\t值\t\n"
    "翻页\t\t>>\t200001\tST_HotKey\tstr\t\n"
    "单项\t\t>>\t200002\n"
    ";\n"
    "[\\Root\\Other]\n"
    "ab\tcd\n"
    "\n"
    "x";

TEST(AttribDataLoad, SampleGivesPagesRowsAndHotkeyIdsInPageOrder)
{
    ScratchFolder dir;
    Loaded r = LoadText(dir, kSample);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ((Fields{"Root", "\tGroup", "\t\tPage", "\tOther"}), r.data.vecPages);
    ASSERT_EQ(4u, r.data.vecItems.size());
    // The column title line of a section counts as a row too: "名称" and "常规" make two.
    EXPECT_EQ(2u, r.data.vecItems[0].size());
    EXPECT_EQ(3u, r.data.vecItems[1].size());
    EXPECT_EQ(2u, r.data.vecItems[2].size());
    // The open last section runs to the end: its empty line and one-byte line are rows without fields.
    ASSERT_EQ(3u, r.data.vecItems[3].size());
    EXPECT_EQ((Fields{"ab", "cd"}), r.data.vecItems[3][0].vecLeft);
    EXPECT_TRUE(r.data.vecItems[3][1].vecLeft.empty());
    // The last piece of a line needs at least two bytes to become a field, so "x" leaves the row
    // without any.
    EXPECT_TRUE(r.data.vecItems[3][2].vecLeft.empty());
    // A single right field is kept and is no hotkey row.
    EXPECT_EQ((Fields{"200002"}), r.data.vecItems[1][2].vecRight);
    // Ids follow the page list and not the file: Group is page 1 and gives 200001 first, though
    // the section of Page, with 200000, stands above it.
    EXPECT_EQ((Fields{"200001", "200000"}), r.ids);
}

TEST(AttribDataLoad, CrLfReadsLikeLfAndHotkeyIdsAreAppended)
{
    ScratchFolder dir;
    Loaded lf = LoadText(dir, kSample);
    Loaded crlf;
    // An id that is there before the load shows that Load appends to the caller's list and does
    // not clear it.
    crlf.ids = {"kept"};
    crlf.ok = crlf.data.Load(dir.Write("crlf.txt", Crlf(kSample)), crlf.ids);
    ASSERT_TRUE(crlf.ok);
    EXPECT_EQ(lf.data.vecPages, crlf.data.vecPages);
    ASSERT_EQ(lf.data.vecItems.size(), crlf.data.vecItems.size());
    for (size_t p = 0; p < lf.data.vecItems.size(); ++p) {
        ASSERT_EQ(lf.data.vecItems[p].size(), crlf.data.vecItems[p].size()) << p;
        for (size_t i = 0; i < lf.data.vecItems[p].size(); ++i) {
            EXPECT_EQ(lf.data.vecItems[p][i].vecLeft, crlf.data.vecItems[p][i].vecLeft);
            EXPECT_EQ(lf.data.vecItems[p][i].vecRight, crlf.data.vecItems[p][i].vecRight);
        }
    }
    EXPECT_EQ((Fields{"kept", "200001", "200000"}), crlf.ids);

    // Without a final line break: the same rows, once the last section ends with ";".
    const std::string closed = "[main]\nR\n;\n[\\R]\nab\tcd\n;";
    // The final break in the second text adds an empty line after the ";". It lies outside the
    // section and so makes no row; in a section left open it would.
    Loaded a = LoadText(dir, closed), b = LoadText(dir, closed + "\n");
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(1u, a.data.vecItems[0].size());
    ASSERT_EQ(1u, b.data.vecItems[0].size());
    EXPECT_EQ(a.data.vecItems[0][0].vecLeft, b.data.vecItems[0][0].vecLeft);
}

// A final LF leaves one more, empty line, while an empty file has no lines at all. A CR goes only
// when an LF follows it directly, and then just one: "a\r\r\n" reads as "a\r".
TEST(AttribDataLoad, ReadLinesSplitsAtLfAndDropsOnlyTheCrBeforeIt)
{
    ScratchFolder dir;
    struct { std::string bytes; Fields lines; } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},
        {"a\r\n\r\nb\r", {"a", "", "b\r"}},
        {"a\rb\rc", {"a\rb\rc"}},           // CR alone ends no line
        {"a\r\r\nb", {"a\r", "b"}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::string buffer;
        // The views do not own their text, so the buffer has to live until they are copied into
        // strings for the comparison.
        std::vector<std::string_view> lines;
        ASSERT_TRUE(J_AttribData::ReadLines(dir.Write("lines.txt", c.bytes), buffer, lines));
        EXPECT_EQ(c.lines, Fields(lines.begin(), lines.end())) << c.bytes;
    }
}

// The match is on whole lines, so a trailing blank or another letter case spoils "[main]", and ";
// " is a page name and not the end. A list without pages makes the load fail, but a list that the
// end of the file cuts off is accepted.
TEST(AttribDataLoad, PageListOpensOnExactMainAndEndsOnExactSemicolon)
{
    ScratchFolder dir;
    struct { const char* text; bool ok; Fields pages; } cases[] = {
        {"x\n[main]\nRoot\n\tA\n;\n[main]\nOther\n;\n", true, {"Root", "\tA"}},
        {"[main] \nRoot\n;\n", false, {}},
        {"[Main]\nRoot\n;\n", false, {}},
        {"[main]\nRoot\n; \n;x\n\n;\n", true, {"Root", "; ", ";x", ""}},
        {"[main]\nRoot", true, {"Root"}},
        {"[main]\nRoot\n", true, {"Root", ""}},  // the empty last line is a page
        {"[main]\n;\nRoot\n", false, {}},
        {"[main]", false, {}},
        {"", false, {}},
        {"[main]\rRoot\r;\r", false, {}},        // CR-only line ends: one line, no "[main]"
    };
    for (const auto& c : cases) {
        Loaded r = LoadText(dir, c.text);
        EXPECT_EQ(c.ok, r.ok) << c.text;
        EXPECT_EQ(c.pages, r.data.vecPages) << c.text;
        // The items run parallel to the pages: a page without a section still has its empty entry,
        // and a failed load has neither.
        EXPECT_EQ(c.pages.size(), r.data.vecItems.size()) << c.text;
    }
}

TEST(AttribDataLoad, UnreadableFilesGiveAnEmptyModelAndNoIds)
{
    ScratchFolder dir;
    J_AttribData data;
    Fields ids;
    EXPECT_FALSE(data.Load(dir.dir() + "missing.txt", ids));
    // The path names an existing folder, so this covers a path that is there but cannot be read as
    // a file.
    EXPECT_FALSE(data.Load(dir.dir(), ids));  // a folder
    // Over 16 MB, although the start is a good page list.
    std::string big = "[main]\nRoot\n;\n[\\Root]\nab\t>>\tk\tST_HotKey\n;\n";
    // One byte over the limit. The padding comes after the closing ";", so it adds no rows and the
    // size alone decides the result.
    big.resize(J_AttribData::kMaxFileBytes + 1, '\n');
    EXPECT_FALSE(data.Load(dir.Write("big.txt", big), ids));
    EXPECT_TRUE(data.vecPages.empty());
    EXPECT_TRUE(data.vecItems.empty());
    EXPECT_TRUE(ids.empty());
    // Exactly 16 MB is read.
    big.resize(J_AttribData::kMaxFileBytes);
    // The same text one byte shorter loads, and its single hotkey row gives "k". The list was
    // still empty after the three failures before it.
    EXPECT_TRUE(data.Load(dir.Write("big.txt", big), ids));
    EXPECT_EQ((Fields{"k"}), ids);

    // A failed load after a good one leaves nothing of the good one.
    ids.clear();
    ASSERT_TRUE(data.Load(dir.Write("dat.txt", kSample), ids));
    // The file can be read but lists no page, so this failure comes after reading, and the pages
    // of the earlier load must still be gone.
    EXPECT_FALSE(data.Load(dir.Write("dat.txt", "[main]\n;\n"), ids));
    EXPECT_TRUE(data.vecPages.empty());
    EXPECT_TRUE(data.vecItems.empty());
}

// The leading TABs of a line give its depth, and each depth remembers its latest name. In the
// second case "\tC" replaces A at depth 1 while B stays at depth 2, so "\t\t\tD" becomes \R\C\B\D.
// Backslashes inside a name are not escaped.
TEST(AttribDataPath, DeepestNameOfEachDepthUpToTheLastLine)
{
    struct { Fields pages; Fields paths; } cases[] = {
        {{"Root", "\tGroup", "\t\tPage", "\tOther"},
         {"\\Root", "\\Root\\Group", "\\Root\\Group\\Page", "\\Root\\Other"}},
        // A deeper name stays in its slot and returns under another parent.
        {{"R", "\tA", "\t\tB", "\tC", "\t\t\tD"}, {"\\R", "\\R\\A", "\\R\\A\\B", "\\R\\C", "\\R\\C\\B\\D"}},
        // A depth nobody named contributes nothing; empty and TAB-only lines have no path.
        {{"R", "\t\tX", "", "\t\t", "\tY"}, {"\\R", "\\R\\X", "", "", "\\R\\Y"}},
        {{"\tA", "B"}, {"\\A", "\\B"}},
        {{"a\\b", "\tc"}, {"\\a\\b", "\\a\\b\\c"}},
    };
    for (const auto& c : cases)
        for (size_t k = 0; k < c.pages.size(); ++k) {
            // Both arguments point into one contiguous list: the first page line and the line
            // whose path is wanted. The names are gathered from the first up to and including the
            // second.
            EXPECT_EQ(c.paths[k], J_AttribData::PagePath(&c.pages[0], &c.pages[k])) << k;
            // A line without a path gives "[]", which can still match a line in the file.
            EXPECT_EQ("[" + c.paths[k] + "]", J_AttribData::SectionHeader(&c.pages[0], &c.pages[k]));
        }
}

// In the first case the header of Root is found inside the page list, so its rows run from there
// to the first ";", which is just "\tX". The real section with two rows further down is never
// reached. In the fourth case R's open section holds "ab", the header of A and "cd", hence three
// rows, while A has one.
TEST(AttribDataSections, FirstMatchingLineAnywhereOpensTheSection)
{
    ScratchFolder dir;
    struct { const char* text; std::vector<size_t> rows; } cases[] = {
        // A page line that equals a header opens that page's section.
        {"[main]\nRoot\n[\\Root]\n\tX\n;\n[\\Root]\nab\ncd\n;\n", {1, 0, 0}},
        // The first of two equal headers wins.
        {"[main]\nRoot\n;\n[\\Root]\nab\n;\n[\\Root]\nab\ncd\n;\n", {1}},
        // Two pages with the same path share the first section.
        {"[main]\nR\n\tA\n\tA\n;\n[\\R\\A]\nab\ncd\n;\n", {0, 2, 2}},
        // An open section runs over the next header.
        {"[main]\nR\n\tA\n;\n[\\R]\nab\n[\\R\\A]\ncd\n;\n", {3, 1}},
        // A page without a header has no rows; "[]" is the section of an empty page line.
        {"[main]\nR\n\n\tB\n;\n[]\nab\n;\n", {0, 1, 0}},
        {"[main]\nR\n;\n[\\R] \nab\n;\n", {0}},
    };
    for (const auto& c : cases) {
        Loaded r = LoadText(dir, c.text);
        ASSERT_TRUE(r.ok) << c.text;
        ASSERT_EQ(c.rows.size(), r.data.vecItems.size()) << c.text;
        for (size_t k = 0; k < c.rows.size(); ++k) EXPECT_EQ(c.rows[k], r.data.vecItems[k].size()) << c.text << k;
    }
}

// A line is cut at its first TAB, ">>", TAB, and both sides are then split at TABs. Empty pieces
// in the middle are kept, but the last piece of a side must have two bytes: "a\tb\tc" gives a and
// b, and "ab\t>>\tk" has no right field.
TEST(AttribDataRows, FieldsByTheSeparatorAndTheTwoByteLastPiece)
{
    struct { std::string line; Fields left, right; } cases[] = {
        {"名称\t>>\tnKey\tComboBox\tint\tA\\nB\\n", {"名称"}, {"nKey", "ComboBox", "int", "A\\nB\\n"}},
        {"a\t>>\tnKey\tComboBox\tint\tA\\nB\\n", {}, {"nKey", "ComboBox", "int", "A\\nB\\n"}},
        {"ab\t>>\tnKey\tComboBox\tint\tA\\nB\\n\tx", {"ab"}, {"nKey", "ComboBox", "int", "A\\nB\\n"}},
        {"abc", {"abc"}, {}},
        {"a", {}, {}},
        {"", {}, {}},
        {"a\tb\tcd", {"a", "b", "cd"}, {}},
        {"a\tb\tc", {"a", "b"}, {}},
        {"a\tb\t", {"a", "b"}, {}},
        {"\t\t", {"", ""}, {}},
        {"ab\t>>\t", {"ab"}, {}},
        {"ab\t>>\tk", {"ab"}, {}},
        {"ab\t>>\t>>\tk", {"ab"}, {">>"}},
        {"ab\t\t>>\tk\tST_HotKey\t", {"ab"}, {"k", "ST_HotKey"}},  // TABs before the separator
        {"ab\t>>\t\t>>\tk\tST_HotKey", {"ab"}, {"", ">>", "k", "ST_HotKey"}},
    };
    J_AttribData data;
    for (const auto& c : cases) {
        AttribItem item;
        // Fresh for each case, because ids are appended and would otherwise carry over from the
        // line before.
        Fields ids;
        data.ParseItemLine(c.line, item, ids);
        EXPECT_EQ(c.left, item.vecLeft) << c.line;
        EXPECT_EQ(c.right, item.vecRight) << c.line;
    }
}

TEST(AttribDataRows, SplitStringAppendsAndKeepsARestLongerThanTheSeparator)
{
    // The rest must be longer than the separator, here the two characters backslash and n. So
    // "ccc" with three bytes stays, and the field already in the list is left alone.
    Fields f{"kept"};
    J_AttribData::SplitString("a\\nbb\\nccc", f, "\\n");
    EXPECT_EQ((Fields{"kept", "a", "bb", "ccc"}), f);
    f.clear();
    J_AttribData::SplitString("a\\nbb", f, "\\n");  // a rest of the separator's length is dropped
    EXPECT_EQ((Fields{"a"}), f);
}

// The type must stand exactly, in this letter case, as the second right field, and the id is the
// field before it, even when that is empty. With "ST_HotKey" as the first right field there is no
// id.
TEST(AttribDataRows, HotkeyIdsComeFromRightFieldOneOnly)
{
    struct { const char* line; Fields ids; } cases[] = {
        {"ab\t>>\t200000\tST_HotKey\tstr\t", {"200000"}},
        {"ab\t>>\t\tST_HotKey", {""}},
        {"ab\t>>\tST_HotKey", {}},
        {"ab\t>>\t200000\tST_HotKeyX", {}},
        {"ab\t>>\t200000\tst_hotkey", {}},
        {"ab\tST_HotKey\t200000", {}},
    };
    J_AttribData data;
    for (const auto& c : cases) {
        AttribItem item;
        Fields ids;
        data.ParseItemLine(c.line, item, ids);
        EXPECT_EQ(c.ids, ids) << c.line;
    }
    // An id that stands in several rows is listed as often.
    ScratchFolder dir;
    Loaded r = LoadText(dir, "[main]\nR\n;\n[\\R]\nab\t>>\t200003\tST_HotKey\nab\t>>\t200003\tST_HotKey\n;\n");
    // Callers must not take the list for a set: duplicates are not merged.
    EXPECT_EQ((Fields{"200003", "200003"}), r.ids);
}

// The title has to start with one of the two font names: "中文字体大小" qualifies, "x英文字体" does not. Two
// TABs at the end give an empty fourth field, which the list then replaces; old text such as
// "old\n" is replaced as well, and later fields stay.
TEST(AttribDataRows, FontRowsWithAFourthRightFieldGetTheFontList)
{
    const std::set<std::string> fonts{"SimSun", "@SimSun", "Arial"};
    // The order is that of the set, by byte value, so "@" comes before "A". Each name, the last
    // one too, is followed by a backslash and an n, not by a line break.
    const std::string list = "@SimSun\\nArial\\nSimSun\\n";
    struct { std::string line; Fields right; } cases[] = {
        {"英文字体\t\t>>\tstrFontE\tComboBox\tstr\t\t", {"strFontE", "ComboBox", "str", list}},
        {"中文字体\t\t>>\tstrFontC\tComboBox\tstr\told\\n", {"strFontC", "ComboBox", "str", list}},
        {"中文字体大小\t>>\tk\tComboBox\tstr\tx\tmore\t", {"k", "ComboBox", "str", list, "more"}},
        // One TAB at the end: three fields, kept as read.
        {"英文字体\t\t>>\tstrFontE\tComboBox\tstr\t", {"strFontE", "ComboBox", "str"}},
        {"英文字\t\t>>\tk\tComboBox\tstr\tA\\n", {"k", "ComboBox", "str", "A\\n"}},
        {"x英文字体\t>>\tk\tComboBox\tstr\tA\\n", {"k", "ComboBox", "str", "A\\n"}},
    };
    J_AttribData data;
    data.setFonts = fonts;
    for (const auto& c : cases) {
        AttribItem item;
        Fields ids;
        data.ParseItemLine(c.line, item, ids);
        EXPECT_EQ(c.right, item.vecRight) << c.line;
    }
}

// An index outside the list counts as not empty and has the name "", so a false from IsPageEmpty
// does not prove that the page exists. Names keep their leading TABs.
TEST(AttribDataPages, EmptyAndNameByIndex)
{
    ScratchFolder dir;
    Loaded r = LoadText(dir, "[main]\nRoot\n\tA\n\tB\n;\n[\\Root\\A]\nab\n;\n");
    ASSERT_TRUE(r.ok);
    struct { int page; bool empty; const char* name; } cases[] = {
        {-1, false, ""}, {0, true, "Root"}, {1, false, "\tA"}, {2, true, "\tB"}, {3, false, ""}, {INT32_MIN, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.empty, r.data.IsPageEmpty(c.page)) << c.page;
        EXPECT_EQ(c.name, r.data.GetPageName(c.page)) << c.page;
    }
}

// The Part's own lookup: every page's header built from the page lines and
// searched from the top of the file.
std::vector<std::vector<AttribItem>> ReferenceItems(const J_AttribData& data, const std::string& path)
{
    // Declared outside the loops because the lines are views that need it for as long as rows are
    // parsed.
    std::string buffer;
    std::vector<std::string_view> lines;
    J_AttribData::ReadLines(path, buffer, lines);
    std::vector<std::vector<AttribItem>> items(data.vecPages.size());
    Fields ids;
    for (size_t k = 0; k < data.vecPages.size(); ++k) {
        std::string header = J_AttribData::SectionHeader(&data.vecPages[0], &data.vecPages[k]);
        size_t i = 0;
        while (i < lines.size() && lines[i] != header) ++i;
        // The increment steps over the header itself. When no header was found, the index is
        // already at the end and moves past it, so the loop does not run and the page gets no
        // rows.
        for (++i; i < lines.size() && lines[i] != ";"; ++i) {
            // The row is added before it is parsed, so a line that yields no fields still counts.
            items[k].emplace_back();
            // The ids collected here are thrown away; the comparison looks at the rows alone.
            data.ParseItemLine(lines[i], items[k].back(), ids);
        }
    }
    return items;
}

TEST(AttribDataSections, IndexedLookupGivesTheRowsOfTheSearchFromTheTop)
{
    ScratchFolder dir;
    // A fixed seed gives the same 40 files on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder gives a number from 0 to n - 1.
        return (seed >> 8) % n;
    };
    const char* names[] = {"A", "B", "a\\b", "\\", "AB", "中"};
    for (int round = 0; round < 40; ++round) {
        Fields pages;
        size_t depth = 0;
        for (int k = 0, n = 2 + next(30); k < n; ++k) {
            // A page may lie up to two levels below the one before it, which skips a depth and
            // tests slots that are unnamed or hold an older name.
            size_t d = k == 0 ? next(2) : next(depth + 3);
            std::string line(d, '\t');
            // About one page in eight gets no name and stays an empty or TAB-only line without a
            // path.
            if (next(8)) line += names[next(6)];
            pages.push_back(line);
            depth = d;
        }
        std::string text = "[main]\n";
        for (const auto& p : pages) text += p + "\n";
        text += ";\n";
        for (int s = 0, n = next(40); s < n; ++s) {
            size_t k = next(pages.size());
            // Most headers belong to a randomly picked page, so the same one can appear several
            // times and the first must win. The others are a bare name in brackets, such as "[A]",
            // which is no page's path.
            text += (next(6) ? J_AttribData::SectionHeader(&pages[0], &pages[k]) : "[" + std::string(names[next(6)]) + "]") + "\n";
            for (int r = 0, m = next(4); r < m; ++r) text += "r" + std::to_string(r) + "\t>>\tk" + std::to_string(s) + "\tST_HotKey\n";
            // About one section in five stays open and runs on over the headers that follow.
            if (next(5)) text += ";\n";
        }
        Loaded r = LoadText(dir, text);
        ASSERT_TRUE(r.ok) << text;
        // Reads the file that LoadText has just written, so it must come before the next round
        // replaces it.
        auto expected = ReferenceItems(r.data, dir.dir() + "dat.txt");
        ASSERT_EQ(expected.size(), r.data.vecItems.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            ASSERT_EQ(expected[k].size(), r.data.vecItems[k].size()) << text << "page " << k;
            // The right fields carry the section number, "k12" for section 12, so equal fields
            // show that the rows came from the same section and not merely from one of the same
            // length.
            for (size_t i = 0; i < expected[k].size(); ++i) EXPECT_EQ(expected[k][i].vecRight, r.data.vecItems[k][i].vecRight);
        }
    }
}

TEST(AttribDataBadInput, BrokenBytesLoadByTheRules)
{
    ScratchFolder dir;
    // A lone lead byte at the end of a name, and a NUL inside one.
    Loaded lead = LoadText(dir, "[main]\nRoot\n\t\x81\n;\n[\\Root\\\x81]\nab\tcd\t\n;\n");
    ASSERT_TRUE(lead.ok);
    EXPECT_EQ(1u, lead.data.vecItems[1].size());
    // The length is given because a string built from the bare literal would end at the NUL inside
    // the page name.
    Loaded nul = LoadText(dir, std::string("[main]\nRo\0ot\n;\n[\\Ro\0ot]\nab\t\n;\n", 31));
    ASSERT_TRUE(nul.ok);
    EXPECT_EQ(std::string("Ro\0ot", 5), nul.data.GetPageName(0));
    EXPECT_EQ(1u, nul.data.vecItems[0].size());

    // Binary junk, with and without a page list somewhere inside.
    std::string junk;
    uint32_t seed = 7;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        junk += static_cast<char>(seed >> 24);
    }
    Loaded j1 = LoadText(dir, junk);
    // What the junk contains is left open; the test asks only that success and a non-empty page
    // list go together.
    EXPECT_EQ(j1.ok, !j1.data.vecPages.empty());
    // The line break after the junk puts "[main]" on a line of its own, as the exact match
    // requires. The junk behind the header then becomes rows of Root.
    Loaded j2 = LoadText(dir, junk + "\n[main]\nRoot\n;\n[\\Root]\n" + junk);
    ASSERT_TRUE(j2.ok);
    EXPECT_EQ((Fields{"Root"}), j2.data.vecPages);
    EXPECT_FALSE(j2.data.vecItems[0].empty());
}

TEST(AttribDataBadInput, HugeFilesLoadInBoundedTime)
{
    ScratchFolder dir;
    // A 1 MB page name and its section.
    const std::string longName(1 << 20, 'n');
    Loaded longLine = LoadText(dir, "[main]\n" + longName + "\n;\n[\\" + longName + "]\nab\n;\n");
    ASSERT_TRUE(longLine.ok);
    EXPECT_EQ(1u, longLine.data.vecItems[0].size());

    // 100,000 pages, each with its own section.
    std::string many = "[main]\nR\n", sections = "[\\R]\nab\n;\n";
    // Starts at 1 because R is page 0, so the number in a name is also the page's index.
    for (int k = 1; k < 100000; ++k) {
        many += "\tP" + std::to_string(k) + "\n";
        sections += "[\\R\\P" + std::to_string(k) + "]\nab\t>>\t" + std::to_string(k) + "\tST_HotKey\n;\n";
    }
    Loaded wide = LoadText(dir, many + ";\n" + sections);
    ASSERT_TRUE(wide.ok);
    ASSERT_EQ(100000u, wide.data.vecItems.size());
    EXPECT_EQ(1u, wide.data.vecItems[99999].size());
    // One less than the number of pages, because R's section has no hotkey row.
    ASSERT_EQ(99999u, wide.ids.size());
    EXPECT_EQ("99999", wide.ids.back());

    // 5,000 levels deep (12.5 MB of TABs); the deepest page has a section.
    // 10,000 levels need 50 MB of TABs: over the limit, an empty model.
    auto deepFile = [](int levels) {
        std::string deep = "[main]\n", deepest = "[";
        for (int k = 0; k < levels; ++k) {
            deep += std::string(k, '\t') + "P\n";
            deepest += "\\P";
        }
        return deep + ";\n" + deepest + "]\nab\n;\n";
    };
    Loaded tall = LoadText(dir, deepFile(5000));
    ASSERT_TRUE(tall.ok);
    EXPECT_EQ(1u, tall.data.vecItems[4999].size());
    // The parent's header, one "\P" shorter, is not in the file, and a header that merely begins
    // the same way must not count.
    EXPECT_TRUE(tall.data.vecItems[4998].empty());
    Loaded taller = LoadText(dir, deepFile(10000));
    EXPECT_FALSE(taller.ok);
    EXPECT_TRUE(taller.data.vecPages.empty());

    // A 4 MB root name shared by a million pages that all have the same long path.
    const std::string root(4 << 20, 'r');
    std::string shared = "[main]\n" + root + "\n";
    // The root name stands twice in the file, in the list and in the header, which with three
    // million bytes of page lines makes about 11.4 million bytes, under the limit. Building the
    // path afresh for each page would copy the 4 MB name a million times.
    for (int k = 0; k < 1000000; ++k) shared += "\tX\n";
    Loaded one = LoadText(dir, shared + ";\n[\\" + root + "\\X]\nab\n;\n");
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(1u, one.data.vecItems[1].size());
    EXPECT_EQ(1u, one.data.vecItems[1000000].size());
}

// The file is only about 1 MB, but the rows grow with the square of the pages: the last page has
// 1, the one before it 3, and together they come to nearly 900 million. Load must give up on that
// count and not on the file size.
TEST(AttribDataBadInput, OverlappingOpenSectionsTooLargeToHoldReadAsUnreadable)
{
    ScratchFolder dir;
    // 30,000 headers in a row and no ";": page k's rows are every later header.
    std::string pages = "[main]\nR\n", headers = "[\\R]\n";
    for (int k = 1; k < 30000; ++k) {
        pages += "\tP" + std::to_string(k) + "\n";
        headers += "[\\R\\P" + std::to_string(k) + "]\nx\t>>\tid\tST_HotKey\n";
    }
    Loaded r;
    r.ids = {"kept"};
    r.ok = r.data.Load(dir.Write("dat.txt", pages + ";\n" + headers), r.ids);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.data.vecPages.empty());
    EXPECT_TRUE(r.data.vecItems.empty());
    // The rows do hold hotkey ids, yet a failed load adds none and leaves the caller's earlier
    // entries in place.
    EXPECT_EQ((Fields{"kept"}), r.ids);
}

TEST(AttribDataFonts, RealDeviceContextFacesFillTheFontRows)
{
    J_AttribData data;
    {
        ScopedGetDC dc(nullptr);
        ASSERT_NE(nullptr, dc.get());
        // Has to run before the Load below, which copies the collected names into the font row.
        FillFontList(dc, data);
    }
    ASSERT_GT(data.setFonts.size(), 4u);
    size_t twins = 0;
    for (const auto& face : data.setFonts) {
        EXPECT_FALSE(face.empty());
        // GDI marks the vertical variant of a font with a leading "@", so the same name without it
        // should be in the set too. The machine needs at least one such font for this check.
        if (face[0] == '@' && data.setFonts.count(face.substr(1))) ++twins;
    }
    EXPECT_GT(twins, 0u) << "vertical faces come with their upright twins";

    std::string list;
    for (const auto& face : data.setFonts) list += face + "\\n";
    ScratchFolder dir;
    Fields ids;
    ASSERT_TRUE(data.Load(dir.Write("dat.txt", "[main]\nR\n;\n[\\R]\n中文字体\t\t>>\tstrFont\tComboBox\tstr\t\t\n;\n"), ids));
    // The two TABs at the end of the row make the empty fourth field that the list replaces; with
    // one TAB there would be three fields.
    ASSERT_EQ(4u, data.vecItems[0][0].vecRight.size());
    EXPECT_EQ(list, data.vecItems[0][0].vecRight[3]);

    LOGFONTA lf{};
    lstrcpyA(lf.lfFaceName, "Face");
    // Without a model to fill, the callback returns 0, which tells GDI to stop the enumeration; 1
    // asks for the next font. The text metrics may be null in both calls.
    EXPECT_EQ(0, EnumFontFamExProc(&lf, nullptr, 0, 0));
    EXPECT_EQ(1, EnumFontFamExProc(&lf, nullptr, 0, reinterpret_cast<LPARAM>(&data)));
    EXPECT_EQ(1u, data.setFonts.count("Face"));
}

} // namespace
