// Row refresh per library and mixed, the current library's choice, rows shown,
// page turning and list switching, against the reference core.
#include "EngineFixture.h"

TEST(RowRefresh, EveryLibraryFormatsItsPageUnderTheFirstRowsWidth)
{
    EngineRig rig;
    rig.Query("ni");
    // Row 0 (pinyin) fixes the width at its 10 bytes of text.
    EXPECT_EQ(rig.Row(0), (CandRow{"1.你", "2.尼", "3.泥", "4.拟", "5.逆"})) << Show(rig.Row(0));
    // Code letters cut; 6 bytes fit.
    EXPECT_EQ(rig.Row(1), (CandRow{"1.你好", "2.你"})) << Show(rig.Row(1));
    // 4 + 6 + 6 passes 10 with the third text: the row ends there.
    EXPECT_EQ(rig.Row(2), (CandRow{"1.你的", "2.你们的", "3.你好啊"})) << Show(rig.Row(2));
    EXPECT_EQ(rig.engine->nCurRow, 0u);
    EXPECT_EQ(rig.engine->nShowRows, 3u);
    EXPECT_EQ(rig.engine->bAllRows, 1u);
    EXPECT_EQ(rig.engine->bPerListRows, 1u);

    // The current library's page went to the core, numbered 0.. in order.
    EXPECT_EQ(rig.core.page, (std::vector<std::string>{"你", "尼", "泥", "拟", "逆"}));
    EXPECT_TRUE(rig.core.pageOrderOk);
    std::vector<std::string> t = rig.Trace();
    // Keeps the index below from wrapping: size() is unsigned, so with fewer than three entries
    // size() - 3 would become a huge number. DONE is expected third from the end, so two more
    // entries follow it.
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[t.size() - 3], "DONE");

    // The shortened page size governs that library's later pages too.
    rig.engine->TurnPage(2);
    rig.engine->RefreshCandLists();
    // Page 0 of this row ended after three texts, so page 1 has to start at the fourth candidate.
    // Starting it at the sixth, by the five texts that row 0 shows, would skip candidates that
    // never appeared.
    EXPECT_EQ(rig.RowTexts(2), (std::vector<std::string>{"你好世界", "你好吗"}));
}

// Rows and list ids differ here: the order {2, 0, 1} puts list 2 in row 0, list 0 in row 1 and
// list 1 in row 2. In this default setup list 0 is the pinyin library, so SetListCandidates index
// k fills list k + 1; in the tests that use WithLibraries the index equals the list id.
TEST(RowRefresh, EmptyCurrentLibraryHandsOverToTheNextWithCandidates)
{
    RefCoreSetup s;
    s.listOrder = {2, 0, 1};
    EngineRig rig(s);
    RefCore* core = &rig.core;
    core->fillOnQuery = false;
    core->SetListCandidates(0, {"甲", "乙"});   // list 1
    rig.engine->RefreshCandLists();
    EXPECT_EQ(core->curList, 1u);
    EXPECT_EQ(rig.engine->nCurRow, 2u);
    EXPECT_EQ(core->page, (std::vector<std::string>{"甲", "乙"}));
    // The automatic switch moves curList but leaves nLastList at 0, the list it started from. The
    // next refresh depends on that.
    EXPECT_EQ(rig.engine->nLastList, 0u);

    // The next refresh starts again from the list chosen last, and the walk
    // wraps from the last row to the first.
    core->SetListCandidates(0, {});
    core->SetListCandidates(1, {"丙"});        // list 2
    rig.engine->RefreshCandLists();
    EXPECT_EQ(core->curList, 2u);
    // Starting from list 0 again, the walk finds list 1 empty and wraps to list 2, which stands in
    // row 0.
    EXPECT_EQ(rig.engine->nCurRow, 0u);
}

TEST(RowRefresh, RepeatedListIdInTheDisplayOrderDoesNotHang)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3);
    s.listOrder = {0, 0, 1};
    s.curList = 1;
    EngineRig rig(s);
    rig.core.fillOnQuery = false;
    rig.engine->RefreshCandLists();   // nothing anywhere: the current list stays
    EXPECT_EQ(rig.core.curList, 1u);
    EXPECT_TRUE(rig.core.page.empty());

    rig.core.SetListCandidates(0, {"甲"});
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.core.curList, 0u);
    // List 0 stands in rows 0 and 1 of this order; the current row is its first place.
    EXPECT_EQ(rig.engine->nCurRow, 0u);
}

TEST(RowRefresh, ShortDisplayOrderLeavesTheRemainingRowsEmpty)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3);
    // Two ids for three rows: row 0 holds list 2, row 1 holds list 1, and list 0 has candidates
    // but no row.
    s.listOrder = {2, 1};
    s.curList = 1;
    EngineRig rig(s);
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(0, {"甲"});
    rig.core.SetListCandidates(1, {"乙"});
    rig.core.SetListCandidates(2, {"丙"});
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.RowTexts(0), (std::vector<std::string>{"丙"}));
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"乙"}));
    EXPECT_TRUE(rig.Row(2).empty());   // no repeated library in the row the order does not name
    EXPECT_EQ(rig.engine->nCurRow, 1u);

    rig.Key('\t', VK_TAB);   // the walk goes round the named rows only
    // List 1 stands in row 1, the last named row, so Tab wraps to row 0, which is list 2.
    EXPECT_EQ(rig.core.curList, 2u);
    rig.Key('\t', VK_TAB);
    EXPECT_EQ(rig.core.curList, 1u);
}

// What counts is the number of non-empty rows above the current one, not its row index. While that
// number is below maxRows, maxRows rows are shown; otherwise all of them are.
TEST(RowRefresh, RowsShownFollowTheCurrentRowsPlaceAmongNonEmptyRows)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3);
    s.maxRows = 1;
    s.curList = 2;
    EngineRig rig(s);
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(2, {"丙"});
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.engine->nCurRow, 2u);
    // Rows 0 and 1 are empty, so row 2 has place 0 among the filled rows, and 0 is below the limit
    // of 1.
    EXPECT_EQ(rig.engine->nShowRows, 1u);
    EXPECT_EQ(rig.engine->bAllRows, 0u);

    rig.core.SetListCandidates(1, {"乙"});
    rig.engine->RefreshCandLists();
    // With list 1 filled, row 2 moves to place 1, which the limit of 1 no longer covers, so all
    // three rows are shown.
    EXPECT_EQ(rig.engine->nShowRows, 3u);
    EXPECT_EQ(rig.engine->bAllRows, 1u);

    // Emptying list 1 brings the place back to 0, so the mode bit alone is now the reason for
    // showing every row.
    rig.core.SetListCandidates(1, {});
    rig.core.conversion |= CMODE_ALLROWS;
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.engine->nShowRows, 3u);
    EXPECT_EQ(rig.engine->bAllRows, 1u);
}

TEST(RowRefresh, RowsAreSizedOnceAndNeverMoved)
{
    EngineRig rig;
    ASSERT_EQ(rig.engine->vecCandRows.size(), 3u);
    // The address of the first row shows whether the vector was reallocated; the size alone would
    // not reveal a move.
    const CandRow* rows = rig.engine->vecCandRows.data();
    rig.Query("nihao");
    rig.core.options |= OPT_MIXEDPAGE;
    rig.engine->RefreshCandLists();
    // A second initialisation on a live engine must also keep the existing rows in place.
    rig.engine->InitCallFuc(&rig.cfg, sizeof(rig.cfg), &rig.slots, sizeof(rig.slots));
    rig.core.options = 0;
    rig.Query("zhongguo");
    EXPECT_EQ(rig.engine->vecCandRows.data(), rows);
    EXPECT_EQ(rig.engine->vecCandRows.size(), 3u);
}

namespace {

// Two libraries with 3 and 4 candidates on a mixed page of five: 7 candidates make one full page
// and one page of two. Fixture filling on a query is switched off first, so SetInput cannot
// replace these lists.
struct MixedRig : EngineRig {
    MixedRig() : EngineRig(Setup())
    {
        core.fillOnQuery = false;
        core.SetListCandidates(0, {"甲", "乙", "丙"});
        core.SetListCandidates(1, {"子", "丑", "寅", "卯"});
        core.SetInput("x");
    }
    // Static because its result is the argument for the base constructor, which runs before the
    // MixedRig object is ready for use.
    static RefCoreSetup Setup()
    {
        RefCoreSetup s = RefCoreSetup().WithLibraries(2).WithRows(2);
        s.options = OPT_MIXEDPAGE;
        return s;
    }
};

} // namespace

TEST(MixedPage, RunsThroughTheLibrariesInDisplayOrder)
{
    MixedRig rig;
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.Row(0), (CandRow{"1.甲", "2.乙", "3.丙", "4.子", "5.丑"})) << Show(rig.Row(0));
    EXPECT_TRUE(rig.Row(1).empty());
    // One list id for each text on the page: three texts from list 0, then the first two from list
    // 1.
    EXPECT_EQ(rig.engine->vecMixedLists, (std::vector<uint32_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(rig.core.page, (std::vector<std::string>{"甲", "乙", "丙", "子", "丑"}));
    EXPECT_EQ(rig.engine->nCurRow, 0u);
    EXPECT_EQ(rig.engine->nShowRows, 1u);
    EXPECT_EQ(rig.engine->bAllRows, 1u);
    EXPECT_EQ(rig.engine->bPerListRows, 0u);

    rig.engine->OnPageKey(VK_NEXT);
    EXPECT_EQ(rig.engine->nMixedPage, 1u);
    EXPECT_EQ(rig.Row(0), (CandRow{"1.寅", "2.卯"})) << Show(rig.Row(0));
    EXPECT_EQ(rig.engine->vecMixedLists, (std::vector<uint32_t>{1, 1}));

    rig.engine->OnPageKey(VK_NEXT);   // the last page stays
    EXPECT_EQ(rig.engine->nMixedPage, 1u);

    // Sets a page past the end: 7 candidates at five a page end on page 1. The refresh must then
    // leave both the row and its list ids empty, so that neither keeps entries of an earlier page.
    rig.engine->nMixedPage = 2;
    rig.engine->RefreshCandLists();
    EXPECT_TRUE(rig.Row(0).empty());
    EXPECT_TRUE(rig.engine->vecMixedLists.empty());

    rig.core.SetListCandidates(0, {});
    rig.core.SetListCandidates(1, {});
    // Direction 4 goes to the last page. With no candidates at all that is page 0, so the unsigned
    // count must not be lowered below zero on the way.
    rig.engine->TurnPage(4);
    EXPECT_EQ(rig.engine->nMixedPage, 0u);
}

// With two texts a page, list 0 has a single page and list 1 has two. A page key reaches both, but
// list 0 stays where it is, so the movement shows in row 1 only.
TEST(Paging, AllLibrariesTurnTogetherAndStopAtTheirLastPage)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(2).WithRows(2).WithPage(2);
    EngineRig rig(s);
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(0, {"甲", "乙"});
    rig.core.SetListCandidates(1, {"子", "丑", "寅"});
    rig.core.SetInput("x");
    rig.engine->RefreshCandLists();
    rig.core.ClearLog();

    rig.engine->OnPageKey(VK_NEXT);
    EXPECT_EQ(rig.RowTexts(0), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"寅"}));
    // One key press gives one completion notice and one display update for all libraries together,
    // not one for each.
    EXPECT_EQ(rig.core.CountSet(KBI_CAND, KBI_CAND_DONE), 1u);
    EXPECT_EQ(rig.core.CountSet(KBI_COMP, KBI_COMP_DISPLAY), 1u);

    rig.engine->OnPageKey(VK_HOME);
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"子", "丑"}));
    rig.engine->OnPageKey(VK_END);
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"寅"}));
    rig.engine->OnPageKey(VK_PRIOR);
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"子", "丑"}));

    rig.core.ClearLog();
    rig.engine->OnPageKey(VK_LEFT);   // no paging key: no refresh
    EXPECT_EQ(rig.core.CountSet(KBI_CAND, KBI_CAND_DONE), 0u);
}

TEST(ListSwitch, TabMovesToTheNextLibraryWithCandidates)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(3).WithRows(3);
    EngineRig rig(s);
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(0, {"甲"});
    rig.core.SetListCandidates(2, {"丙"});
    rig.core.SetInput("x");
    rig.engine->RefreshCandLists();

    rig.Key('\t', VK_TAB);
    // List 1 is empty, so Tab passes over it from list 0 to list 2.
    EXPECT_EQ(rig.core.curList, 2u);
    // Unlike the automatic switch in a refresh, a Tab also records the list as the one chosen
    // last.
    EXPECT_EQ(rig.engine->nLastList, 2u);
    EXPECT_EQ(rig.engine->nCurRow, 2u);
    EXPECT_EQ(rig.core.page, (std::vector<std::string>{"丙"}));

    rig.Key('\t', VK_TAB);   // wraps past the end
    EXPECT_EQ(rig.core.curList, 0u);

    uint32_t id = 0;
    rig.engine->SwitchList(2, id);
    EXPECT_EQ(id, 2u);
    // Reset so that the 2 from the previous call cannot pass for this call's result.
    id = 0;
    rig.engine->SwitchList(3, id);
    EXPECT_EQ(id, 0u);
    // Starting at 1 tells the directions apart: a step back gives 0, a step forward would give 2.
    id = 1;
    rig.engine->NextListId(0, id);
    EXPECT_EQ(id, 0u);

    // A refresh puts the list chosen last back into the core's variable.
    rig.core.curList = 2;
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.core.curList, 0u);
}

// Leaving out an empty text makes row numbers and page positions differ: 好 is the second item of
// the page but carries number 1. Selection has to go by the row's numbers.
TEST(RowRefresh, EmptyPinyinTextIsSkippedInTheRowAndInItsNumbers)
{
    EngineRig rig;
    rig.core.fillOnQuery = false;
    RefPyAnswer a;
    a.text = {{"", "好"}};
    a.code = {{"A-", "B-"}};
    a.pinyin = {{"A-", "B-"}};
    a.tones = {{"4", "4"}};
    rig.core.SetPyCandidates(a);
    rig.core.SetInput("hao");
    rig.engine->RefreshCandLists();
    EXPECT_EQ(rig.Row(0), (CandRow{"1.好"}));
    EXPECT_EQ(rig.core.page, (std::vector<std::string>{"好"}));
    // The library still counts the empty text, so its page count is one more than the number of
    // texts in the row and in the core's page.
    EXPECT_EQ(rig.engine->GetCandList(0)->GetPageItemCount(), 2u);
    // The numbers are the row's: 2 names nothing, 1 the text shown as 1.
    rig.engine->SelectCandClause(2, LIST_CURRENT);
    // Taken as a page position, 2 would have committed 好. This is checked first, while the commit
    // list is still empty.
    EXPECT_TRUE(rig.core.commits.empty());
    rig.engine->SelectCandClause(1, LIST_CURRENT);
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"好"}));
}
