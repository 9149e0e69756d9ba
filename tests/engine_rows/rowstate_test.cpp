// What the rows hold against what the core receives: traditional characters,
// shortened rows, mixed pages over many libraries, the automatic switch that
// wraps, the web-address input and the width fixed by the first row.
#include <cstring>
#include "EngineFixture.h"

namespace {

// Stands for the system's mapping: every 你 becomes 妳, other text stays.
int MapNi(const char* src, int srcLen, char* dst, int dstLen)
{
    std::string s(src, static_cast<size_t>(srcLen));
    for (size_t p; (p = s.find("你")) != std::string::npos;) s.replace(p, 2, "妳");
    if (!dst) return static_cast<int>(s.size());
    const int n = static_cast<int>(s.size()) < dstLen ? static_cast<int>(s.size()) : dstLen;
    std::memcpy(dst, s.data(), static_cast<size_t>(n));
    return n;
}

struct MapperScope {
    explicit MapperScope(PFN_MapTraditional m) { J_CandList::SetTraditionalMapper(m); }
    ~MapperScope() { J_CandList::SetTraditionalMapper(nullptr); }
};

std::vector<std::string> Texts(const std::string& stem, size_t n)
{
    std::vector<std::string> v;
    for (size_t i = 0; i < n; ++i) v.push_back(stem + static_cast<char>('a' + i));
    return v;
}

} // namespace

TEST(Traditional, ReachesTheRowsAndThePageOfTheCore)
{
    MapperScope mapper(&MapNi);
    EngineRig rig(RefCoreSetup().WithOptions(0));
    rig.core.conversion |= CMODE_TRADITIONAL;
    rig.Query("ni");
    EXPECT_EQ(rig.RowTexts(0).at(0), "妳") << Show(rig.Row(0));
    EXPECT_EQ(rig.RowTexts(1).at(0), "妳好") << Show(rig.Row(1));   // code letters cut, then mapped
    EXPECT_EQ(rig.core.page, rig.RowTexts(0));

    // The mixed page maps its rows; the core gets the pinyin texts mapped and
    // the other libraries' texts as stored.
    rig.core.options = OPT_MIXEDPAGE;
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.RowTexts(0).at(0), "妳") << Show(rig.Row(0));
    EXPECT_EQ(rig.core.page.at(0), "妳");
    rig.core.conversion &= ~CMODE_TRADITIONAL;
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.RowTexts(0).at(0), "你");
}

// The core is handed the current library's page with the same cut as its row,
// also when that row was shortened by the first row's width, on any page.
TEST(RowRefresh, CoreReceivesExactlyTheCurrentRow)
{
    for (uint32_t cur : {0u, 1u, 2u}) {
        SCOPED_TRACE(cur);
        RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3).WithPage(4);
        s.curList = cur;
        EngineRig rig(s);
        rig.core.fillOnQuery = false;
        rig.core.SetListCandidates(0, {"一二三", "四五", "六"});           // fixes the width: 12 bytes
        rig.core.SetListCandidates(1, {"甲乙丙", "丁戊己", "庚辛壬", "癸子丑", "寅卯辰", "巳午未", "申酉戌", "亥一二"});
        rig.core.SetListCandidates(2, {"子zz", "丑zz", "寅zz", "卯zz", "辰zz"});   // code letters cut
        rig.core.SetInput("x");
        rig.engine->RefreshCandLists();
        ASSERT_EQ(rig.RowTexts(1).size(), 3u) << Show(rig.Row(1));   // 6 + 6 + 6 passes 12
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(rig.core.curList, cur);
            EXPECT_EQ(rig.core.page, rig.RowTexts(cur)) << Show(rig.core.page) << " / " << Show(rig.Row(cur));
            rig.engine->TurnPage(2);
            rig.engine->RefreshCandLists();
        }
    }
}

// Over three and more libraries, every page size: the mixed pages, one after
// the other, hold every candidate once, in display order.
TEST(MixedPage, PagesNeitherRepeatNorSkipOverManyLibraries)
{
    const std::vector<std::vector<std::string>> lists = {
        Texts("a", 3), Texts("b", 0), Texts("c", 2), Texts("d", 4), Texts("e", 1)};
    for (uint16_t pageSize = 1; pageSize <= 6; ++pageSize) {
        SCOPED_TRACE(pageSize);
        RefCoreSetup s = RefCoreSetup().WithLibraries(5).WithRows(5).WithPage(pageSize);
        s.options = OPT_MIXEDPAGE;
        s.codeMode = 0;   // the texts are letters
        s.listOrder = {3, 0, 4, 1, 2};
        EngineRig rig(s);
        rig.core.fillOnQuery = false;
        for (size_t k = 0; k < lists.size(); ++k) rig.core.SetListCandidates(k, lists[k]);
        rig.core.SetInput("x");
        std::vector<std::string> want;
        for (uint32_t id : s.listOrder) want.insert(want.end(), lists[id].begin(), lists[id].end());

        std::vector<std::string> rows, core, last;
        rig.engine->RefreshCandLists();
        for (uint32_t page = 0;; ++page) {
            ASSERT_EQ(rig.engine->nMixedPage, page);
            const std::vector<std::string> texts = rig.RowTexts(0);
            ASSERT_FALSE(texts.empty());
            for (size_t i = 0; i < texts.size(); ++i)
                EXPECT_EQ(rig.Row(0)[i], std::to_string(i + 1) + "." + texts[i]);   // numbers from 1 on each page
            EXPECT_EQ(rig.engine->vecMixedLists.size(), texts.size());
            rows.insert(rows.end(), texts.begin(), texts.end());
            last = texts;
            core.insert(core.end(), rig.core.page.begin(), rig.core.page.end());
            if (rows.size() >= want.size()) break;
            ASSERT_EQ(texts.size(), pageSize);
            rig.engine->OnPageKey(VK_NEXT);
        }
        EXPECT_EQ(rows, want);
        EXPECT_EQ(core, want);
        rig.engine->OnPageKey(VK_NEXT);   // the last page stays
        EXPECT_EQ(rig.RowTexts(0), last);
    }
}

// The current library has nothing and the next one with candidates stands in
// a row above it: the walk wraps, and the rows shown follow that row's place.
TEST(RowRefresh, AutomaticSwitchWrapsToARowAbove)
{
    struct Case {
        const char* name;
        std::vector<bool> filled;   // lists 0, 1, 2 (rows 0, 1, 2); list 2 is current
        uint32_t maxRows;
        uint32_t curRow, showRows, allRows;
    } cases[] = {
        {"wraps to row 0", {true, true, false}, 1, 0, 1, 0},
        {"wraps past an empty row 0 to row 1", {false, true, false}, 1, 1, 1, 0},
        {"two rows shown", {false, true, false}, 2, 1, 2, 0},
        {"no row allowed: all are shown", {false, true, false}, 0, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3);
        s.maxRows = c.maxRows;
        s.curList = 2;
        EngineRig rig(s);
        rig.core.fillOnQuery = false;
        for (size_t k = 0; k < 3; ++k) rig.core.SetListCandidates(k, c.filled[k] ? std::vector<std::string>{"甲"} : std::vector<std::string>{});
        rig.core.SetInput("x");
        rig.engine->RefreshCandLists();
        EXPECT_EQ(rig.engine->nCurRow, c.curRow);
        EXPECT_EQ(rig.core.curList, c.curRow);
        EXPECT_EQ(rig.engine->nShowRows, c.showRows);
        EXPECT_EQ(rig.engine->bAllRows, c.allRows);
        EXPECT_EQ(rig.core.page, std::vector<std::string>{"甲"});
        EXPECT_EQ(rig.engine->nLastList, 2u);
    }
}

TEST(WebAddress, TypingEmptiesEveryRowAndTheMixedPage)
{
    for (uint32_t mixed : {0u, OPT_MIXEDPAGE}) {
        SCOPED_TRACE(mixed);
        EngineRig rig(RefCoreSetup().WithOptions(OPT_WEBADDRESS | mixed));
        rig.Query("ni");
        ASSERT_FALSE(rig.Row(0).empty());
        rig.core.ClearLog();
        rig.core.ClearResults();
        uint8_t keyState[256] = {};
        rig.engine->ImeToAsciiEx(('.' << 8) | VK_OEM_PERIOD, 0, keyState);
        EXPECT_EQ(rig.core.Input(), "ni.");
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(rig.Row(i).empty()) << i;
        EXPECT_TRUE(rig.engine->vecMixedLists.empty());
        EXPECT_EQ(rig.core.clearedLists, (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_EQ(rig.core.Count(CoreSlot::QueryList), 0u);
    }
}

// A row without candidates fixes no width, even on page 0: a later row on
// page 0 is then not cut to an empty width.
TEST(RowRefresh, EmptyRowFixesNoWidth)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3).WithPage(2);
    EngineRig rig(s);
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(0, {});
    rig.core.SetListCandidates(1, {"甲", "乙", "丙"});   // two pages
    rig.core.SetListCandidates(2, {"子", "丑"});         // one page
    rig.core.SetInput("x");
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.RowTexts(2), (std::vector<std::string>{"子", "丑"}));
    // Page 1 of list 1 is the first row with candidates: no width is fixed
    // in this refresh, and list 2, still on page 0, keeps its page.
    rig.engine->OnPageKey(VK_NEXT);
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"丙"}));
    EXPECT_EQ(rig.RowTexts(2), (std::vector<std::string>{"子", "丑"}));
}
