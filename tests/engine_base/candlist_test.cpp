// Candidate lists over core-layout data: page arithmetic, the shared width
// rule, the mixed page, the pinyin group walk, code cutting, conversion.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/CallFuc.h"
#include "engine/CandList.h"
#include "refcore/CoreLayout.h"
#include "GbkText.h"
#include "refcore/RefCore.h"

namespace {

// Builds candidate lists over data in the core's layout and checks what they place into rows, send
// to the core and return from their getters. A fixture owns the data and points the list's pData
// at it, then Init sets page size and id; after that a test moves the page and calls FillPage,
// FillRange or a getter. Rows of one refresh share a width through the set and width variables
// that the caller passes from list to list. Calls to the core go through the global g_callFuc, so
// tests that use a core install its table first and empty it before the core is destroyed.
std::vector<std::string> Texts(size_t n, const std::string& stem = "c")
{
    std::vector<std::string> v;
    // Up to ten texts come out equally long, which keeps the width sums simple: Texts(6, "bb")
    // gives six texts of 3 bytes.
    for (size_t i = 0; i < n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

// A normal list over its own core-layout sequence.
struct NormalFixture {
    explicit NormalFixture(const std::vector<std::string>& texts, uint32_t pageSize = 5, uint32_t id = 1)
    {
        seq.Assign(texts);
        // The list reads the strings through this pointer and does not own them, so seq has to
        // live as long as list.
        list.pData = seq.get();
        list.Init(pageSize, id, 0);
    }
    CoreStringList seq;
    J_CandListNormal list;
};

// A pinyin list over PyCandData built by a reference core (whose callbacks are live).
struct PinyinFixture {
    explicit PinyinFixture(const RefPyAnswer& answer, uint32_t pageSize = 5)
    {
        core.SetPyCandidates(answer);
        J_CallFucSlots cb = core.Callbacks();
        g_callFuc.Assign(&cb, sizeof(cb));
        list.pData = core.PyData().get();
        // The last argument is 1 for a pinyin list and 0 for the normal ones.
        list.Init(pageSize, 0, 1);
        // Leaves only the calls made by the test itself in the log.
        core.ClearLog();
    }
    ~PinyinFixture()
    {
        // Empties the table rather than restoring the one that was there before, so a test that
        // had installed another core has none after this.
        J_CallFucSlots none{};
        g_callFuc.Assign(&none, sizeof(none));
    }
    RefCore core;
    J_CandListPY list;
};

// Collects the candidates sent since the last ClearLog, in the order sent. Callers that filled a
// row with notification earlier have to clear the log first.
std::vector<std::string> CandAdds(const RefCore& core, std::vector<uint32_t>* positions = nullptr)
{
    std::vector<std::string> texts;
    for (const CoreCall& c : core.log) {
        if (!c.IsSet(KBI_CAND, KBI_CAND_ADD)) continue;
        texts.push_back(c.text);
        // For this call the size field carries the candidate's place in the row, counted from 0,
        // not a byte count.
        if (positions) positions->push_back(c.size);
    }
    return texts;
}

// Writes every character twice: a mapping that changes the byte length.
int DoublingMap(const char* src, int srcLen, char* dst, int dstLen)
{
    std::string s;
    for (int i = 0; i < srcLen;) {
        // Steps by whole GBK characters so the two bytes of one stay together: "中国" becomes
        // "中中国国", 8 bytes instead of 4.
        const int n = static_cast<int>(GbkCharLen(src, static_cast<size_t>(srcLen), static_cast<size_t>(i)));
        s.append(src + i, n).append(src + i, n);
        i += n;
    }
    // A null destination only asks for the length, so the caller can size its buffer before the
    // real call.
    if (!dst) return static_cast<int>(s.size());
    // Copies what fits, possibly half a character, and writes no terminator; both are left to the
    // caller.
    int n = static_cast<int>(s.size()) < dstLen ? static_cast<int>(s.size()) : dstLen;
    std::memcpy(dst, s.data(), n);
    return n;
}

// "国" becomes "國", everything else stays: where the conversion is applied shows.
int GuoMap(const char* src, int srcLen, char* dst, int dstLen)
{
    std::string s(src, srcLen);
    const std::string from = "国", to = "國";
    // The search goes on behind the inserted text, so it ends even if the replacement held the
    // searched text. Both characters take two bytes in GBK, so the length stays the same.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    if (!dst) return static_cast<int>(s.size());
    int n = static_cast<int>(s.size()) < dstLen ? static_cast<int>(s.size()) : dstLen;
    std::memcpy(dst, s.data(), n);
    return n;
}

// Gives 0 to the length question as well as to the mapping itself.
int FailingMap(const char*, int, char*, int) { return 0; }

// The mapper is static, thus shared by all lists. The destructor takes it out even when an ASSERT
// leaves the test early. Scopes don't nest: the inner one would leave null behind, not the outer
// mapper.
struct MapperScope {
    explicit MapperScope(PFN_MapTraditional m) { J_CandList::SetTraditionalMapper(m); }
    ~MapperScope() { J_CandList::SetTraditionalMapper(nullptr); }
};

} // namespace

// Pages count from 0, so 10 candidates at 5 a page end on page 1: an exactly full page opens no
// empty one after it. An empty list still has page 0, with no items.
TEST(CandListPaging, LastPageAndItemCounts)
{
    struct {
        size_t count;
        uint32_t pageSize;
        uint32_t lastPage;
        std::vector<uint32_t> items;  // pages 0, 1, 2, ...
    } cases[] = {
        {0, 5, 0, {0, 0}},
        {12, 5, 2, {5, 5, 2, 2}},  // a page past the last gives the last page's value
        {10, 5, 1, {5, 5, 5}},
        {1, 1, 0, {1}},
        {3, 1, 2, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        NormalFixture f(Texts(c.count), c.pageSize);
        EXPECT_EQ(c.count, f.list.GetCount());
        EXPECT_EQ(c.lastPage, f.list.GetLastPage()) << c.count << "/" << c.pageSize;
        for (uint32_t p = 0; p < c.items.size(); ++p) {
            // SetPage takes pages past the end too; with 12 candidates page 3 is accepted and
            // GetPageItemCount answers 2, as for page 2.
            f.list.SetPage(p);
            EXPECT_EQ(c.items[p], f.list.GetPageItemCount()) << c.count << "/" << c.pageSize << " page " << p;
        }
    }
}

TEST(CandListPaging, InitAndPageSizeZero)
{
    NormalFixture f(Texts(3), 0, 7);
    EXPECT_EQ(1u, f.list.nPageSizeCfg);  // a page size of 0 is taken as 1
    EXPECT_EQ(1u, f.list.nCurPageSize);
    EXPECT_EQ(2u, f.list.GetLastPage());
    f.list.SetPage(2);
    // A leftover start value, to show that Init clears it along with the page.
    f.list.nBase = 9;
    f.list.Init(4, 3, 0);
    EXPECT_EQ(0u, f.list.GetPage());
    EXPECT_EQ(0u, f.list.nBase);
    EXPECT_EQ(3u, f.list.listId);
    EXPECT_EQ(4u, f.list.nCurPageSize);
}

TEST(CandListPaging, NullDataIsAnEmptyList)
{
    J_CandListNormal normal;
    J_CandListPY pinyin;
    for (J_CandList* l : {static_cast<J_CandList*>(&normal), static_cast<J_CandList*>(&pinyin)}) {
        l->Init(5, 1, 0);
        CandRow row;
        // The lists are asked to fix the width, but set has to stay 0 because nothing is placed.
        uint32_t set = 0, width = 0;
        // Filled with text, so the getter must write the terminator itself to pass the check on
        // buf.
        char buf[8] = "xxxxxxx";
        EXPECT_EQ(0u, l->GetCount());
        EXPECT_EQ(0u, l->GetLastPage());
        EXPECT_EQ(0u, l->GetPageItemCount());
        EXPECT_EQ(0u, l->FillPage(1, &set, &width, 0, row, 0, 0));
        EXPECT_EQ(0u, l->FillRange(0, 5, row, 0, 0, 0));
        EXPECT_TRUE(row.empty());
        EXPECT_EQ(0u, set);
        EXPECT_EQ("", l->GetCandText(buf, sizeof(buf), 0, 0));
        EXPECT_STREQ("", buf);
    }
    // A PyCandData whose elements are missing reads as empty too.
    PinyinFixture f({{{"你"}}, {{"A-"}}, {{"A-"}}, {{"4"}}});
    // The text element goes last. While it is there the candidate exists, so these getters must
    // come back empty because of their own missing element and not because the list is empty.
    f.core.SetPyElementNull(PYDATA_CODE);
    f.core.SetPyElementNull(PYDATA_PINYIN);
    f.core.SetPyElementNull(PYDATA_TONES);
    char buf[16] = "zzz";
    // A stale count that the getter has to overwrite with 0 even when it finds no pinyin.
    uint32_t syllables = 9;
    EXPECT_EQ("", f.list.GetCandCode(buf, sizeof(buf), 0, 0));
    EXPECT_STREQ("", buf);
    EXPECT_EQ("", f.list.GetCandPinyin(buf, sizeof(buf), 0, &syllables, nullptr, 0));
    EXPECT_EQ(0u, syllables);
    EXPECT_EQ("", f.list.GetCandTones(buf, sizeof(buf), 0, 0));
    f.core.SetPyElementNull(PYDATA_TEXT);
    EXPECT_EQ(0u, f.list.GetCount());
}

TEST(CandListWidth, FirstRowFixesTheWidthLaterRowsShrink)
{
    NormalFixture first({"aaaaa", "bbbbb"}, 5, 1);               // 10 bytes
    NormalFixture empty({}, 5, 2);
    NormalFixture later({"dddd", "eeee", "ffff", "gggg", "hhhh", "iiii", "jjjj"}, 5, 3);

    // setsWidth is the caller's request to fix the width; set and width are the answer that later
    // rows read.
    uint32_t set = 0, width = 0, setsWidth = 1;
    CandRow rows[3];
    J_CandList* lists[3] = {&empty.list, &first.list, &later.list};
    for (int i = 0; i < 3; ++i) {
        // The request is dropped only after a row has placed something, so an empty library in
        // front does not use it up.
        if (lists[i]->FillPage(setsWidth, &set, &width, 0, rows[i], 0, 0) > 0) setsWidth = 0;
    }
    EXPECT_TRUE(rows[0].empty());  // the empty library leaves the width to the next row
    EXPECT_EQ((CandRow{"1.aaaaa", "2.bbbbb"}), rows[1]);
    EXPECT_EQ(1u, set);
    // Two texts of 5 bytes; the "1." and "2." in front are not counted.
    EXPECT_EQ(10u, width);
    // With 4-byte texts the sum runs 4, 8, 12. The candidate that takes it past 10 is still placed
    // and ends the row, so three fit and not two.
    EXPECT_EQ((CandRow{"1.dddd", "2.eeee", "3.ffff"}), rows[2]);
    EXPECT_EQ(3u, later.list.nCurPageSize);
    EXPECT_EQ(5u, first.list.nCurPageSize);  // the first row is never shortened

    // The smaller page size governs the later pages and the page counts.
    EXPECT_EQ(2u, later.list.GetLastPage());
    later.list.SetPage(1);
    // Seven candidates at 3 a page give pages of 3, 3 and 1, and page 1 begins at index 3, "gggg".
    EXPECT_EQ(3u, later.list.GetPageItemCount());
    CandRow page1;
    EXPECT_EQ(3u, later.list.FillPage(0, &set, &width, 0, page1, 0, 0));
    EXPECT_EQ((CandRow{"1.gggg", "2.hhhh", "3.iiii"}), page1);
    later.list.SetPage(2);
    EXPECT_EQ(1u, later.list.GetPageItemCount());
}

TEST(CandListWidth, NotifyingTheCoreHandsOverExactlyTheRow)
{
    RefCore core;
    J_CallFucSlots cb = core.Callbacks();
    g_callFuc.Assign(&cb, sizeof(cb));
    NormalFixture first({"aaaaa", "bbbbb"});
    NormalFixture later({"dddd", "eeee", "ffff", "gggg"});
    uint32_t set = 0, width = 0;
    CandRow r1, r2, none;
    first.list.FillPage(1, &set, &width, 0, r1, 0, 0);
    later.list.FillPage(0, &set, &width, 0, r2, 0, 0);
    core.ClearLog();
    std::vector<uint32_t> positions;
    // With the fourth argument 1 the candidates go to the core and the row stays empty. The core
    // must get the same three that the shortened row showed, not the fourth.
    EXPECT_EQ(3u, later.list.FillPage(0, &set, &width, 1, none, 0, 0));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ((std::vector<std::string>{"dddd", "eeee", "ffff"}), CandAdds(core, &positions));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), positions);
    // The core is a local of this test, so its table has to be out of g_callFuc before the test
    // ends.
    J_CallFucSlots nothing{};
    g_callFuc.Assign(&nothing, sizeof(nothing));
}

TEST(CandListWidth, RowsOffPageZeroKeepTheirPageSize)
{
    // The first row that places candidates stands on page 1: no width is fixed.
    NormalFixture first(Texts(8, "aaaaaaaa"), 3);
    NormalFixture later(Texts(6, "bb"), 3);
    // With no width fixed, a list on page 0 keeps this size instead of going back to the
    // configured 3.
    later.list.nCurPageSize = 2;  // found in an earlier refresh
    first.list.SetPage(1);
    uint32_t set = 0, width = 0, setsWidth = 1;
    CandRow r1, r2;
    // Three candidates are placed, so setsWidth drops to 0, yet set stays 0 because the list is
    // not on page 0. The next row is then neither asked to fix a width nor bound by one.
    if (first.list.FillPage(setsWidth, &set, &width, 0, r1, 0, 0) > 0) setsWidth = 0;
    later.list.FillPage(setsWidth, &set, &width, 0, r2, 0, 0);
    EXPECT_EQ(3u, r1.size());
    EXPECT_EQ(0u, set);
    EXPECT_EQ(2u, later.list.nCurPageSize);
    EXPECT_EQ(2u, r2.size());

    // A row on a page other than 0 is never shortened by a fixed width.
    NormalFixture paged(Texts(9, "cccccccccc"), 3);
    paged.list.SetPage(1);
    set = 1;
    // One byte would end a page 0 row at its first candidate; on page 1 all three are placed.
    width = 1;
    CandRow r3;
    EXPECT_EQ(3u, paged.list.FillPage(0, &set, &width, 0, r3, 0, 0));
    EXPECT_EQ(3u, paged.list.nCurPageSize);
}

TEST(CandListMixed, RangesContinueAcrossLibraries)
{
    RefCore core;
    J_CallFucSlots cb = core.Callbacks();
    g_callFuc.Assign(&cb, sizeof(cb));
    NormalFixture a(Texts(3, "A"), 5, 1);
    NormalFixture b({"中文abc", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}, 5, 2);
    CandRow row;
    EXPECT_EQ(3u, a.list.FillRange(0, 5, row, 1, 1, 0));
    // The 5 is the size the whole row may reach, not a number for this list: three places are
    // taken, so two are left.
    EXPECT_EQ(2u, b.list.FillRange(0, 5, row, 1, 1, 0));
    // Numbers go on from the row's length. "中文abc" loses its trailing code here because the fifth
    // argument asks for the cut.
    EXPECT_EQ((CandRow{"1.A0", "2.A1", "3.A2", "4.中文", "5.B1"}), row);
    EXPECT_EQ(0u, b.list.nBase);
    std::vector<uint32_t> positions;
    // The core gets the stored text, uncut.
    EXPECT_EQ((std::vector<std::string>{"A0", "A1", "A2", "中文abc", "B1"}), CandAdds(core, &positions));
    // Positions count over the whole row, so the second library starts at 3.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4}), positions);

    // The getters read from nBase with the absolute flag.
    b.list.FillRange(4, 10, row = CandRow(), 0, 0, 0);
    EXPECT_EQ(4u, b.list.nBase);
    // Absolute flag 1 adds nBase: 4 + 1 is index 5. With flag 0 below, the start of page 0 is
    // added instead, giving index 1.
    EXPECT_EQ("B5", b.list.GetCandText(nullptr, 0, 1, 1));
    EXPECT_EQ("B1", b.list.GetCandText(nullptr, 0, 1, 0));

    // A start beyond the data places nothing and leaves nBase alone.
    CandRow more;
    EXPECT_EQ(0u, b.list.FillRange(11, 5, more, 0, 0, 0));
    EXPECT_EQ(4u, b.list.nBase);
    J_CallFucSlots nothing{};
    g_callFuc.Assign(&nothing, sizeof(nothing));
}

TEST(CandListPinyin, GroupWalkFromTheLastGroup)
{
    RefPyAnswer answer;
    // Candidates are numbered from the last group to the first, but forward inside a group. With
    // sizes 3, 2 and 4, numbers 0 to 3 are group three, 4 and 5 group two, 6 to 8 group one.
    answer.text = {{"g1a", "g1b", "g1c"}, {"g2a", "g2b"}, {"g3a", "g3b", "g3c", "g3d"}};
    answer.tones = {{"1", "2", "3"}, {"4", "5"}, {"6", "7", "8", "9"}};
    PinyinFixture f(answer, 4);
    EXPECT_EQ(9u, f.list.GetCount());
    struct { uint32_t n; const char* text; const char* tones; } cases[] = {
        {0, "g3a", "6"}, {3, "g3d", "9"}, {4, "g2a", "4"}, {6, "g1a", "1"}, {8, "g1c", "3"}, {9, "", ""},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        // A null buffer is allowed; the text then comes only as the return value.
        EXPECT_EQ(c.text, f.list.GetCandText(nullptr, 0, c.n, 0)) << c.n;
        // Tones are found by the same walk, so number n names the same candidate in both.
        EXPECT_EQ(c.tones, f.list.GetCandTones(nullptr, 0, c.n, 0)) << c.n;
        EXPECT_EQ(c.n < 9 ? 1u : 0u, J_CandListPY::GetNthCand(f.core.PyData().get()[PYDATA_TEXT], c.n, out));
    }
    f.list.SetPage(1);
    EXPECT_EQ("g2a", f.list.GetCandText(nullptr, 0, 0, 0));  // page 1 of 4 starts at candidate 4
    CandRow row;
    uint32_t set = 0, width = 0;
    EXPECT_EQ(4u, f.list.FillPage(0, &set, &width, 0, row, 0, 0));
    // The page runs over a group border: two candidates are left in the middle group, then the
    // first group follows.
    EXPECT_EQ((CandRow{"1.g2a", "2.g2b", "3.g1a", "4.g1b"}), row);
}

TEST(CandListPinyin, EmptyTextsAreSkippedButCounted)
{
    RefPyAnswer answer;
    answer.text = {{"x1", "x2"}, {}, {"y1", "", "y3"}};
    PinyinFixture f(answer, 3);
    // The empty text in the last group counts, the group without texts adds nothing: 2 + 0 + 3.
    EXPECT_EQ(5u, f.list.GetCount());
    CandRow row;
    uint32_t set = 0, width = 0;
    EXPECT_EQ(3u, f.list.FillPage(1, &set, &width, 0, row, 0, 0));
    // The row skips the empty text and goes on into the next group until three are placed. Row
    // places and candidate numbers therefore differ: "2.y3" is candidate 2, while number 1 returns
    // the empty text.
    EXPECT_EQ((CandRow{"1.y1", "2.y3", "3.x1"}), row);
    EXPECT_EQ("", f.list.GetCandText(nullptr, 0, 1, 0));
    EXPECT_EQ("y3", f.list.GetCandText(nullptr, 0, 2, 0));

    CandRow mixed{"1.a"};
    // One place of the three is taken already, so two more fit.
    EXPECT_EQ(2u, f.list.FillRange(0, 3, mixed, 1, 0, 0));
    EXPECT_EQ((CandRow{"1.a", "2.y1", "3.y3"}), mixed);
    std::vector<uint32_t> positions;
    EXPECT_EQ((std::vector<std::string>{"y1", "y3"}), CandAdds(f.core, &positions));
    // Positions follow the row's places, without a gap for the skipped text.
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), positions);
}

TEST(CandListPinyin, CodesAndPinyinThroughConvertCode)
{
    RefPyAnswer answer;
    answer.text = {{"你好"}};
    answer.code = {{"A-B-"}};
    answer.pinyin = {{"A-B<"}};
    answer.tones = {{"44"}};
    PinyinFixture f(answer);

    char buf[64];
    // The return value is the stored code; the buffer gets the readable form that the core makes
    // of it.
    EXPECT_EQ("A-B-", f.list.GetCandCode(buf, sizeof(buf), 0, 0));
    EXPECT_STREQ("ni hao", buf);  // one trailing blank removed

    char display[64];
    uint32_t syllables = 0;
    EXPECT_EQ("A-B<", f.list.GetCandPinyin(buf, sizeof(buf), 0, &syllables, nullptr, 0));
    // Unlike the code getter, this one keeps the blank at the end.
    EXPECT_STREQ("ni h ", buf);
    EXPECT_EQ(2u, syllables);

    f.core.options = OPT_DOUBLEPINYIN;
    // Under the double pinyin option a second buffer is filled as well, with its own size as the
    // last argument.
    EXPECT_EQ("A-B<", f.list.GetCandPinyin(buf, sizeof(buf), 0, &syllables, display, 0, sizeof(display)));
    EXPECT_STREQ("ni h ", display);
    EXPECT_STREQ("ni h ", buf);  // typed-key form: abbreviated keys
    EXPECT_EQ(2u, syllables);
    // back() needs at least one entry, so the test stops here if the core was not asked.
    ASSERT_FALSE(f.core.Calls(CoreSlot::ConvertCode).empty());
    EXPECT_EQ(CONVERT_TYPED, f.core.Calls(CoreSlot::ConvertCode).back().mode);

    // Small caller buffers get what fits; the core writes into our own large buffer.
    char small[4];
    EXPECT_EQ("A-B-", f.list.GetCandCode(small, sizeof(small), 0, 0));
    // Four bytes hold three characters and the terminator, so "ni hao" is cut to "ni " with its
    // blank.
    EXPECT_STREQ("ni ", small);
    EXPECT_EQ("A-B<", f.list.GetCandPinyin(small, 3, 0, nullptr, nullptr, 0));
    EXPECT_STREQ("ni", small);

    // A code whose display form (600 bytes) outgrows a 512-byte caller buffer.
    std::string longCode;
    for (int i = 0; i < 200; ++i) longCode += "A-";
    answer.code = {{longCode}};
    // The list still holds the pointer taken in the fixture and sees the new candidates through
    // it.
    f.core.SetPyCandidates(answer);
    char work[512];
    EXPECT_EQ(longCode, f.list.GetCandCode(work, sizeof(work), 0, 0));
    // 511 characters and the terminator fill the buffer exactly.
    EXPECT_EQ(511u, std::strlen(work));
    EXPECT_EQ(0, std::strncmp(work, "ni ni ni ", 9));
}

TEST(CandListText, NormalGetters)
{
    RefCore core;
    J_CallFucSlots cb = core.Callbacks();
    g_callFuc.Assign(&cb, sizeof(cb));
    core.SetInput("zhongguo");
    NormalFixture f({"中国zg", "种果zg", "重"}, 2);
    // Room for four bytes and the terminator: exactly two Chinese characters. The return value is
    // not cut, as the next check shows.
    char buf[5];
    EXPECT_EQ("中国zg", f.list.GetCandText(buf, sizeof(buf), 0, 0));
    EXPECT_STREQ("中国", buf);
    f.list.SetPage(1);
    EXPECT_EQ("重", f.list.GetCandText(buf, sizeof(buf), 0, 0));
    EXPECT_EQ("", f.list.GetCandText(buf, sizeof(buf), 1, 0));
    EXPECT_STREQ("", buf);
    // A normal list has no code per candidate, so the number is not looked at: 5 is past the three
    // texts and still gives the input.
    EXPECT_EQ("zhongguo", f.list.GetCandCode(buf, sizeof(buf), 5, 0));  // the whole input
    EXPECT_STREQ("zhon", buf);
    J_CallFucSlots nothing{};
    g_callFuc.Assign(&nothing, sizeof(nothing));
    EXPECT_EQ("", f.list.GetCandCode(buf, sizeof(buf), 0, 0));  // no input without a core
}

TEST(CandListText, CutCode)
{
    // The expected results follow from looking at even offsets only: the first lower-case letter
    // there ends the text. In "中国zgr" that is offset 4. Odd offsets are passed over, since the
    // second byte of a GBK character can have the value of a letter.
    struct { const char* in; const char* out; } cases[] = {
        {"中国zgr", "中国"},
        {"中z国", "中"},
        {"abc", ""},
        {"a中文", ""},
        {"1a2b", "1a2b"},      // every letter at an odd offset
        {"中国", "中国"},
        {"中国ZG", "中国ZG"},  // upper case is no code
        {"", ""},
    };
    for (const auto& c : cases) {
        char buf[32];
        // CutCode shortens the text in place, so it needs a writable copy.
        std::strcpy(buf, c.in);
        J_CandList::CutCode(buf);
        EXPECT_STREQ(c.out, buf) << c.in;
    }
}

TEST(CandListText, TraditionalMapping)
{
    char buf[16];
    std::strcpy(buf, "中国");
    J_CandList::ToTraditional(buf, sizeof(buf));  // the system's mapping (Wine keeps the text)
    // Only the length is checked, as the characters depend on the system's mapping.
    EXPECT_EQ(4u, std::strlen(buf));
    {
        MapperScope scope(DoublingMap);
        char small[8];
        std::strcpy(small, "中国");
        J_CandList::ToTraditional(small, sizeof(small));  // 8 mapped bytes into 8: cut to whole characters
        // One of the 8 bytes is for the terminator. The 7 left would split the fourth character,
        // so three remain.
        EXPECT_STREQ("中中国", small);
    }
    {
        MapperScope scope(FailingMap);
        std::strcpy(buf, "中国");
        J_CandList::ToTraditional(buf, sizeof(buf));
        // A mapping that yields nothing leaves the text as it was.
        EXPECT_STREQ("中国", buf);
    }

    // Where the conversion applies: rows always; the mixed page's core copy
    // only for the pinyin list.
    MapperScope scope(GuoMap);
    RefCore core;
    J_CallFucSlots cb = core.Callbacks();
    g_callFuc.Assign(&cb, sizeof(cb));
    NormalFixture normal({"中国zg"});
    CandRow row;
    uint32_t set = 0, width = 0;
    normal.list.FillPage(1, &set, &width, 0, row, 1, 1);
    EXPECT_EQ(CandRow{"1.中國"}, row);
    // Width is measured after the cut: 4 bytes, where the stored text has 6.
    EXPECT_EQ(4u, width);
    core.ClearLog();
    normal.list.FillPage(0, &set, &width, 1, row, 1, 1);
    // FillPage sends the core the cut and converted text, unlike FillRange below, which sends a
    // normal list's stored text.
    EXPECT_EQ(std::vector<std::string>{"中國"}, CandAdds(core));
    core.ClearLog();
    CandRow mixed;
    normal.list.FillRange(0, 5, mixed, 1, 1, 1);
    EXPECT_EQ(CandRow{"1.中國"}, mixed);
    EXPECT_EQ(std::vector<std::string>{"中国zg"}, CandAdds(core));

    RefPyAnswer answer;
    answer.text = {{"中国zg"}};
    // From here g_callFuc belongs to py.core. Its destructor runs before core's and empties the
    // table, so this test needs no reset of its own.
    PinyinFixture py(answer);
    CandRow pyRow;
    py.list.FillRange(0, 5, pyRow, 1, 1, 1);
    EXPECT_EQ(CandRow{"1.中國zg"}, pyRow);  // the pinyin list never cuts
    EXPECT_EQ(std::vector<std::string>{"中國zg"}, CandAdds(py.core));
}

TEST(CandListText, LongTextsAreCutToTheWorkBuffer)
{
    std::string chinese;
    for (int i = 0; i < 300; ++i) chinese += "中";
    NormalFixture f({chinese, "x"});
    CandRow row;
    uint32_t set = 0, width = 0;
    EXPECT_EQ(2u, f.list.FillPage(1, &set, &width, 0, row, 0, 0));
    ASSERT_EQ(2u, row.size());
    // The number takes two of these bytes, leaving at most 509, so the visible text has no more
    // than 254 whole characters.
    EXPECT_LE(row[0].size(), 511u);
    EXPECT_EQ("1.", row[0].substr(0, 2));
    EXPECT_EQ(0u, (row[0].size() - 2) % 2);  // whole characters only
    // Measured before the number is put in front, so the text is cut less here than in the row:
    // 510 is the largest even length below 512.
    EXPECT_EQ(510u + 1u, width);             // 510 bytes of the cut text + "x"
    EXPECT_EQ(chinese, f.list.GetCandText(nullptr, 0, 0, 0));  // the getter returns the whole text
}
