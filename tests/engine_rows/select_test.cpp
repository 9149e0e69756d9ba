// Candidate selection: segments, the partly converted pinyin input, learning,
// commits, selection keys without candidates or without input.
#include "EngineFixture.h"

namespace {

// Drives candidate selection in the engine and reads the outcome from the core behind it: commits,
// learned entries, remaining input and trace. Tests build an EngineRig, usually feed it input with
// Query, then press a key through Select or call SelectCandClause with a 1-based number and a
// library id. A pick either finishes the input and commits, or becomes a segment while the rest is
// queried again. The core's records pile up across picks, so a test that picks twice clears them
// before checking the second result.
void Select(EngineRig& rig, char key)
{
    rig.engine->OnSelectKey(static_cast<uint32_t>(key), key == ' ' ? VK_SPACE : static_cast<uint32_t>(key));
}

} // namespace

TEST(Selection, CandidateCoveringTheInputCommitsAndIsLearnedAsAWord)
{
    // One candidate that covers the whole input counts as a word, so only OPT_LEARNWORD records
    // it. OPT_LEARNPHRASE records text joined from several picks, as the next test shows.
    struct Case {
        uint32_t options;
        size_t learned;
    } cases[] = {{OPT_LEARNWORD, 1}, {OPT_LEARNPHRASE, 0}, {0, 0}};
    for (const Case& c : cases) {
        EngineRig rig(RefCoreSetup().WithOptions(c.options));
        rig.Query("nihao");
        Select(rig, ' ');
        EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"你好"}));
        EXPECT_EQ(rig.core.Input(), "");
        EXPECT_EQ(rig.engine->segments.Count(), 0u);
        // Must stop the test on a mismatch, because learned[0] is read below.
        ASSERT_EQ(rig.core.learned.size(), c.learned) << c.options;
        if (c.learned) {
            EXPECT_EQ(rig.core.learned[0].code, "A-B-");
            EXPECT_EQ(rig.core.learned[0].textAndTones, "你好44");
            EXPECT_EQ(rig.core.learned[0].listId, 0u);
        }
    }
}

// Picking "你" uses up only "ni", so nothing is committed yet: it is kept as a segment, "hao" is
// queried, and the second pick commits the joined text. The learned entry equals the one a single
// pick of "你好" gives.
TEST(Selection, PartialPinyinCandidateQueriesTheRestThenCommitsBoth)
{
    EngineRig rig(RefCoreSetup().WithOptions(OPT_LEARNPHRASE));
    rig.Query("nihao");
    // Fixes the position that the '2' key relies on below.
    ASSERT_EQ(rig.FindOnRow(0, "你"), 2u) << Show(rig.Row(0));
    // Drops the trace of the first query, so that only queries caused by the pick are collected.
    rig.core.ClearLog();
    Select(rig, '2');
    EXPECT_TRUE(rig.core.commits.empty());
    EXPECT_EQ(rig.engine->segments.Count(), 1u);
    // The two letters of "ni"; the remaining three, "hao", are what the queries below carry.
    EXPECT_EQ(rig.engine->segments.ConvertedLength(), 2u);
    // Only the pinyin library goes on with a partly converted input.
    std::vector<std::string> q;
    for (const std::string& t : rig.Trace())
        if (t.rfind("Query", 0) == 0) q.push_back(t);
    EXPECT_EQ(q, (std::vector<std::string>{"Query 0 hao 0x1", "Query 1 hao 0xFFFFFFFF", "Query 2 hao 0xFFFFFFFF"}));
    EXPECT_EQ(rig.core.page.front(), "好");

    Select(rig, ' ');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"你好"}));
    ASSERT_EQ(rig.core.learned.size(), 1u);
    EXPECT_EQ(rig.core.learned[0].code, "A-B-");
    EXPECT_EQ(rig.core.learned[0].textAndTones, "你好44");
}

// With a library other than pinyin current, one pick commits whatever its length. The row shows
// "中国" without its trailing code letters; those reappear only in the learned code.
TEST(Selection, OtherLibrariesCommitAtOnceWithTheCodeLettersMovedToTheCode)
{
    RefCoreSetup s = RefCoreSetup().WithOptions(OPT_LEARNWORD);
    s.curList = 1;
    EngineRig rig(s);
    rig.Query("zg");
    ASSERT_EQ(rig.RowTexts(1).at(0), "中国");
    Select(rig, '1');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"中国"}));
    ASSERT_EQ(rig.core.learned.size(), 1u);
    EXPECT_EQ(rig.core.learned[0].code, "zgzg");   // the input, then the cut-off letters
    EXPECT_EQ(rig.core.learned[0].textAndTones, "中国");
    EXPECT_EQ(rig.core.learned[0].listId, 1u);

    // A pinyin candidate picked from another library's row commits that
    // library's text even with pinyin input left over.
    rig.core.curList = 0;
    rig.engine->nLastList = 0;
    rig.Query("nihao");
    rig.core.ClearResults();
    // Called directly because a selection key picks from the current list, while this needs
    // library 2 with pinyin still current.
    rig.engine->SelectCandClause(1, 2);
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"你好啊"}));
}

TEST(Selection, NumbersOffThePageSelectNothing)
{
    EngineRig rig;
    rig.Query("nihao");
    ASSERT_EQ(rig.engine->GetCandList(LIST_CURRENT)->GetPageItemCount(), 5u);
    // Valid numbers here are 1 to 5. The cases take both sides of that range, the value 0 - 1
    // wraps to, a library id that does not exist, and 0 for another library.
    struct Call {
        uint32_t number, listId;
    } calls[] = {{0, LIST_CURRENT}, {6, LIST_CURRENT}, {0xFFFFFFFF, LIST_CURRENT}, {1, 7}, {0, 1}};
    for (const Call& c : calls) {
        rig.core.ClearLog();
        rig.engine->SelectCandClause(c.number, c.listId);
        EXPECT_TRUE(rig.core.commits.empty()) << c.number << "/" << c.listId;
        EXPECT_EQ(rig.engine->segments.Count(), 0u) << c.number << "/" << c.listId;
        EXPECT_EQ(rig.core.Input(), "nihao");
        EXPECT_TRUE(rig.core.SetInfoCalls().empty());
    }
    Select(rig, '7');   // five on the page
    EXPECT_TRUE(rig.core.commits.empty());
    EXPECT_EQ(rig.core.Input(), "nihao");
}

TEST(Selection, MixedPageMapsThePositionToItsLibrary)
{
    RefCoreSetup s = RefCoreSetup().WithLibraries(1).WithRows(1).KeepCode();
    s.listCount = 2;
    s.maxRows = 2;
    s.options = OPT_MIXEDPAGE | OPT_LEARNWORD;
    EngineRig rig(s);
    // Keeps Query from filling the lists itself, so the candidates set by hand stay.
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(0, {"甲", "乙", "丙"});
    rig.core.SetListCandidates(1, {"子", "丑", "寅", "卯"});
    rig.Query("x");
    // The first page runs 甲 乙 丙 子 丑, so position 4 is the first candidate of library 1, and the
    // word must be learned under that id.
    Select(rig, '4');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"子"}));
    ASSERT_EQ(rig.core.learned.size(), 1u);
    EXPECT_EQ(rig.core.learned[0].listId, 1u);

    // Page 1 holds two candidates of the second library, from its third on.
    rig.Query("x");
    rig.engine->OnPageKey(VK_NEXT);
    ASSERT_EQ(rig.engine->vecMixedLists.size(), 2u);
    rig.core.ClearResults();
    Select(rig, '3');   // within that library's own page, past the mixed page
    EXPECT_TRUE(rig.core.commits.empty());
    EXPECT_EQ(rig.core.Input(), "x");
    // Two of library 1's four candidates were used on the first page, so position 1 here is its
    // third, 寅.
    Select(rig, '1');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"寅"}));
}

TEST(Selection, ZeroSelectsTheTenthCandidate)
{
    EngineRig rig(RefCoreSetup().WithLibraries(1).WithRows(1).WithPage(10).KeepCode());
    rig.core.fillOnQuery = false;
    // Eleven candidates on pages of ten: 十 closes the first page and 百 falls on the next, so '0'
    // has to mean number 10.
    rig.core.SetListCandidates(0, {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百"});
    rig.Query("x");
    Select(rig, '0');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"十"}));
}

// Without candidates, space commits the input as typed, case included, while a digit commits an
// empty text and clears the input. That is still one commit, hence a list with one empty string.
TEST(Selection, SelectionKeyOnAnEmptyPage)
{
    EngineRig rig(RefCoreSetup().WithLibraries(1).WithRows(1).KeepCode());
    rig.core.fillOnQuery = false;
    rig.Query("Ab");
    Select(rig, ' ');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"Ab"}));

    rig.Query("ab");
    rig.core.ClearResults();
    Select(rig, '1');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{""}));
    EXPECT_EQ(rig.core.Input(), "");

    // With converted segments their texts are committed, cut before the code letters.
    rig.Query("ab");
    rig.engine->segments.Push("你好", "", "", "");
    // The trailing "nhm" stands for code letters and is cut, leaving "吗"; the unconverted "ab" is
    // not committed either.
    rig.engine->segments.Push("吗nhm", "", "", "");
    rig.core.ClearResults();
    Select(rig, ' ');
    EXPECT_EQ(rig.core.commits, (std::vector<std::string>{"你好吗"}));
}

TEST(Selection, SelectionKeysWithoutInputAreTypedDirectly)
{
    struct Case {
        uint32_t conversion;
        char key;
        const char* want;
        uint32_t afterDigit;
    } cases[] = {
        {IME_CMODE_FULLSHAPE, ' ', "\xA1\xA1", 0},
        {IME_CMODE_FULLSHAPE | IME_CMODE_SYMBOL, '5', "\xA3\xB5", 0},
        {0, '5', "5", 1},
        {IME_CMODE_SYMBOL, '8', "8", 1},
        {0, '9', "9", 0},
        {0, '0', "0", 0},
        {0, ' ', " ", 0},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so bAfterDigit set by one key cannot carry over to the next.
        EngineRig rig(RefCoreSetup().WithLibraries(1).WithRows(1).KeepCode());
        rig.core.conversion = c.conversion;
        Select(rig, c.key);
        EXPECT_EQ(rig.core.commits, (std::vector<std::string>{c.want})) << c.key << " " << c.conversion;
        EXPECT_EQ(rig.engine->bAfterDigit, c.afterDigit) << c.key << " " << c.conversion;
        EXPECT_STREQ(rig.engine->szResult, c.want);
    }
}

TEST(Selection, LongCommittedTextIsCutOnACharacterBoundary)
{
    EngineRig rig(RefCoreSetup().WithLibraries(1).WithRows(1).KeepCode());
    rig.core.fillOnQuery = false;
    rig.core.SetListCandidates(0, {"国"});
    rig.Query("x");
    // 1 + 2 x 300 bytes: a cut at 511 bytes would leave the lead byte of a character.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "国";
    rig.engine->segments.Push(" " + many, "", "", "");
    Select(rig, '1');
    ASSERT_EQ(rig.core.commits.size(), 1u);
    const std::string& c = rig.core.commits[0];
    // The leading space puts characters at odd offsets, so 1 + 255 x 2 = 511 ends on a whole
    // character and the full limit is used.
    EXPECT_EQ(c.size(), 511u);
    EXPECT_EQ(c.substr(c.size() - 2), "国");

    rig.Query("x");
    rig.core.ClearResults();
    rig.engine->segments.Push(many, "", "", "");   // even: 255 whole characters, 510 bytes
    Select(rig, '1');
    ASSERT_EQ(rig.core.commits.size(), 1u);
    // Without the space, byte 511 would be the first half of the 256th character, so the cut drops
    // back by one.
    EXPECT_EQ(rig.core.commits[0].size(), 510u);
}
