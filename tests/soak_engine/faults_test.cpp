// Faults the random sessions found, each in the smallest session that shows
// it, through the real library (every session loads its own copy).
#include <windows.h>
#include <gtest/gtest.h>
#include <cstddef>
#include <string>
#include <vector>
#include "refcore/CoreLayout.h"
#include "tests/engine_keys/KeySession.h"
#include "SoakWatch.h"

using keysession::KeySession;

namespace {

const uint32_t kChinese = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;

// One pinyin candidate per text, each of the syllable "ni" (stored "A-", tone 4).
RefPyAnswer PinyinOf(const std::vector<std::string>& texts)
{
    RefPyAnswer a;
    a.text.push_back(texts);
    a.code.emplace_back(texts.size(), "A-");
    a.pinyin.emplace_back(texts.size(), "A-");
    a.tones.emplace_back(texts.size(), "4");
    return a;
}

std::string LongGbk(size_t bytes)
{
    std::string s;
    while (s.size() < bytes) s += "中";
    return s;
}

// A key whose character is a byte of 0x80 or more (half of a double-byte
// character) is taken like any key of its code, but it is no character: it
// is neither committed nor inserted.
TEST(KeyCharacters, ByteOfHalfACharacterIsNeitherCommittedNorInserted)
{
    struct Case {
        const char* name;
        uint32_t options;
        const char* input;
    } cases[] = {
        {"direct key, plain output", 0, ""},
        {"'>' input", OPT_TEMPENGLISH, ">ab"},
        {"web address", OPT_WEBADDRESS, "www.a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeySession s(RefCoreSetup().WithConversion(IME_CMODE_NATIVE).WithOptions(c.options));
        s.core.SetInput(c.input);
        s.core.ClearLog();
        ASSERT_EQ(s.plugin().ProcessKey(VK_OEM_1, RefKeyboard::KeyData(VK_OEM_1, false, false, false), s.kb.keyState), 1u);
        s.plugin().ImeToAsciiEx((0xA8u << 8) | VK_OEM_1, 0, s.kb.keyState);
        EXPECT_TRUE(s.Commits().empty());
        EXPECT_EQ(s.core.CountSet(KBI_COMP, KBI_COMP_INSERTCHAR), 0u);
        EXPECT_EQ(s.core.Input(), c.input);
    }
    // The same key with its ASCII character still works.
    KeySession s(RefCoreSetup().WithConversion(IME_CMODE_NATIVE));
    s.Keys(";");
    EXPECT_EQ(s.Commits(), std::vector<std::string>({";"}));
}

// Learning hands the core the joined codes and the joined texts with their
// tones; a phrase whose texts do not fit the 512-byte texts of the engine is
// committed cut, but not learned (its cut texts would no longer match its tones).
TEST(Learning, PhraseTooLongForTheTextBuffersIsNotLearned)
{
    for (size_t length : {size_t(40), size_t(700)}) {
        SCOPED_TRACE(length);
        KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_LEARNWORD));
        s.core.fillOnQuery = false;
        s.core.SetPyCandidates(PinyinOf({LongGbk(length)}));
        s.core.SetInput("ni");
        s.plugin().ResetKBInfo(0);
        s.core.ClearResults();
        s.plugin().SelectCandClause(1, LIST_CURRENT);
        ASSERT_EQ(s.Commits().size(), 1u);
        const std::string commit = s.Commits()[0];
        EXPECT_EQ(soak::Hex(commit), soak::Hex(LongGbk(length).substr(0, commit.size())));
        EXPECT_LE(commit.size(), 511u);
        if (length < 500) {
            ASSERT_EQ(s.core.learned.size(), 1u);
            EXPECT_EQ(soak::Hex(s.core.learned[0].textAndTones), soak::Hex(LongGbk(length) + "4"));
        } else {
            EXPECT_TRUE(s.core.learned.empty());
        }
    }
}

// The first character of a candidate that begins with an ASCII character is
// that one byte, never the ASCII byte with half of the next character.
TEST(FirstCharacter, OfATextThatBeginsWithAsciiIsAWholeCharacter)
{
    struct Case {
        const char* text;
        const char* first;
    } cases[] = {
        {"a中国", "a"},
        {"ab中", "ab"},
        {"中国", "中"},
        {"a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeySession s(RefCoreSetup().WithConversion(kChinese).WithCurList(1));   // list 1, the first non-pinyin library
        s.core.fillOnQuery = false;
        s.core.SetListCandidates(0, {c.text});
        s.core.SetInput("ab");
        s.plugin().ResetKBInfo(0);
        s.core.ClearResults();
        s.Keys("[");   // HK_FIRST_CHAR
        EXPECT_EQ(s.Commits(), std::vector<std::string>({c.first}));
    }
}

// A later set-up by a core with fewer word libraries: the engine keeps its
// lists, but none of them reads past the candidate sequences the new record
// holds.
TEST(SetUp, LaterRecordWithFewerLibrariesIsNotReadPastItsEnd)
{
    RefCoreSetup setup = RefCoreSetup().WithConversion(kChinese).WithCurList(1);
    setup.listCount = 4;   // pinyin at 0, three others
    KeySession s(setup);
    s.core.fillOnQuery = false;

    // Three sequences in one block; the new record names only the first.
    CoreStore store;
    CoreStringSeq seqs[3] = {};
    MakeCoreStrings(seqs[0], {"一"}, store);
    MakeCoreStrings(seqs[1], {"STALE2"}, store);
    MakeCoreStrings(seqs[2], {"STALE3"}, store);
    J_KbConfig cfg = s.core.Config();
    cfg.nListCount = 2;
    cfg.pListData = seqs;
    s.core.Init(s.plugin(), cfg, sizeof(cfg), s.core.Callbacks(), sizeof(J_CallFucSlots));

    // A shorter record next, one that does not restate the libraries: the
    // lists keep what the last full record gave them.
    for (uint32_t size : {80u, 8u}) {
        SCOPED_TRACE("record of " + std::to_string(size) + " bytes");
        if (size != 80u) s.core.Init(s.plugin(), cfg, size, s.core.Callbacks(), sizeof(J_CallFucSlots));
    for (uint32_t list : {1u, 2u, 3u}) {
        SCOPED_TRACE(list);
        s.core.curList = list;
        s.core.SetInput("ab");
        s.core.ClearResults();
        s.plugin().ResetKBInfo(0);
        for (const std::string& cand : s.core.page) EXPECT_EQ(cand.find("STALE"), std::string::npos) << cand;
        s.plugin().SelectCandClause(1, list);
        for (const std::string& c : s.Commits()) EXPECT_EQ(c.find("STALE"), std::string::npos) << c;
    }
    }
    // The list the record does name is read.
    s.core.curList = 1;
    s.core.SetInput("ab");
    s.plugin().ResetKBInfo(0);
    EXPECT_EQ(s.core.page, std::vector<std::string>({"一"}));
}

}  // namespace

// A record that ends inside a field gives none of that field: a pointer cut
// in two would point anywhere. Shown with the page size, the one field whose
// half is harmless: a record that ends after its low byte leaves it as it was.
TEST(SetUp, RecordEndingInsideAFieldLeavesThatField)
{
    KeySession s;   // page size 5
    J_KbConfig cfg = s.core.Config();
    cfg.nPageSize = 0x0203;
    s.core.Init(s.plugin(), cfg, offsetof(J_KbConfig, nPageSize) + 1, s.core.Callbacks(), sizeof(J_CallFucSlots));
    s.core.SetInput("ni");
    s.plugin().ResetKBInfo(0);
    EXPECT_EQ(s.core.page.size(), 5u);

    // The whole field is taken.
    cfg.nPageSize = 3;
    s.core.Init(s.plugin(), cfg, offsetof(J_KbConfig, nPageSize) + 2, s.core.Callbacks(), sizeof(J_CallFucSlots));
    s.plugin().ResetKBInfo(0);
    EXPECT_EQ(s.core.page.size(), 3u);
}

// ---------------------------------------------------------------------------
// Double-byte characters in the core's input (a core may put them there):
// carets, the converted part and the display never split one.
// ---------------------------------------------------------------------------

std::vector<uint32_t> CaretsSet(const RefCore& core)
{
    std::vector<uint32_t> out;
    for (const CoreCall& c : core.log)
        if (c.IsSet(KBI_COMP, KBI_COMP_SETCARET)) out.push_back(c.size);
    return out;
}

TEST(GbkInput, CaretMovesByWholeCharacters)
{
    KeySession s;
    s.core.SetInput("中ā你");   // three characters, six bytes
    s.plugin().ResetKBInfo(0);
    s.core.ClearLog();
    s.Keys("Left Left Right Right Right");
    EXPECT_EQ(CaretsSet(s.core), std::vector<uint32_t>({4, 2, 4, 6}));

    // A caret the core left inside a character counts as standing before it.
    s.core.SetCaretUnchecked(3);
    s.core.ClearLog();
    s.Keys("Right");
    s.core.SetCaretUnchecked(5);
    s.Keys("Left");
    EXPECT_EQ(CaretsSet(s.core), std::vector<uint32_t>({4, 2}));
}

TEST(GbkInput, CandidateThatStopsAtACharacterConsumesAllOfIt)
{
    KeySession s;
    s.core.fillOnQuery = false;
    RefPyAnswer a = PinyinOf({"你中"});
    a.pinyin[0][0] = "A-C-";   // ni zhong
    s.core.SetPyCandidates(a);
    s.core.SetInput("ni中");
    s.plugin().ResetKBInfo(0);
    s.core.ClearLog();
    s.core.ClearResults();
    s.plugin().SelectCandClause(1, LIST_CURRENT);
    // The walk stops at 中 and counts it whole: nothing is left to convert.
    EXPECT_EQ(s.Commits(), std::vector<std::string>({"你中"}));
    EXPECT_EQ(s.Queries(), 0u);
}

TEST(GbkInput, DisplayRestStartsOnACharacter)
{
    KeySession s;
    s.core.fillOnQuery = false;
    s.core.SetPyCandidates(PinyinOf({"你"}));   // pinyin "ni" for an input of "n", then a character
    s.core.SetInput("n中");
    s.Keys("t:a");
    EXPECT_EQ(soak::Hex(s.core.display), soak::Hex("ni a"));
    EXPECT_LE(s.core.displayCaret, s.core.display.size());
}

// Enter in full width widens the input's single-byte characters; a
// double-byte character of the input goes out unchanged, whatever its trail byte.
TEST(GbkInput, EnterInFullWidthWidensOnlySingleByteCharacters)
{
    KeySession s(RefCoreSetup().WithConversion(kChinese | IME_CMODE_FULLSHAPE));
    s.core.SetInput("a\x81\x61中b");
    s.Keys("Enter");
    ASSERT_EQ(s.Commits().size(), 1u);
    EXPECT_EQ(soak::Hex(s.Commits()[0]), soak::Hex("ａ\x81\x61中ｂ"));
}

// The mixed page with a display-order entry that stands for the current list:
// that row shows the current list, and its candidates can be chosen.
TEST(MixedPage, RowOfTheCurrentListShowsAndSelectsThatList)
{
    struct Case {
        std::vector<uint32_t> order;
        std::vector<std::string> page;
    } cases[] = {
        {{LIST_CURRENT, 1, 2}, {"甲a", "乙b", "丙c"}},
        {{1, LIST_CURRENT, 2}, {"乙b", "甲a", "丙c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page[0]);
        RefCoreSetup setup = RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_MIXEDPAGE);
        setup.pyList = NO_PINYIN_LIST;
        setup.listOrder = c.order;
        setup.codeMode = 0;
        KeySession s(setup);
        s.core.fillOnQuery = false;
        s.core.SetListCandidates(0, {"甲a"});
        s.core.SetListCandidates(1, {"乙b"});
        s.core.SetListCandidates(2, {"丙c"});
        s.core.SetInput("ab");
        s.plugin().ResetKBInfo(0);
        EXPECT_EQ(s.core.page, c.page);
        const size_t row = c.order[0] == LIST_CURRENT ? 0 : 1;
        s.core.ClearResults();
        s.Keys(std::to_string(row + 1));
        EXPECT_EQ(s.Commits(), std::vector<std::string>({"甲"}));
    }
}
