// Composing through the real library: double pinyin, the numbers of a row,
// web addresses with a scheme, tone marks, learning, the soft keyboard, and
// the editing rules around the caret and the fourth letter.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "KeySession.h"

using keysession::KeySession;

namespace {

const uint32_t kChinese = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;

// One group of pinyin candidates, all with the same stored pinyin and tones.
RefPyAnswer PinyinOf(const std::vector<std::string>& texts, const std::string& stored = "A-",
                     const std::string& tones = "4")
{
    RefPyAnswer a;
    a.text.push_back(texts);
    a.code.emplace_back(texts.size(), stored);
    a.pinyin.emplace_back(texts.size(), stored);
    a.tones.emplace_back(texts.size(), tones);
    return a;
}

// The digit keys are bound to the selection hotkeys by default; with these
// bindings cleared, digits reach the selection keys of the key tables.
const char* const kNoSelectHotkeys =
    "210000=\r\n210001=\r\n210002=\r\n210003=\r\n210004=\r\n210005=\r\n210006=\r\n210007=\r\n210008=\r\n";

size_t SoftKbReads(const RefCore& core)
{
    size_t n = 0;
    for (const CoreCall& c : core.log)
        if (c.slot == CoreSlot::SoftKbInfo && c.id == SOFTKB_GET) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Double pinyin: the input holds the typed keys ("vs go" is 中国)
// ---------------------------------------------------------------------------

TEST(DoublePinyin, SpaceOrDigitCommitsTheWholePhrase)
{
    for (const char* key : {"Space", "1"}) {
        SCOPED_TRACE(key);
        KeySession s(RefCoreSetup().WithOptions(OPT_DOUBLEPINYIN));
        s.Keys("t:vsgo");
        EXPECT_EQ(s.core.display, "vs go  [ zhong guo ]");
        s.Keys(key);
        EXPECT_EQ(s.Commits(), std::vector<std::string>{"中国"});
        EXPECT_EQ(s.core.Input(), "");
    }
}

TEST(DoublePinyin, PhraseInTwoSteps)
{
    KeySession s(RefCoreSetup().WithOptions(OPT_DOUBLEPINYIN | OPT_LEARNPHRASE));
    s.Keys("t:vsgo 2");   // 中 takes "vs"
    EXPECT_TRUE(s.Commits().empty());
    EXPECT_EQ(s.core.Calls(CoreSlot::QueryList).back().text, "go");
    EXPECT_EQ(s.core.display, "中go  [ guo ]");
    EXPECT_EQ(s.core.displayCaret, 4u);
    s.Keys("Space");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"中国"});
    ASSERT_EQ(s.core.learned.size(), 1u);
    EXPECT_EQ(s.core.learned[0].textAndTones, "中国23");
}

TEST(DoublePinyin, CaretMovesBySyllable)
{
    KeySession s(RefCoreSetup().WithOptions(OPT_DOUBLEPINYIN));
    s.Keys("t:vsgo Left");
    EXPECT_EQ(s.core.Caret(), 2u);   // back over "go"
    s.Keys("Left");
    EXPECT_EQ(s.core.Caret(), 0u);   // back over "vs"
    s.Keys("Right");
    EXPECT_EQ(s.core.Caret(), 1u);   // Right goes by one byte
    s.Keys("Down Left");
    EXPECT_EQ(s.core.Caret(), 2u);
    EXPECT_EQ(s.core.Input(), "vsgo");
}

TEST(DoublePinyin, BackspaceAfterAConversionGivesItBack)
{
    KeySession s(RefCoreSetup().WithOptions(OPT_DOUBLEPINYIN));
    s.Keys("t:vsgo 2");
    s.core.ClearLog();
    s.Keys("Backspace");
    EXPECT_EQ(s.core.Input(), "vsgo");
    EXPECT_EQ(s.core.Calls(CoreSlot::QueryList).back().text, "vsgo");
    EXPECT_EQ(s.core.display, "vs go  [ zhong guo ]");
    s.Keys("Space");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"中国"});
}

TEST(DoublePinyin, FullPinyinStaysAsItWas)
{
    KeySession s;
    s.Keys("t:zhongguo Left");
    EXPECT_EQ(s.core.Caret(), 5u);
    s.Keys("Down 2");
    EXPECT_EQ(s.core.display, "中guo");
    s.Keys("Space");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"中国"});
}

// ---------------------------------------------------------------------------
// The numbers of a row: entry k of the row is what k picks
// ---------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    std::vector<std::string> texts;   // the pinyin page, all of pinyin "ni"
    std::vector<std::string> shown;   // what the row shows, in order
};

const NumberCase kNumberCases[] = {
    {"no empty text", {"你", "尼", "泥"}, {"你", "尼", "泥"}},
    {"empty first text", {"", "好"}, {"好"}},
    {"empty texts between", {"你", "", "", "尼", "", "泥"}, {"你", "尼", "泥"}},
};

// Every path from a shown number: the digit through its hotkey, the digit
// through the key tables, Space, the core's choice of the current list and
// of the pinyin list's row (the window's click names the row's library).
TEST(RowNumbers, EveryPathPicksTheEntryTheRowShows)
{
    enum Path { ByHotkey, ByTable, BySpace, ByCore, ByClick };
    for (const NumberCase& c : kNumberCases) {
        for (Path path : {ByHotkey, ByTable, BySpace, ByCore, ByClick}) {
            for (size_t k = 1; k <= c.shown.size() + 1; ++k) {
                if (path == BySpace && k > 1) break;
                SCOPED_TRACE(std::string(c.name) + ", path " + std::to_string(path) + ", number " + std::to_string(k));
                KeySession s(RefCoreSetup().WithOptions(OPT_LEARNWORD), path == ByTable ? kNoSelectHotkeys : "");
                s.core.fillOnQuery = false;
                s.core.SetPyCandidates(PinyinOf(c.texts));
                s.Keys("t:ni");
                EXPECT_EQ(s.core.page, c.shown);
                s.core.ClearResults();
                switch (path) {
                case ByHotkey:
                case ByTable: s.Keys(std::to_string(k)); break;
                case BySpace: s.Keys("Space"); break;
                case ByCore: s.plugin().SelectCandClause(static_cast<uint32_t>(k), LIST_CURRENT); break;
                case ByClick: s.plugin().SelectCandClause(static_cast<uint32_t>(k), 0); break;
                }
                if (k > c.shown.size()) {
                    EXPECT_TRUE(s.Commits().empty());
                    EXPECT_EQ(s.core.Input(), "ni");
                    continue;
                }
                EXPECT_EQ(s.Commits(), std::vector<std::string>{c.shown[k - 1]});
                ASSERT_EQ(s.core.learned.size(), 1u);
                EXPECT_EQ(s.core.learned[0].textAndTones, c.shown[k - 1] + "4");
            }
        }
    }
}

// The first entry shown is the one the display spells and the caret steps over.
TEST(RowNumbers, DisplayAndCaretFollowTheFirstEntryShown)
{
    KeySession s;
    s.core.fillOnQuery = false;
    RefPyAnswer a;
    a.text = {{"", "好"}};
    a.code = {{"A-", "B-"}};
    a.pinyin = {{"A-", "B-"}};   // ni, hao
    a.tones = {{"4", "4"}};
    s.core.SetPyCandidates(a);
    s.Keys("t:hao");
    EXPECT_EQ(s.core.display, "hao");
    s.Keys("Left");
    EXPECT_EQ(s.core.Caret(), 0u);   // one syllable back: all of "hao"
    s.Keys("[");                     // first character
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"好"});
}

TEST(RowNumbers, SelectHotkeysCountTheEntriesShown)
{
    // HK_SELECT_2 on F5: with one entry shown it does not apply, so F5 is
    // not even taken while input is pending.
    KeySession s(RefCoreSetup(), "210001=F5\r\n");
    s.core.fillOnQuery = false;
    s.core.SetPyCandidates(PinyinOf({"", "好"}));
    s.Keys("t:ni");
    EXPECT_EQ(s.kb.Tap(VK_F5), 0u);
    EXPECT_TRUE(s.Commits().empty());
}

TEST(RowNumbers, NextListSelectPicksTheEntryShown)
{
    // Current list 2; the next list with candidates is the pinyin list (0).
    KeySession s(RefCoreSetup().WithCurList(2));
    s.core.fillOnQuery = false;
    s.core.SetPyCandidates(PinyinOf({"", "", "好"}));
    s.core.SetListCandidates(0, {});      // list 1
    s.core.SetListCandidates(1, {"甲"});   // list 2
    s.core.SetInput("ni");
    s.plugin().ResetKBInfo(0);
    s.Keys("Shift+1");   // HK_NEXTLIST_SELECT_1
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"好"});
}

TEST(RowNumbers, MixedPageNumbersRunOverTheEntriesShown)
{
    RefCoreSetup setup = RefCoreSetup().WithOptions(OPT_MIXEDPAGE | OPT_LEARNWORD);
    setup.pageSize = 4;
    for (uint32_t k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        KeySession s(setup);
        s.core.fillOnQuery = false;
        s.core.SetPyCandidates(PinyinOf({"", "好", "", "你"}));
        s.core.SetListCandidates(0, {"甲", "乙", "丙"});
        s.core.SetListCandidates(1, {});
        s.core.SetInput("ni");
        s.plugin().ResetKBInfo(0);
        const std::vector<std::string> shown = {"好", "你", "甲", "乙"};
        EXPECT_EQ(s.core.page, shown);
        s.core.ClearResults();
        s.Keys(std::to_string(k));
        EXPECT_EQ(s.Commits(), std::vector<std::string>{shown[k - 1]});
        ASSERT_EQ(s.core.learned.size(), 1u);
        EXPECT_EQ(s.core.learned[0].listId, k <= 2 ? 0u : 1u);
    }
}

// ---------------------------------------------------------------------------
// Web addresses: "http://" goes in front unless the address names a scheme
// ---------------------------------------------------------------------------

TEST(WebAddress, PrefixUnlessTheAddressBeginsWithAScheme)
{
    struct Case {
        std::string typed, opened;
    };
    const std::string m1 = keysession::Mark(), m2 = keysession::Mark(), m3 = keysession::Mark(),
                      m4 = keysession::Mark();
    const Case cases[] = {
        {"www." + m1 + ".com/go?to=http://x.org", "http://www." + m1 + ".com/go?to=http://x.org"},
        {"https://" + m2 + ".org/go?to=http://x.org", "https://" + m2 + ".org/go?to=http://x.org"},
        {"svn+ssh://" + m3 + ".net", "svn+ssh://" + m3 + ".net"},
        {"a_b://" + m4 + ".net", "http://a_b://" + m4 + ".net"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        KeySession s(RefCoreSetup().WithOptions(OPT_WEBADDRESS));
        s.core.SetInput(c.typed);
        s.Keys("Enter");
        EXPECT_EQ(s.Commits(), std::vector<std::string>{""});
        const size_t cut = c.opened.find("mk");
        const std::vector<std::string> lines = keysession::OpenedLines(c.opened.substr(cut));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.opened), std::string::npos) << lines[0];
    }
}

TEST(WebAddress, DeclinesOnceAPartIsConverted)
{
    KeySession s(RefCoreSetup().WithOptions(OPT_WEBADDRESS));
    s.Keys("t:nihao 2");   // 你 converted, "hao" pending
    ASSERT_EQ(s.core.display, "你hao");
    s.core.ClearLog();
    s.Keys(".");
    EXPECT_EQ(s.core.Input(), "nihao");
    EXPECT_EQ(s.core.CountSet(KBI_COMP, KBI_COMP_INSERTCHAR), 0u);
    EXPECT_EQ(s.core.display, "你hao");
    // Without the conversion the same key starts the address.
    KeySession t(RefCoreSetup().WithOptions(OPT_WEBADDRESS));
    t.Keys("t:nihao .");
    EXPECT_EQ(t.core.Input(), "nihao.");
}

// ---------------------------------------------------------------------------
// Tone marks
// ---------------------------------------------------------------------------

TEST(ToneMarks, FewerTonesThanSyllablesShowEverySyllable)
{
    struct Case {
        uint32_t caret;
        const char* display;
        uint32_t displayCaret;
    } cases[] = {
        {7, "nǐ hao ma", 10},   // caret at the end of "nihaoma"
        {5, "nǐ haoma", 7},     // caret before "ma"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        KeySession s(RefCoreSetup().WithOptions(OPT_TONEMARKS));
        s.core.fillOnQuery = false;
        s.core.SetPyCandidates(PinyinOf({"你好"}, "A-B-", "4"));   // one tone for two syllables
        s.core.SetInput("nihaoma", c.caret - 1);
        s.Keys("Right");
        EXPECT_EQ(s.core.display, c.display);
        EXPECT_EQ(s.core.displayCaret, c.displayCaret);
    }
}

TEST(ToneMarks, ApostrophesAfterTheCaretAreNotCounted)
{
    KeySession s;
    s.core.SetInput("ni'hao", 1);
    s.Keys("Right");   // caret after "ni": the libraries are asked for "ni"
    EXPECT_EQ(s.core.Calls(CoreSlot::QueryList).back().text, "ni");
    EXPECT_EQ(s.core.display, "ni'hao");
    EXPECT_EQ(s.core.displayCaret, 2u);
}

// ---------------------------------------------------------------------------
// Learning
// ---------------------------------------------------------------------------

TEST(Learning, PhraseCommittedWholeIsLearnedWithItsLongCodeAndTones)
{
    std::string text;
    while (text.size() < 510) text += "中";
    const std::string tones(40, '4');
    std::string stored;
    for (int i = 0; i < 300; ++i) stored += "A-";   // a code of 600 bytes
    KeySession s(RefCoreSetup().WithOptions(OPT_LEARNWORD));
    s.core.fillOnQuery = false;
    s.core.SetPyCandidates(PinyinOf({text}, stored, tones));
    s.core.SetInput("ni");
    s.plugin().ResetKBInfo(0);
    s.plugin().SelectCandClause(1, LIST_CURRENT);
    ASSERT_EQ(s.Commits(), std::vector<std::string>{text});
    ASSERT_EQ(s.core.learned.size(), 1u);
    EXPECT_EQ(s.core.learned[0].code, stored);
    EXPECT_EQ(s.core.learned[0].textAndTones, text + tones);
}

// ---------------------------------------------------------------------------
// Soft keyboard
// ---------------------------------------------------------------------------

TEST(SoftKeyboard, LayoutIsReadForEveryKeyThatReachesIt)
{
    KeySession s(RefCoreSetup().WithConversion(kChinese | IME_CMODE_SOFTKBD));
    s.core.softKbLayout = 1;
    s.core.SetInput("ni");
    s.core.ClearLog();
    s.plugin().ImeToAsciiEx(VK_LEFT, 0, s.kb.keyState);   // a key without a cell
    EXPECT_EQ(SoftKbReads(s.core), 1u);
    EXPECT_TRUE(s.Commits().empty());
    s.core.ClearLog();
    s.plugin().ImeToAsciiEx(('a' << 8) | 'A', 0, s.kb.keyState);
    EXPECT_EQ(SoftKbReads(s.core), 1u);
    EXPECT_EQ(s.Commits().size(), 1u);
}

TEST(SoftKeyboard, CapsLockCountsOnlyWhenItsStateIsExactlyOne)
{
    auto commit = [](uint8_t caps) {
        KeySession s(RefCoreSetup().WithConversion(kChinese | IME_CMODE_SOFTKBD));
        s.core.softKbLayout = 1;
        s.kb.keyState[VK_CAPITAL] = caps;
        s.plugin().ImeToAsciiEx(('a' << 8) | 'A', 0, s.kb.keyState);
        return s.Commits();
    };
    const std::vector<std::string> plain = commit(0), capsOn = commit(1);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain, capsOn);
    EXPECT_EQ(commit(0x81), plain);   // held down and toggled: not "equal to 1"
    EXPECT_EQ(commit(0x80), plain);
    EXPECT_EQ(commit(3), plain);
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

TEST(Editing, NewQueryStartsEveryListAndTheMixedPageOnTheFirstPage)
{
    for (uint32_t options : {0u, OPT_MIXEDPAGE}) {
        SCOPED_TRACE(options);
        KeySession fresh(RefCoreSetup().WithOptions(options));
        fresh.Keys("t:nih");
        const std::vector<std::string> first = fresh.core.page;
        fresh.Keys("Tab");
        const std::vector<std::string> second = fresh.core.page;
        fresh.Keys("Tab");
        const std::vector<std::string> third = fresh.core.page;

        KeySession s(RefCoreSetup().WithOptions(options));
        s.Keys("t:ni PageDown");
        ASSERT_NE(s.core.page, first);
        s.Keys("t:h");
        EXPECT_EQ(s.core.page, first);
        // The other libraries start on their first page too (the third had
        // turned to its second page).
        s.Keys("Tab");
        EXPECT_EQ(s.core.page, second);
        s.Keys("Tab");
        EXPECT_EQ(s.core.page, third);
    }
}

TEST(Editing, BackspaceAtTheConvertedPositionDropsTheSegment)
{
    KeySession s;
    s.Keys("t:nihao 2 Up");   // 你 converted, caret at the converted position
    ASSERT_EQ(s.core.Caret(), 2u);
    ASSERT_EQ(s.core.display, "你hao ");
    s.Keys("Backspace");
    EXPECT_EQ(s.core.Input(), "nihao");
    EXPECT_EQ(s.core.display.find("你"), std::string::npos) << s.core.display;
    EXPECT_EQ(s.core.Calls(CoreSlot::QueryList).back().text, "ni");
}

TEST(Editing, ArrowsAnswerByCaretAndConvertedPosition)
{
    struct Case {
        const char* name;
        const char* before;   // keys before the arrow
        uint32_t caret;       // caret set before the arrow (after the keys)
        const char* arrow;
        bool queried;
        uint32_t caretAfter;
    } cases[] = {
        {"Up above 0", "t:nihao", 3, "Up", true, 0},
        {"Up at 0", "t:nihao", 0, "Up", false, 0},
        {"Up at the converted position", "t:nihao 2", 2, "Up", true, 2},
        {"Up past the converted position", "t:nihao 2", 4, "Up", true, 2},
        {"Left at 0", "t:nihao", 0, "Left", false, 0},
        {"Right at the end", "t:nihao", 5, "Right", false, 5},
        {"Down at the end", "t:nihao", 5, "Down", false, 5},
        {"Down inside", "t:nihao", 1, "Down", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeySession s;
        s.Keys(c.before);
        s.core.SetInput(s.core.Input(), c.caret);
        s.core.ClearLog();
        s.Keys(c.arrow);
        EXPECT_EQ(s.Queries() > 0, c.queried);
        EXPECT_EQ(s.core.Caret(), c.caretAfter);
    }
}

TEST(Editing, ArrowsMoveTheCaretInTemporaryEnglish)
{
    KeySession s;
    s.Keys("` t:abc");   // HK_TEMP_ENGLISH
    ASSERT_EQ(s.core.Input(), ">abc");
    s.Keys("Left");
    EXPECT_EQ(s.core.Caret(), 3u);
    s.Keys("Up");
    EXPECT_EQ(s.core.Caret(), 0u);
    s.Keys("Right");
    EXPECT_EQ(s.core.Caret(), 1u);
    s.Keys("Down");
    EXPECT_EQ(s.core.Caret(), 4u);
    EXPECT_EQ(s.core.Input(), ">abc");
}

// Insert never reaches the '>' and web-address inputs, even with a character.
TEST(Editing, InsertIsNotTakenBySpecialInputs)
{
    struct Case {
        uint32_t options;
        const char* input;
    } cases[] = {{OPT_TEMPENGLISH, ">ab"}, {OPT_WEBADDRESS, "www.a"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        KeySession s(RefCoreSetup().WithOptions(c.options));
        s.core.SetInput(c.input);
        s.plugin().ImeToAsciiEx(('.' << 8) | VK_INSERT, 0, s.kb.keyState);
        EXPECT_EQ(s.core.Input(), c.input);
        EXPECT_TRUE(s.Commits().empty());
    }
}

// The unique commit and the empty clear look at the fourth letter only.
TEST(Editing, FourthLetterRulesFireAtExactlyFourLetters)
{
    struct Case {
        uint32_t option;
        std::vector<std::string> cands;
        const char* before;
        bool fires;
    } cases[] = {
        {OPT_UNIQUECOMMIT, {"甲"}, "abc", true},  {OPT_UNIQUECOMMIT, {"甲"}, "ab", false},
        {OPT_UNIQUECOMMIT, {"甲"}, "abcd", false}, {OPT_UNIQUECOMMIT, {"甲"}, "abcde", false},
        {OPT_EMPTYCLEAR, {}, "abc", true},         {OPT_EMPTYCLEAR, {}, "abcd", false},
        {OPT_EMPTYCLEAR, {}, "abcde", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.option == OPT_UNIQUECOMMIT ? " unique" : " empty"));
        RefCoreSetup setup = RefCoreSetup().WithOptions(c.option);
        setup.listCount = 1;
        setup.pyList = NO_PINYIN_LIST;
        KeySession s(setup);
        s.core.fillOnQuery = false;
        s.core.SetListCandidates(0, c.cands);
        s.core.SetInput(c.before);
        s.Keys("t:x");
        if (c.fires) {
            EXPECT_EQ(s.Commits(), std::vector<std::string>{c.cands.empty() ? "" : c.cands[0]});
            EXPECT_EQ(s.core.Input(), "");
        } else {
            EXPECT_TRUE(s.Commits().empty());
            EXPECT_EQ(s.core.Input(), std::string(c.before) + "x");
        }
    }
}

// A selection hotkey on a key of no key table: it is taken when the number is
// on the mixed page, even past the first library's candidates.
TEST(Editing, SelectHotkeysCountTheMixedPage)
{
    RefCoreSetup setup = RefCoreSetup().WithOptions(OPT_MIXEDPAGE);
    KeySession s(setup, "210002=F5\r\n210012=F6\r\n");   // HK_SELECT_3, HK_NEXTLIST_SELECT_3
    s.core.fillOnQuery = false;
    s.core.SetPyCandidates(PinyinOf({"你"}));
    s.core.SetListCandidates(0, {"甲", "乙"});
    s.core.SetInput("ni");
    s.plugin().ResetKBInfo(0);
    ASSERT_EQ(s.core.page, (std::vector<std::string>{"你", "甲", "乙"}));
    EXPECT_EQ(s.kb.Tap(VK_F5), 1u);
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"乙"});

    KeySession t(setup, "210002=F5\r\n210012=F6\r\n");
    t.core.fillOnQuery = false;
    t.core.SetPyCandidates(PinyinOf({"你"}));
    t.core.SetListCandidates(0, {"甲", "乙"});
    t.core.SetInput("ni");
    t.plugin().ResetKBInfo(0);
    EXPECT_EQ(t.kb.Tap(VK_F6), 1u);
    EXPECT_EQ(t.Commits(), std::vector<std::string>{"乙"});
}
