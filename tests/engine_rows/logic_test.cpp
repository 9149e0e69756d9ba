// Row arithmetic, display assembly, tone marks and input walks over plain data.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/CandRows.h"
#include "engine/CompDisplay.h"
#include "engine/InputEditing.h"

using namespace candrows;

namespace {

ListOrder Order(const std::vector<uint32_t>& ids)
{
    ListOrder o;
    o.ids = ids.data();
    o.count = static_cast<uint32_t>(ids.size());
    return o;
}

std::string Hex(const std::string& s)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

} // namespace

TEST(ListOrderWalk, NextListIdWrapsBothWaysAndKeepsUnknownIds)
{
    const std::vector<uint32_t> ids = {2, 0, 1};
    const ListOrder o = Order(ids);
    EXPECT_EQ(NextListId(o, true, 2), 0u);
    EXPECT_EQ(NextListId(o, true, 1), 2u);   // last row wraps to the first
    EXPECT_EQ(NextListId(o, false, 2), 1u);  // first row wraps to the last
    EXPECT_EQ(NextListId(o, false, 0), 2u);
    EXPECT_EQ(NextListId(o, true, 7), 7u);
    EXPECT_EQ(NextListId(Order({}), true, 0), 0u);
}

TEST(ListOrderWalk, WalkStopsAtCandidatesOrBackAtTheStart)
{
    const std::vector<uint32_t> ids = {2, 0, 1};
    const ListOrder o = Order(ids);
    auto only1 = [](uint32_t id) { return id == 1; };
    auto none = [](uint32_t) { return false; };
    EXPECT_EQ(WalkToListWithCands(o, true, 2, 2, only1), 1u);
    EXPECT_EQ(WalkToListWithCands(o, false, 2, 2, only1), 1u);
    EXPECT_EQ(WalkToListWithCands(o, true, 0, 0, none), 0u);
}

TEST(ListOrderWalk, RepeatedIdInTheOrderEndsTheWalkAtTheStart)
{
    // From 1 the walk reaches 0, whose first place is row 0, and then cycles
    // between rows 0 and 1 without ever meeting 1 again.
    const std::vector<uint32_t> ids = {0, 0, 1};
    const ListOrder o = Order(ids);
    EXPECT_EQ(WalkToListWithCands(o, true, 1, 1, [](uint32_t) { return false; }), 1u);
    EXPECT_EQ(WalkToListWithCands(o, true, 1, 1, [](uint32_t id) { return id == 0; }), 0u);
}

TEST(ListOrderWalk, RowOfListIsTheFirstPlaceOrTheIdItself)
{
    const std::vector<uint32_t> ids = {2, 0, 1};
    EXPECT_EQ(RowOfList(Order(ids), 1), 2u);
    EXPECT_EQ(RowOfList(Order(ids), 9), 9u);
}

TEST(RowsShown, TableOfCases)
{
    struct Case {
        std::vector<bool> rows;
        uint32_t cur, maxRows;
        bool allRowsMode;
        uint32_t listCount, show, all;
    } cases[] = {
        {{false, false, true}, 2, 1, false, 3, 1, 0},   // v = 0
        {{false, true, true}, 2, 1, false, 3, 3, 1},    // v = 1 is past the limit
        {{true, true, true}, 0, 2, false, 3, 2, 0},
        {{true, true, true}, 1, 2, true, 3, 3, 1},      // every row shown by mode
        {{true, true, true}, 2, 3, false, 3, 3, 1},
        // A current row beyond the rows that exist: only those are counted.
        {{false, false, false}, 5, 1, false, 3, 3, 1},
        {{true, false, true}, 7, 9, false, 3, 9, 0},
    };
    for (const Case& c : cases) {
        ShownRows r = RowsToShow(c.rows, c.cur, c.maxRows, c.allRowsMode, c.listCount);
        EXPECT_EQ(r.nShowRows, c.show) << "cur " << c.cur << " max " << c.maxRows;
        EXPECT_EQ(r.bAllRows, c.all) << "cur " << c.cur << " max " << c.maxRows;
    }
}

TEST(PageTurning, TableOfCases)
{
    struct Case {
        uint32_t page, last, dir, want;
    } cases[] = {
        {0, 2, 1, 0}, {2, 2, 1, 1}, {0, 2, 2, 1}, {2, 2, 2, 2}, {1, 2, 3, 0}, {0, 2, 4, 2}, {1, 2, 9, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnedPage(c.page, c.last, c.dir), c.want) << c.page << "/" << c.dir;
    EXPECT_EQ(LastPageOf(0, 5), 0u);
    EXPECT_EQ(LastPageOf(7, 5), 1u);
    EXPECT_EQ(LastPageOf(10, 5), 1u);
}

TEST(MixedPage, PlaceCountsFromTheListsFirstCandidateOnThePage)
{
    const std::vector<uint32_t> mixed = {0, 0, 0, 2, 2};
    uint32_t entry = 99, place = 99;
    ASSERT_TRUE(MixedPlace(mixed, 4, entry, place));
    EXPECT_EQ(entry, 2u);
    EXPECT_EQ(place, 1u);
    ASSERT_TRUE(MixedPlace(mixed, 3, entry, place));
    EXPECT_EQ(entry, 0u);
    EXPECT_EQ(place, 3u);
    EXPECT_FALSE(MixedPlace(mixed, 0, entry, place));
    EXPECT_FALSE(MixedPlace(mixed, 6, entry, place));
}

TEST(ToneMarks, TableOfGbkBytes)
{
    EXPECT_EQ(Hex(compdisp::kToneMarks[0]), "A8 A1 A8 A2 A8 A3 A8 A4 ");
    EXPECT_EQ(Hex(compdisp::kToneMarks[1]), "A8 AD A8 AE A8 AF A8 B0 ");
    EXPECT_EQ(Hex(compdisp::kToneMarks[2]), "A8 A5 A8 A6 A8 A7 A8 A8 ");
    EXPECT_EQ(Hex(compdisp::kToneMarks[3]), "A8 A9 A8 AA A8 AB A8 AC ");
    EXPECT_EQ(Hex(compdisp::kToneMarks[4]), "A8 B1 A8 B2 A8 B3 A8 B4 ");
    EXPECT_EQ(Hex(compdisp::kToneMarks[5]), "A8 B5 A8 B6 A8 B7 A8 B8 ");
}

TEST(ToneMarks, VowelChoiceAndToneValues)
{
    struct Case {
        const char* stored;
        const char* display;
        const char* tones;
        const char* want;
        uint32_t marked;
    } cases[] = {
        {"A-B-", "ni hao ", "25", "nī hào ", 2},
        {"A-B-", "ni hao ", "\x02\x05", "nī hào ", 2},   // raw values as well as digits
        {"A-", "liu ", "4", "liǔ ", 1},                  // last of i, u, v
        {"A-", "gui ", "3", "guí ", 1},
        {"A-", "lve ", "5", "lvè ", 1},                  // e before the last-vowel rule
        {"A-", "ou ", "2", "ōu ", 1},
        {"A-", "yi ", "2", "yī ", 1},                    // the first byte never counts as i/u/v
        {"A-", "m ", "2", "m ", 0},                      // no vowel at all
        {"A-B-", "ni hao ", "14", "ni hǎo ", 1},         // 1 is the neutral tone
        {"A<B-", "n hao ", "44", "n hǎo ", 1},           // abbreviated syllable stays
        {"A<B<", "ni hao ", "44", "ni hao ", 0},         // ... even when it shows a vowel
        {"A-B<", "ni hao ", "44", "nǐ hao ", 1},
        {"A-", "in ", "2", "in ", 0},                    // a first byte i, u or v is never marked
        {"A-", "un ", "3", "un ", 0},
        {"A-", "vi ", "4", "vǐ ", 1},
        {"A-B-", "ni hao ", "4", "nǐ hao ", 1},          // syllables past the tones are copied unmarked
        {"A-B-C-", "ni hao ma ", "", "ni hao ma ", 0},
        {"A-", "zhuangzhuang ", "2", "", 0},             // no blank within 10 bytes
    };
    for (const Case& c : cases) {
        char out[512];
        uint32_t marked = compdisp::MarkTones(c.stored, c.display, c.tones,
                                              static_cast<uint32_t>(std::strlen(c.tones)), out, sizeof(out));
        EXPECT_STREQ(out, c.want) << c.display << " " << c.tones;
        EXPECT_EQ(marked, c.marked) << c.display << " " << c.tones;
    }
}

TEST(ToneMarks, OutputStopsBeforeASyllableThatDoesNotFit)
{
    char out[8];
    std::memset(out, 'x', sizeof(out));
    // "nī " is 4 bytes, "hào " 5: only the first fits in 7 bytes and the terminator.
    uint32_t marked = compdisp::MarkTones("A-B-", "ni hao ", "25", 2, out, sizeof(out));
    EXPECT_STREQ(out, "nī ");
    EXPECT_EQ(marked, 1u);
}

namespace {

struct DisplayCase {
    const char* name;
    compdisp::DisplayParts parts;
    const char* want;
    uint32_t caret;
};

compdisp::DisplayParts Parts(const char* joined, const char* input, uint32_t c, uint32_t v, bool pinyinCand,
                             const char* P = "", int64_t x = 0)
{
    compdisp::DisplayParts d;
    d.joined = joined;
    d.input = input;
    d.n = static_cast<uint32_t>(std::strlen(input));
    d.c = c;
    d.v = v;
    d.pinyinList = pinyinCand;
    d.pinyinCand = pinyinCand;
    d.P = P;
    d.x = x;
    return d;
}

} // namespace

TEST(CompDisplay, TableOfCases)
{
    compdisp::DisplayParts dp = Parts("", "nihk", 4, 0, true, "ni hk ", 2);
    dp.doublePinyin = true;
    dp.Q = "nǐ hǎo ";
    compdisp::DisplayParts dpEmpty = Parts("", "x", 1, 0, false);
    dpEmpty.doublePinyin = true;
    dpEmpty.pinyinList = true;
    const DisplayCase cases[] = {
        {"whole input covered", Parts("", "nihao", 5, 0, true, "ni hao ", 2), "ni hao", 6},
        {"caret inside", Parts("", "nihao", 2, 0, true, "ni ", 1), "nihao", 2},
        {"after a segment", Parts("你", "nihao", 5, 2, true, "hao ", 1), "你hao", 5},
        {"caret at the segment", Parts("你", "nihao", 2, 2, true, "hao ", 1), "你hao ", 2},
        {"tone marks count as extra bytes", Parts("", "nihao", 5, 0, true, "nǐ hǎo ", 4), "nǐ hǎo", 8},
        {"separator before the caret keeps the blank", Parts("", "xi'", 3, 0, true, "xi ", 1), "xi ", 3},
        {"apostrophe inside", Parts("", "xi'an", 5, 0, true, "xi an ", 2), "xi an", 5},
        {"not a pinyin page", Parts("中国", "zgnihao", 7, 2, false), "中国nihao", 9},
        {"double pinyin brackets", dp, "ni hk  [ nǐ hǎo ]", 5},
        {"double pinyin, empty page", dpEmpty, "x  [ ]", 1},
        // An empty pinyin covering nothing must not cut into the converted text.
        {"no blank to drop after a Chinese text", Parts("你", "ni", 2, 2, true, "", 0), "你", 2},
        {"nothing to drop in an empty display", Parts("", "ni", 2, 2, true, "", 0), "", 0},
        // A core count larger than the pinyin: nothing negative, the raw rest follows.
        {"count above the pinyin length", Parts("", "ab", 2, 0, true, "a ", 9), "a ab", 4},
    };
    for (const DisplayCase& c : cases) {
        char out[512];
        uint32_t caret = compdisp::BuildCompDisplay(c.parts, out, sizeof(out));
        EXPECT_STREQ(out, c.want) << c.name;
        EXPECT_EQ(caret, c.caret) << c.name;
    }
}

TEST(CompDisplay, CutsToTheBufferOnCharacterBoundaries)
{
    std::string joined;
    for (int i = 0; i < 300; ++i) joined += "国";
    compdisp::DisplayParts d = Parts("", "zhongguo", 8, 8, false);
    d.joined = " " + joined;   // odd offset: a byte-exact cut at 511 would split a character
    char out[512];
    uint32_t caret = compdisp::BuildCompDisplay(d, out, sizeof(out));
    EXPECT_EQ(std::strlen(out), 511u);
    EXPECT_EQ(std::string(out).back(), joined.back());
    EXPECT_EQ(caret, 511u);

    d.joined = joined;   // even: 510 bytes, the last character whole
    caret = compdisp::BuildCompDisplay(d, out, sizeof(out));
    EXPECT_EQ(std::strlen(out), 510u);
    EXPECT_EQ(caret, 510u);

    // The caret keeps its distance from the end but never goes below 0.
    char small[4];
    caret = compdisp::BuildCompDisplay(Parts("", "abcdefgh", 1, 0, false), small, sizeof(small));
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(caret, 0u);
}

TEST(InputState, ClampsConvertedLengthAndCaretToTheText)
{
    struct Case {
        const char* text;
        uint32_t len, caret, converted;
        uint32_t n, c, v;
    } cases[] = {
        {"nihao", 5, 5, 2, 5, 5, 2},
        {"ab", 2, 9, 8, 2, 2, 2},      // the core shortened its input under the segments
        {"ab", 10, 1, 0, 2, 1, 0},     // a length past the terminator
        {"abc", 2, 3, 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        inputedit::InputState s = inputedit::MakeInputState(c.text, c.len, c.caret, c.converted);
        EXPECT_EQ(s.n, c.n) << c.text;
        EXPECT_EQ(s.c, c.c) << c.text;
        EXPECT_EQ(s.v, c.v) << c.text;
    }
    inputedit::InputState none = inputedit::MakeInputState(nullptr, 5, 5, 5);
    EXPECT_EQ(none.n + none.c + none.v, 0u);
    EXPECT_STREQ(none.text, "");
}

TEST(InputWalk, ConsumedInputTable)
{
    struct Case {
        const char* input;
        uint32_t v;
        const char* pinyin;
        const char* want;
    } cases[] = {
        {"ab'c", 0, "a b c ", "ab'c"},
        {"zhongguo", 0, "zhong ", "zhong"},
        {"zhongguo", 5, "guo ", "guo"},
        {"ni'hao", 0, "ni ", "ni'"},          // apostrophes after the end are taken
        {"ni''", 0, "ni ", "ni''"},
        {"zongguo", 0, "zhong guo ", "zo"},    // the byte that ends the walk stays counted
        {"ni", 0, "ni hao ", "ni"},            // the input runs out first
        {"ni", 2, "ni ", ""},
    };
    for (const Case& c : cases) {
        inputedit::InputState s = inputedit::MakeInputState(c.input, 100, 100, c.v);
        EXPECT_EQ(inputedit::MatchInputWalk(s, c.pinyin), c.want) << c.input << " / " << c.pinyin;
    }
    std::string longInput(120, 'a');
    std::string longPinyin(120, 'a');
    inputedit::InputState s = inputedit::MakeInputState(longInput.c_str(), 120, 120, 0);
    EXPECT_EQ(inputedit::MatchInputWalk(s, longPinyin).size(), inputedit::MATCH_MAX);
}

TEST(InputWalk, CaretBackOneSyllableNeverEntersTheConvertedPart)
{
    struct Case {
        const char* input;
        uint32_t c, v;
        const char* pinyin;
        uint32_t want;
    } cases[] = {
        {"nihao", 5, 0, "ni hao", 2},
        {"nihao", 2, 0, "ni", 0},
        {"xi'", 3, 0, "xi", 2},            // over the separator only
        {"nihao", 5, 2, "zhuang", 2},      // the syllable is longer than the pending part
        {"nih", 3, 2, "hao", 2},
        {"ab", 1, 0, "hao", 0},            // never below 0
    };
    for (const Case& c : cases) {
        inputedit::InputState s = inputedit::MakeInputState(c.input, 100, c.c, c.v);
        EXPECT_EQ(inputedit::CaretBackOneSyllable(s, c.pinyin), c.want) << c.input << " " << c.c;
    }
}

