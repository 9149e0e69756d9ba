// The callback operations: what each sends to the core, and what each gives
// when the core left its slot empty.
#include <gtest/gtest.h>
#include <functional>
#include "engine/CallFuc.h"
#include "engine/CandList.h"
#include "refcore/RefCore.h"

namespace {

// Runs the wrappers of the global object g_callFuc first against a recording reference core and
// then against tables with empty slots. The scope object installs the core's table, a test calls a
// wrapper, and the core's log or public fields show what arrived. g_callFuc is shared by the whole
// process, so a table has to be assigned before the wrappers are used and emptied again while the
// core still exists. The last test builds no core and assigns its tables by hand.
struct CoreScope {
    CoreScope()
    {
        J_CallFucSlots cb = core.Callbacks();
        // cb is gone when the constructor ends; this works because g_callFuc keeps its own copy of
        // the table in slots.
        g_callFuc.Assign(&cb, sizeof(cb));
        core.ClearLog();
    }
    ~CoreScope()
    {
        J_CallFucSlots none{};
        // The destructor body runs before the member core is destroyed, so no wrapper can reach a
        // core that is gone.
        g_callFuc.Assign(&none, sizeof(none));
    }
    RefCore core;
};

// Reports success but leaves the output untouched, so a getter returns 0 or null only if it
// cleared its result before the call.
uint32_t SilentGetInfo(uint32_t, uint32_t, void*, uint32_t) { return 1; }

} // namespace

TEST(CallFuc, SetInfoOperations)
{
    CoreScope s;
    s.core.SetInput("nihao", 2);
    // Filled inside the SetCaret row, which captures it by reference, and compared after the loop.
    const char* input = nullptr;
    struct {
        const char* name;
        std::function<uint32_t()> op;
        // What the core should log for one call. A value of 0 means the value is not checked,
        // since some calls send text or no data.
        uint32_t category, id, size, value;
    } cases[] = {
        {"InsertChar", [] { return g_callFuc.InsertChar('a'); }, KBI_COMP, KBI_COMP_INSERTCHAR, 2, 'a'},
        {"Backspace", [] { return g_callFuc.DeleteChar(1); }, KBI_COMP, KBI_COMP_BACKSPACE, 0, 0},
        {"Delete", [] { return g_callFuc.DeleteChar(0); }, KBI_COMP, KBI_COMP_DELETE, 0, 0},
        {"ClearInput", [] { return g_callFuc.ClearInput(); }, KBI_COMP, KBI_COMP_CLEAR, 0, 0},
        {"Start", [] { return g_callFuc.StartComposition(); }, KBI_COMP, KBI_COMP_START, 0, 0},
        {"Update", [] { return g_callFuc.UpdateComposition(); }, KBI_COMP, KBI_COMP_UPDATE, 0, 0},
        {"SetCaret", [&] { input = g_callFuc.GetInputBuffer(); return g_callFuc.SetCaret(input, 3); },
         KBI_COMP, KBI_COMP_SETCARET, 3, 0},
        // The display's caret travels in the size field: 12 bytes, caret after byte 5.
        {"Display", [] { return g_callFuc.SetCompDisplay("ni hao ma ab", 5); }, KBI_COMP, KBI_COMP_DISPLAY, 5, 0},
        {"ClearCandList", [] { g_callFuc.ClearCandList(7); return 1u; }, KBI_CAND, KBI_CAND_CLEAR, 4, 7},
        {"CandListDone", [] { return g_callFuc.CandListDone(); }, KBI_CAND, KBI_CAND_DONE, 0, 0},
        {"Commit", [] { return g_callFuc.Commit("abc", 3); }, KBI_RESULT, KBI_RESULT_COMMIT, 3, 0},
        {"ToggleConversion", [] { return g_callFuc.ToggleConversion(IME_CMODE_SOFTKBD); }, KBI_CTX,
         KBI_CTX_TOGGLECONVERSION, 4, IME_CMODE_SOFTKBD},
        {"ToggleOption", [] { return g_callFuc.ToggleOption(OPT_TEMPENGLISH); }, KBI_CTX, KBI_CTX_TOGGLEOPTIONS, 4,
         OPT_TEMPENGLISH},
        {"CandAdd", [] { return g_callFuc.SetInfo(KBI_CAND, KBI_CAND_ADD, const_cast<char*>("X"), 2); }, KBI_CAND,
         KBI_CAND_ADD, 2, 0},
    };
    for (const auto& c : cases) {
        // Without this the count below would include the calls of the earlier rows. It empties
        // only the log: display and commits survive until the checks after the loop.
        s.core.ClearLog();
        EXPECT_EQ(1u, c.op()) << c.name;
        auto sets = s.core.SetInfoCalls();
        // An ASSERT, because sets[0] is read next and must exist. The SetCaret row also reads the
        // input buffer, but that is no SetInfo call, so its count is still 1.
        ASSERT_EQ(1u, sets.size()) << c.name;
        EXPECT_TRUE(sets[0].IsSet(c.category, c.id)) << c.name << ": " << sets[0].Describe();
        EXPECT_EQ(c.size, sets[0].size) << c.name;
        if (c.value) {
            EXPECT_EQ(c.value, sets[0].value) << c.name;
        }
    }
    // Compares addresses, not text: the wrapper hands out the core's own buffer.
    EXPECT_EQ(s.core.InputBuffer(), input);
    EXPECT_EQ("ni hao ma ab", s.core.display);
    EXPECT_EQ(5u, s.core.displayCaret);
    EXPECT_EQ(std::vector<std::string>{"abc"}, s.core.commits);
}

TEST(CallFuc, GettersAndOtherSlots)
{
    CoreScope s;
    // Length 5 and caret 2 differ, so a getter that asks for the wrong one is noticed.
    s.core.SetInput("zhong", 2);
    s.core.conversion = IME_CMODE_NATIVE | CMODE_TRADITIONAL;
    s.core.options = OPT_MIXEDPAGE;
    s.core.auxText = "aux";
    EXPECT_EQ(5u, g_callFuc.GetInputLength());
    EXPECT_EQ(2u, g_callFuc.GetCaret());
    EXPECT_STREQ("zhong", g_callFuc.GetInputBuffer());
    EXPECT_STREQ("aux", g_callFuc.GetAuxText());
    EXPECT_EQ(1u, g_callFuc.IsOpen());
    EXPECT_EQ(IME_CMODE_NATIVE | CMODE_TRADITIONAL, g_callFuc.GetConversion());
    EXPECT_EQ(OPT_MIXEDPAGE, g_callFuc.GetOptions());

    // The layout is written through the wrapper, then checked in the core and read back, which
    // covers both directions.
    g_callFuc.SetSoftKbLayout(3);
    EXPECT_EQ(3u, s.core.softKbLayout);
    EXPECT_EQ(3u, g_callFuc.GetSoftKbLayout());
    g_callFuc.SetSoftKbLayout(SOFTKB_NONE);
    EXPECT_EQ(SOFTKB_NONE, g_callFuc.GetSoftKbLayout());

    s.core.ClearLog();
    EXPECT_EQ(1u, g_callFuc.QueryList("ni", 2, QUERY_MODE_ALL));
    auto q = s.core.Calls(CoreSlot::QueryList);
    ASSERT_EQ(1u, q.size());
    EXPECT_EQ("ni", q[0].text);
    // For a query the log keeps the second argument in id.
    EXPECT_EQ(2u, q[0].id);
    EXPECT_EQ(QUERY_MODE_ALL, q[0].mode);

    char dst[64] = {};
    // Returns 1 for success, while ConvertCodeCount below returns the number of syllables: "A-B-"
    // is two codes, so 2. The blank after the last syllable stays in the text.
    EXPECT_EQ(1u, g_callFuc.ConvertCode("A-B-", dst));
    EXPECT_STREQ("ni hao ", dst);
    EXPECT_EQ(2u, g_callFuc.ConvertCodeCount("A-B-", dst));
    // back() is the call made by ConvertCodeCount, the later of the two.
    EXPECT_EQ(CONVERT_TYPED, s.core.Calls(CoreSlot::ConvertCode).back().mode);

    EXPECT_EQ(1u, g_callFuc.LearnPhrase(std::string("A-B-"), std::string("你好44"), 1));
    ASSERT_EQ(1u, s.core.learned.size());
    EXPECT_EQ("A-B-", s.core.learned[0].code);
    // Text and tones travel as one string, the tone digits directly behind the characters.
    EXPECT_EQ("你好44", s.core.learned[0].textAndTones);
    EXPECT_EQ(1u, s.core.learned[0].listId);

    J_CandListNormal list;
    list.Init(5, 9, 0);
    s.core.ClearResults();
    // This overload takes the list itself and sends its id, here the 9 given to Init.
    g_callFuc.ClearCandList(list);
    EXPECT_EQ(std::vector<uint32_t>{9}, s.core.clearedLists);
}

TEST(CallFuc, EmptySlotsAreNoOps)
{
    J_CallFucSlots none{};
    g_callFuc.Assign(&none, sizeof(none));
    // Known content, so that a write by either conversion would show.
    char dst[8] = "keep";
    EXPECT_EQ(0u, g_callFuc.QueryList("a", 0, 1));
    EXPECT_EQ(0u, g_callFuc.ConvertCode("A-", dst));
    EXPECT_EQ(0u, g_callFuc.ConvertCodeCount("A-", dst));
    EXPECT_STREQ("keep", dst);
    EXPECT_EQ(0u, g_callFuc.LearnPhrase("a", "b", 0));
    EXPECT_EQ(0u, g_callFuc.SetInfo(KBI_COMP, KBI_COMP_CLEAR, nullptr, 0));
    EXPECT_EQ(0u, g_callFuc.Commit("x", 1));
    EXPECT_EQ(0u, g_callFuc.InsertChar('a'));
    EXPECT_EQ(0u, g_callFuc.CandListDone());
    EXPECT_EQ(nullptr, g_callFuc.GetInputBuffer());
    EXPECT_EQ(nullptr, g_callFuc.GetAuxText());
    EXPECT_EQ(0u, g_callFuc.GetInputLength());
    EXPECT_EQ(0u, g_callFuc.IsOpen());
    EXPECT_EQ(0u, g_callFuc.GetConversion());
    EXPECT_EQ(0u, g_callFuc.GetSoftKbLayout());
    // These two return nothing to compare; getting past them with null slots is the check.
    g_callFuc.SetSoftKbLayout(2);
    g_callFuc.ClearCandList(1);

    // A core whose GetInfo answers nothing yields 0 and null, never a stale value.
    J_CallFucSlots silent{};
    silent.GetInfo = SilentGetInfo;
    g_callFuc.Assign(&silent, sizeof(silent));
    EXPECT_EQ(0u, g_callFuc.GetOptions());
    EXPECT_EQ(0u, g_callFuc.GetCaret());
    EXPECT_EQ(nullptr, g_callFuc.GetInputBuffer());
    // Takes SilentGetInfo out again, so later tests don't inherit it, and gives the null-table
    // check below a known starting state.
    g_callFuc.Assign(&none, sizeof(none));

    // A null table changes nothing.
    g_callFuc.Assign(nullptr, 48);
    EXPECT_EQ(nullptr, g_callFuc.slots.GetInfo);
}
