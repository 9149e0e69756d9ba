// Query, rows, display and selection through the real Trivasel.dll: the core
// sets its input, asks for a query with zemqkb_ResetKBInfo(0) and picks
// candidates with zemqkb_SelectCandClause. The DLL holds one engine, so the
// whole program shares one core.
#include <gtest/gtest.h>
#include "refcore/RefCore.h"

namespace {

class ExportsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plugin = new RefPlugin;
        core = new RefCore;
        ASSERT_TRUE(plugin->Loaded()) << plugin->Path();
        core->Init(*plugin);
    }
    static void TearDownTestSuite()
    {
        delete core;
        delete plugin;
        core = nullptr;
        plugin = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(plugin && plugin->Loaded());
        plugin->ResetKBInfo(1);
        core->options = 0;
        core->curList = 0;
        core->ClearLog();
        core->ClearResults();
    }
    void Query(const std::string& input)
    {
        core->SetInput(input);
        plugin->ResetKBInfo(0);
    }

    static RefPlugin* plugin;
    static RefCore* core;
};

RefPlugin* ExportsTest::plugin = nullptr;
RefCore* ExportsTest::core = nullptr;

} // namespace

TEST_F(ExportsTest, QueryFillsThePageAndLeavesTheDisplayToTheCore)
{
    Query("nihao");
    std::vector<CoreCall> q = core->Calls(CoreSlot::QueryList);
    ASSERT_EQ(q.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i].id, i);
        EXPECT_EQ(q[i].text, "nihao");
        EXPECT_EQ(q[i].mode, QUERY_MODE_ONE);
    }
    EXPECT_EQ(core->page, (std::vector<std::string>{"你好", "你", "尼", "泥", "拟"}));
    EXPECT_TRUE(core->pageOrderOk);
    // A query asked for by the core refills the lists only: the display
    // string is sent by the edits and selections that change it.
    for (const CoreCall& c : core->SetInfoCalls()) {
        EXPECT_FALSE(c.IsSet(KBI_COMP, KBI_COMP_DISPLAY));
        EXPECT_FALSE(c.IsSet(KBI_COMP, KBI_COMP_UPDATE));
    }
    EXPECT_TRUE(core->SetInfoCalls().back().IsSet(KBI_CAND, KBI_CAND_DONE));
}

TEST_F(ExportsTest, SelectionConvertsThenCommits)
{
    Query("nihao");
    plugin->SelectCandClause(2, LIST_CURRENT);   // 你: "hao" is left
    EXPECT_TRUE(core->commits.empty());
    EXPECT_EQ(core->Calls(CoreSlot::QueryList).back().text, "hao");
    EXPECT_EQ(core->display, "你hao");
    EXPECT_EQ(core->page.front(), "好");

    plugin->SelectCandClause(1, LIST_CURRENT);
    EXPECT_EQ(core->commits, (std::vector<std::string>{"你好"}));
    EXPECT_EQ(core->Input(), "");
}

TEST_F(ExportsTest, SelectionFromAnotherRow)
{
    Query("nihao");
    plugin->SelectCandClause(1, 2);
    EXPECT_EQ(core->commits, (std::vector<std::string>{"你好啊"}));
}

TEST_F(ExportsTest, NumbersOffThePageAreIgnored)
{
    Query("nihao");
    core->ClearLog();
    plugin->SelectCandClause(0, LIST_CURRENT);
    plugin->SelectCandClause(6, LIST_CURRENT);
    plugin->SelectCandClause(1, 9);
    EXPECT_TRUE(core->commits.empty());
    EXPECT_TRUE(core->SetInfoCalls().empty());
    EXPECT_EQ(core->Input(), "nihao");
}
