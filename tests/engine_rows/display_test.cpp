// The composition display string as the core receives it.
#include "EngineFixture.h"

TEST(CompDisplayEngine, PinyinOfTheFirstCandidateThenTheRawRest)
{
    // The blank between the syllables exists only in the display: five letters of input become six
    // bytes, and the display caret is 6.
    EngineRig rig;
    rig.Query("nihao");
    EXPECT_EQ(rig.core.display, "ni hao");
    EXPECT_EQ(rig.core.displayCaret, 6u);
    std::vector<std::string> t = rig.Trace();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "DISPLAY");
    EXPECT_EQ(t.back(), "UPDATE");

    // Caret after "ni": the libraries were asked for "ni" only.
    rig.Query("nihao", 2);
    EXPECT_EQ(rig.core.Calls(CoreSlot::QueryList).back().text, "ni");
    EXPECT_EQ(rig.core.display, "nihao");
    EXPECT_EQ(rig.core.displayCaret, 2u);
}

TEST(CompDisplayEngine, ConvertedTextComesFirst)
{
    EngineRig rig;
    rig.Query("nihao");
    uint32_t ni = rig.FindOnRow(0, "你");
    ASSERT_NE(ni, 0u);
    rig.engine->SelectCandClause(ni, LIST_CURRENT);
    // The display caret counts GBK bytes: two for the converted character and three for "hao" make
    // 5.
    EXPECT_EQ(rig.core.display, "你hao");
    EXPECT_EQ(rig.core.displayCaret, 5u);

    rig.Key(0, VK_UP);   // caret to the converted position: the blank stays
    // The core's caret counts input letters and the display caret counts bytes. Both are 2 here,
    // one for "ni" and the other for the two-byte character.
    EXPECT_EQ(rig.core.Caret(), 2u);
    EXPECT_EQ(rig.core.display, "你hao ");
    EXPECT_EQ(rig.core.displayCaret, 2u);
}

TEST(CompDisplayEngine, ToneMarksAndDoublePinyin)
{
    // Marked vowels take two bytes in GBK, so the first caret is 3 + 1 + 4 = 8. With double pinyin
    // the caret stays at 5, the end of "ni hk", and the bracketed reading lies after it.
    struct Case {
        uint32_t options;
        const char* input;
        const char* want;
        uint32_t caret;
    } cases[] = {
        {OPT_TONEMARKS, "nihao", "nǐ hǎo", 8},
        {OPT_DOUBLEPINYIN, "nihk", "ni hk  [ ni hao ]", 5},
        {OPT_DOUBLEPINYIN | OPT_TONEMARKS, "nihk", "ni hk  [ nǐ hǎo ]", 5},
    };
    for (const Case& c : cases) {
        EngineRig rig(RefCoreSetup().WithOptions(c.options));
        rig.Query(c.input);
        EXPECT_EQ(rig.core.display, c.want) << Show(rig.core.display);
        EXPECT_EQ(rig.core.displayCaret, c.caret) << c.input;
    }
}

TEST(CompDisplayEngine, NonPinyinLibraryShowsTheRawInput)
{
    // The same raw text would result from a failed lookup, so the test also checks that library 1
    // is still the current one.
    RefCoreSetup s;
    s.curList = 1;
    EngineRig rig(s);
    rig.Query("zg");
    EXPECT_EQ(rig.core.curList, 1u);
    EXPECT_EQ(rig.core.display, "zg");
    EXPECT_EQ(rig.core.displayCaret, 2u);
}

TEST(CompDisplayEngine, InputShorterThanTheConvertedPartIsReadOnlyAsFarAsItGoes)
{
    EngineRig rig;
    rig.core.fillOnQuery = false;
    // The core replaced its input behind the engine's back.
    rig.engine->segments.Push("中国", "", "zhongguo", "");
    // The segment stands for eight letters but the input now has two. Reading the pending part
    // from offset 8 would run past the end, so it must come out empty; the display is the
    // converted text alone, four bytes long.
    rig.core.SetInput("ni");
    rig.core.ClearLog();
    rig.engine->UpdateCompStr(1);
    EXPECT_EQ(rig.core.display, "中国");
    EXPECT_EQ(rig.core.displayCaret, 4u);

    char pending[65];
    rig.engine->GetPendingInput(pending, sizeof(pending));
    EXPECT_STREQ(pending, "");
    EXPECT_EQ(rig.core.Caret(), 2u);   // moved to the end, not past it
}
