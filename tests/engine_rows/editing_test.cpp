// Editing keys: letters, caret moves, Backspace and Delete with converted
// segments, Esc, Enter and the fourth-letter rules.
#include "EngineFixture.h"

namespace {

// Lists the query texts in call order. With the default three libraries one refresh adds three
// equal entries, which is why the tests below count in threes.
std::vector<std::string> Queries(const RefCore& core)
{
    std::vector<std::string> out;
    for (const CoreCall& c : core.Calls(CoreSlot::QueryList)) out.push_back(c.text);
    return out;
}

} // namespace

TEST(Editing, FirstLetterStartsTheCompositionAndQueriesEveryLibrary)
{
    EngineRig rig;
    rig.Type("n");
    // CLEAR and START must come before the first letter is inserted. The lists are then filled,
    // with one ADD for each page entry, and the display is sent last because it is built from the
    // first candidate.
    std::vector<std::string> want = {"CLEAR", "START", "INSERT n", "Query 0 n 0x1", "Query 1 n 0x1", "Query 2 n 0x1"};
    want.insert(want.end(), rig.core.page.size(), "ADD");
    want.insert(want.end(), {"DONE", "DISPLAY", "UPDATE"});
    EXPECT_EQ(rig.Trace(), want);
    EXPECT_FALSE(rig.core.page.empty());
    EXPECT_EQ(rig.core.compStarts, 1u);

    rig.core.ClearLog();
    rig.Type("i");   // the input is no longer empty: no second start
    EXPECT_EQ(rig.Trace().front(), "INSERT i");
    EXPECT_EQ(rig.core.Input(), "ni");
}

TEST(Editing, BackspaceOfTheLastLetterEndsTheComposition)
{
    EngineRig rig;
    rig.Type("n");
    rig.Key(8, VK_BACK);
    EXPECT_EQ(rig.core.Input(), "");
    // The composition is ended by committing an empty string, so one empty entry is expected, not
    // an empty list.
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{""}));
    EXPECT_TRUE(rig.Row(0).empty());
}

TEST(Editing, BackspaceDropsTheLastSegmentAtTheEndOrDeletesInsideThePendingPart)
{
    EngineRig rig;
    rig.Query("zhongguo");
    uint32_t zhong = rig.FindOnRow(0, "中");
    ASSERT_NE(zhong, 0u) << Show(rig.Row(0));
    rig.engine->SelectCandClause(zhong, LIST_CURRENT);
    // Choosing "中" uses up the five letters of "zhong" and leaves "guo" to be queried.
    ASSERT_EQ(rig.engine->segments.ConvertedLength(), 5u);
    EXPECT_EQ(Queries(rig.core).back(), "guo");

    rig.core.ClearLog();
    // At the end of the input Backspace undoes the conversion and removes no letter, so the core
    // gets no BACKSPACE and all eight letters are queried again.
    rig.Key(8, VK_BACK);   // caret at the end
    EXPECT_EQ(rig.engine->segments.Count(), 0u);
    EXPECT_EQ(rig.core.Input(), "zhongguo");
    EXPECT_EQ(Queries(rig.core), (std::vector<std::string>{"zhongguo", "zhongguo", "zhongguo"}));
    EXPECT_EQ(rig.core.CountSet(KBI_COMP, KBI_COMP_BACKSPACE), 0u);

    rig.engine->SelectCandClause(rig.FindOnRow(0, "中"), LIST_CURRENT);
    // Caret 7 lies between 'u' and 'o'. The letter before it, 'u', belongs to the pending part, so
    // it is deleted and the segment stays.
    rig.core.SetInput("zhongguo", 7);
    rig.core.ClearLog();
    rig.Key(8, VK_BACK);   // caret inside "guo"
    EXPECT_EQ(rig.engine->segments.Count(), 1u);
    EXPECT_EQ(rig.core.CountSet(KBI_COMP, KBI_COMP_BACKSPACE), 1u);
    EXPECT_EQ(rig.core.Input(), "zhonggo");
}

TEST(Editing, CaretKeys)
{
    EngineRig rig;
    rig.Query("nihao", 0);
    rig.core.ClearLog();
    rig.Key(0, VK_UP);   // at 0: nothing moves, nothing is queried
    EXPECT_TRUE(rig.core.Calls(CoreSlot::QueryList).empty());
    EXPECT_EQ(rig.core.CountSet(KBI_COMP, KBI_COMP_SETCARET), 0u);

    // The steps build on each other, each starting from the caret the last one left: Right moves
    // one letter, Down goes to the end, Left goes back over a syllable (5 - 3 = 2, then 2 - 2 = 0)
    // and Up goes to the start.
    struct Step {
        uint32_t vk;
        uint32_t caret;
    } steps[] = {{VK_RIGHT, 1}, {VK_DOWN, 5}, {VK_LEFT, 2}, {VK_LEFT, 0}, {VK_RIGHT, 1}, {VK_UP, 0}};
    rig.Query("nihao", 0);
    for (const Step& s : steps) {
        rig.core.ClearLog();
        rig.Key(0, s.vk);
        EXPECT_EQ(rig.core.Caret(), s.caret) << "vk " << s.vk;
        EXPECT_EQ(Queries(rig.core).size(), 3u) << "vk " << s.vk;   // moved: queried again
    }
    // Left by syllable: from 5 over "hao" (the first candidate covers all), then over "ni".
    rig.Query("nihao");
    rig.Key(0, VK_LEFT);
    EXPECT_EQ(rig.core.Caret(), 2u);
    EXPECT_EQ(Queries(rig.core).back(), "ni");
    rig.Key(0, VK_RIGHT);
    rig.Key(0, VK_RIGHT);   // "niha|o": the first candidate covers only "nih"
    // From 4 the caret goes back one letter to 3, not to the syllable start at 2.
    rig.Key(0, VK_LEFT);
    EXPECT_EQ(rig.core.Caret(), 3u);

    rig.core.SetInput("nihao", 5);
    rig.core.ClearLog();
    rig.Key(0, VK_RIGHT);   // at the end
    EXPECT_EQ(rig.core.CountSet(KBI_COMP, KBI_COMP_SETCARET), 0u);
}

TEST(Editing, CaretNeverMovesIntoTheConvertedPart)
{
    EngineRig rig;
    rig.core.fillOnQuery = false;
    // The segment covers the first two letters, so the converted position is 2 and only one letter
    // lies between it and the caret at 3.
    rig.engine->segments.Push("你", "A-", "ni", "4");
    rig.core.SetInput("nih", 3);
    // The first candidate's syllable "hao" is longer than the pending "h".
    RefPyAnswer a;
    a.text = {{"好"}};
    a.code = {{"B-"}};
    a.pinyin = {{"B-"}};
    a.tones = {{"4"}};
    rig.core.SetPyCandidates(a);
    // The candidates were put in the core directly, so the engine must take them over before
    // MoveCaret can measure the first one's last syllable.
    rig.engine->RefreshCandLists();
    // A full step over "hao" would give 3 - 3 = 0, inside the converted part, so the move stops at
    // 2.
    ASSERT_EQ(rig.engine->MoveCaret(1), 1u);
    EXPECT_EQ(rig.core.Caret(), 2u);

    // Back over the converted position drops the segment instead.
    ASSERT_EQ(rig.engine->MoveCaret(2), 1u);
    EXPECT_EQ(rig.engine->segments.Count(), 0u);
    EXPECT_EQ(rig.core.Caret(), 2u);
}

TEST(Editing, DeleteEscAndEnter)
{
    EngineRig rig;
    rig.Query("nihao", 2);
    // Delete removes the letter after the caret, the 'h' at offset 2, unlike Backspace, which
    // takes the one before it.
    rig.Key(0, VK_DELETE);
    EXPECT_EQ(rig.core.Input(), "niao");
    EXPECT_EQ(rig.core.CountSet(KBI_COMP, KBI_COMP_DELETE), 1u);

    // Esc with a converted segment: nothing is output.
    rig.Query("nihao");
    rig.engine->SelectCandClause(rig.FindOnRow(0, "你"), LIST_CURRENT);
    // FindOnRow gives 0 for a missing entry and such a selection is ignored, so this makes sure
    // there is a segment for Esc to discard.
    ASSERT_EQ(rig.engine->segments.Count(), 1u);
    // Earlier results are cleared so that the list holds only what the next key commits.
    rig.core.ClearResults();
    rig.Key(0, VK_ESCAPE);
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{""}));
    EXPECT_EQ(rig.core.Input(), "");
    EXPECT_EQ(rig.engine->segments.Count(), 0u);

    // Enter commits the raw input, converted part included.
    rig.Query("nihao");
    rig.engine->SelectCandClause(rig.FindOnRow(0, "你"), LIST_CURRENT);
    rig.core.ClearResults();
    rig.Key(0, VK_RETURN);
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"nihao"}));

    // In full shape Enter widens the letters: each becomes 0xA3 followed by its code plus 0x80, so
    // 'a' (0x61) ends in 0xE1 and 'b' in 0xE2.
    rig.core.conversion |= IME_CMODE_FULLSHAPE;
    rig.Query("ab");
    rig.core.ClearResults();
    rig.Key(0, VK_RETURN);
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"\xA3\xE1\xA3\xE2"}));
    EXPECT_EQ(rig.core.Input(), "");
}

TEST(Editing, FourthLetterRules)
{
    // Each case gives one candidate list per library, what should be committed after the fourth
    // letter, and the input left over. A commit or a clear empties the input; waiting keeps
    // "abcd". An empty commit list means nothing was sent, while one empty string means the
    // composition was ended without text.
    struct Case {
        const char* name;
        uint32_t options;
        uint32_t lists;
        std::vector<std::vector<std::string>> cands;
        std::vector<std::string> commits;
        const char* input;
    } cases[] = {
        {"one candidate commits", OPT_UNIQUECOMMIT, 1, {{"好"}}, {"好"}, ""},
        {"two candidates wait", OPT_UNIQUECOMMIT, 1, {{"好", "号"}}, {}, "abcd"},
        {"option off", 0, 1, {{"好"}}, {}, "abcd"},
        {"none clears", OPT_EMPTYCLEAR, 1, {{}}, {""}, ""},
        {"none kept without the option", OPT_UNIQUECOMMIT, 1, {{}}, {}, "abcd"},
        // The mixed page counts every library, not the current one alone.
        {"mixed counts all", OPT_UNIQUECOMMIT | OPT_MIXEDPAGE, 2, {{"好"}, {"号"}}, {}, "abcd"},
        {"mixed single", OPT_UNIQUECOMMIT | OPT_MIXEDPAGE, 2, {{}, {"号"}}, {"号"}, ""},
    };
    for (const Case& c : cases) {
        RefCoreSetup s = RefCoreSetup().WithLibraries(c.lists).WithRows(c.lists);
        s.options = c.options;
        EngineRig rig(s);
        // The candidates are set by hand below, so the queries sent while typing must not replace
        // them.
        rig.core.fillOnQuery = false;
        for (size_t k = 0; k < c.cands.size(); ++k) rig.core.SetListCandidates(k, c.cands[k]);
        rig.Type("abc");
        // The same candidates are in place after three letters, so this shows that the rules wait
        // for the fourth. In the mixed cases 1 + 1 candidates wait, while 0 + 1 commits even
        // though the one found is not in the first library.
        EXPECT_TRUE(rig.core.commits.empty()) << c.name;
        rig.Type("d");
        EXPECT_EQ(rig.core.commits, c.commits) << c.name;
        EXPECT_EQ(rig.core.Input(), c.input) << c.name;
    }
}
