// The reference core must build exactly the core's layout and answer the
// engine as the core would; every engine test relies on it.
#include <gtest/gtest.h>
#include <cstring>
#include "refcore/RefCore.h"
#include "refcore/GbkUtf8.h"
#include "refcore/TickClock.h"
#include <windows.h>

namespace {

using Groups = std::vector<std::vector<std::string>>;

// Candidates in engine order: groups from the last to the first.
std::vector<std::string> Walk(const Groups& groups)
{
    std::vector<std::string> out;
    // Only the order of the groups is reversed; entries inside a group keep theirs.
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        out.insert(out.end(), g->begin(), g->end());
    return out;
}

// True when the n bytes at p still hold the filler value, so a field the core leaves unset carries
// nothing a reader could rely on. With n of zero it is true.
bool AllJunk(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != kCoreJunkByte)
            return false;
    return true;
}

TEST(CoreLayout, StringsAreInlineBelowSixteenAndOnTheHeapFromSixteen)
{
    // Three characters and the NUL fit in the 16-byte inline buffer, so the text is read through
    // u.buf.
    CoreStringBuf shortText("abc");
    const CoreString* s = shortText.get();
    EXPECT_EQ(s->capacity, 15u);
    EXPECT_EQ(s->size, 3u);
    EXPECT_STREQ(s->u.buf, "abc");
    EXPECT_TRUE(AllJunk(s->unread, 8));

    // The upper edge of inline storage: 15 characters and the NUL fill the 16 bytes exactly.
    CoreStringBuf fifteen(std::string(15, 'x'));
    EXPECT_EQ(fifteen.get()->capacity, 15u);
    EXPECT_EQ(std::string(fifteen.get()->u.buf), std::string(15, 'x'));

    CoreStringBuf sixteen(std::string(16, 'y'));
    const CoreString* h = sixteen.get();
    // One character more moves the text to the heap. Only a lower bound is checked, since the
    // exact capacity is a matter of growth. From here u.ptr is the valid member of the union, and
    // data() must choose it.
    EXPECT_GE(h->capacity, 16u);
    EXPECT_EQ(h->size, 16u);
    EXPECT_EQ(std::string(h->u.ptr), std::string(16, 'y'));
    EXPECT_EQ(h->data(), h->u.ptr);
    EXPECT_TRUE(AllJunk(h->unread, 8));
}

TEST(CoreLayout, VectorsHaveJunkHeadersAndSpareCapacity)
{
    CoreStringList list;
    EXPECT_EQ(list.get()->first, nullptr);
    EXPECT_EQ(list.get()->size(), 0u);

    // The three texts cover one two-byte GBK character held inline, an empty string, and 40
    // characters that need the heap.
    list.Assign({"\xC4\xE3", "", std::string(40, 'a')});
    const CoreStringSeq* seq = list.get();
    ASSERT_EQ(seq->size(), 3u);
    // Room past last is required because a check below reads one whole CoreString there.
    EXPECT_GT(seq->endOfStorage, seq->last);
    EXPECT_TRUE(AllJunk(seq->unread, 8));
    // What lies past the last element is junk, not a string.
    EXPECT_TRUE(AllJunk(reinterpret_cast<const uint8_t*>(seq->last), sizeof(CoreString)));
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"\xC4\xE3", "", std::string(40, 'a')}));

    CoreListArray arr(2);
    arr.Assign(1, {"b"});
    // Neighbouring lists lie 32 bytes apart, room for three 8-byte pointers and the 8 unread
    // bytes. A different stride would make indexing land inside the wrong header.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&arr.get()[1]) - reinterpret_cast<const uint8_t*>(arr.get()), 32);
    EXPECT_TRUE(arr.Texts(0).empty());
    EXPECT_EQ(arr.Texts(1), std::vector<std::string>{"b"});

    CoreU32List order;
    order.Assign({2, 0, 1});
    ASSERT_EQ(order.get()->size(), 3u);
    EXPECT_EQ((*order.get())[0], 2u);
}

TEST(CoreLayout, PyDataIsAnArrayOfSixElementPointers)
{
    CorePyData py;
    py.SetElement(PYDATA_TEXT, {{"a", "b"}, {"c"}});
    PyCandData d = py.get();
    ASSERT_NE(d[PYDATA_TEXT], nullptr);
    ASSERT_EQ(d[PYDATA_TEXT]->size(), 2u);
    EXPECT_EQ(CoreText((*d[PYDATA_TEXT])[1][0]), "c");
    // A null element differs from an empty one: the slot in the array itself is null, so a reader
    // must test it before asking for a size.
    py.SetElementNull(PYDATA_TONES);
    EXPECT_EQ(py.get()[PYDATA_TONES], nullptr);
}

TEST(WordLib, PinyinQueryOffersLongestWordsFirstOverSeveralGroups)
{
    const RefWordLib& lib = RefWordLib::Fixture();
    RefPyAnswer a = lib.QueryPinyin("nihao", false);
    // At least three groups are needed for Walk to show that order holds across group borders and
    // not just inside one.
    ASSERT_GE(a.text.size(), 3u);
    std::vector<std::string> order = Walk(a.text);
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[0], "你好");
    EXPECT_EQ(order[1], "你");
    EXPECT_EQ(order[6], "腻");
    // A syllable takes two characters here: "A-" stands for ni and "B-" for hao, as the Convert
    // test below shows. Tones take one digit per syllable, so this two-syllable word has "44".
    EXPECT_EQ(Walk(a.code)[0], "A-B-");
    EXPECT_EQ(Walk(a.pinyin)[0], "A-B-");
    EXPECT_EQ(Walk(a.tones)[0], "44");
    EXPECT_EQ(Walk(a.pinyin)[1], "A-");

    // Elements are parallel: same groups, same sizes.
    for (size_t g = 0; g < a.text.size(); ++g) {
        EXPECT_EQ(a.code[g].size(), a.text[g].size());
        EXPECT_EQ(a.pinyin[g].size(), a.text[g].size());
        EXPECT_EQ(a.tones[g].size(), a.text[g].size());
    }
}

TEST(WordLib, AbbreviatedSyllablesAndApostrophes)
{
    const RefWordLib& lib = RefWordLib::Fixture();
    struct Case {
        const char* input;
        const char* first;
        const char* pinyin;
    } cases[] = {
        {"zhongg", "中国", "C-D<"},
        {"zhongguoren", "中国人", "C-D-G-"},
        {"nhao", "你好", "A<B-"},
        {"ni'hao", "你好", "A-B-"},
        {"ni", "你", "A-"},
    };
    for (const Case& c : cases) {
        RefPyAnswer a = lib.QueryPinyin(c.input, false);
        ASSERT_FALSE(Walk(a.text).empty()) << c.input;
        EXPECT_EQ(Walk(a.text)[0], c.first) << c.input;
        EXPECT_EQ(Walk(a.pinyin)[0], c.pinyin) << c.input;
    }
    EXPECT_TRUE(Walk(lib.QueryPinyin("", false).text).empty());
    EXPECT_TRUE(Walk(lib.QueryPinyin("aaa", false).text).empty());
    // Double pinyin: two keys per syllable.
    EXPECT_EQ(Walk(lib.QueryPinyin("nihk", true).text)[0], "你好");
}

TEST(WordLib, ConvertCodeGivesDisplayAndTypedForms)
{
    const RefWordLib& lib = RefWordLib::Fixture();
    std::string out;
    // Convert returns the number of syllables and replaces out, with a space after each syllable,
    // the last included. "C-D<" therefore gives 2 and "zhong g ", the abbreviated syllable staying
    // as its letter.
    EXPECT_EQ(lib.Convert("C-D<", out, 1, false), 2u);
    EXPECT_EQ(out, "zhong g ");
    EXPECT_EQ(lib.Convert("A-B-", out, 2, false), 2u);
    EXPECT_EQ(out, "ni hao ");
    // For the same code the double-pinyin flag changes mode 2, which gives the keys "ni hk ", but
    // not mode 1, which still spells "ni hao ".
    EXPECT_EQ(lib.Convert("A-B-", out, 2, true), 2u);
    EXPECT_EQ(out, "ni hk ");
    EXPECT_EQ(lib.Convert("A-B-", out, 1, true), 2u);
    EXPECT_EQ(out, "ni hao ");
    // An empty code must clear out as well as return 0, or the "ni hao " of the call before would
    // remain.
    EXPECT_EQ(lib.Convert("", out, 1, false), 0u);
    EXPECT_EQ(out, "");
}

TEST(WordLib, CodeLibraryCarriesCodeLetters)
{
    const RefWordLib& lib = RefWordLib::Fixture();
    // The key matches by prefix, so "zg" also finds the entry coded zgr. List 1 appends the code
    // letters to the text, while list 2 returns the bare phrase.
    EXPECT_EQ(lib.QueryLib(1, "zg"), (std::vector<std::string>{"中国zg", "中国人zgr"}));
    EXPECT_EQ(lib.QueryLib(2, "nihao"), (std::vector<std::string>{"你好啊", "你好世界", "你好吗"}));
    EXPECT_TRUE(lib.QueryLib(1, "").empty());
}

// Calls the core through its own callback table, as the engine does.
class CoreCallbacks : public ::testing::Test {
protected:
    RefCore core;
    // Members are initialised in the order they are declared, so core must stay above cb.
    J_CallFucSlots cb = core.Callbacks();
    uint32_t Set(uint32_t cat, uint32_t id, void* data, uint32_t size) { return cb.SetInfo(cat, id, data, size); }
    uint32_t Get32(uint32_t cat, uint32_t id)
    {
        // The odd starting value makes a GetInfo that writes nothing show up as 0xDEAD instead of
        // passing for a true zero.
        uint32_t v = 0xDEAD;
        cb.GetInfo(cat, id, &v, 4);
        return v;
    }
    void Insert(char c)
    {
        // Going through uint8_t stops a byte above 0x7F from being sign-extended: 0xC4 becomes
        // 0x00C4, not 0xFFC4.
        uint16_t ch = static_cast<uint8_t>(c);
        Set(KBI_COMP, KBI_COMP_INSERTCHAR, &ch, 2);
    }
};

TEST_F(CoreCallbacks, InputEditsFollowTheCaret)
{
    Insert('a');
    Insert('c');
    EXPECT_EQ(core.Input(), "ac");
    const char* input = nullptr;
    // What comes back is the address of the core's own buffer, hence a size of 8, one pointer. The
    // comparison is between addresses, not texts.
    cb.GetInfo(KBI_CTX, KBI_CTX_INPUT, &input, 8);
    ASSERT_EQ(input, core.InputBuffer());
    // SETCARET takes the input pointer as its data and the new caret as its size. At 1 the caret
    // stands between a and c, so b goes in there and the caret moves to 2.
    Set(KBI_COMP, KBI_COMP_SETCARET, const_cast<char*>(input), 1);
    Insert('b');
    EXPECT_EQ(core.Input(), "abc");
    EXPECT_EQ(Get32(KBI_COMP, KBI_COMP_CARET), 2u);
    EXPECT_EQ(Get32(KBI_COMP, KBI_COMP_LENGTH), 3u);
    // Delete takes the character after the caret, here c; Backspace then takes the one before it,
    // here b.
    Set(KBI_COMP, KBI_COMP_DELETE, nullptr, 0);
    EXPECT_EQ(core.Input(), "ab");
    Set(KBI_COMP, KBI_COMP_BACKSPACE, nullptr, 0);
    EXPECT_EQ(core.Input(), "a");
    EXPECT_EQ(core.Caret(), 1u);

    // Backspace removes a whole GBK character.
    core.SetInput("a\xC4\xE3");
    // The two bytes C4 E3 are one character. Removing just the last byte would leave a lone lead
    // byte in the input.
    Set(KBI_COMP, KBI_COMP_BACKSPACE, nullptr, 0);
    EXPECT_EQ(core.Input(), "a");
    Set(KBI_COMP, KBI_COMP_CLEAR, nullptr, 0);
    EXPECT_EQ(Get32(KBI_COMP, KBI_COMP_LENGTH), 0u);
    EXPECT_EQ(Get32(KBI_COMP, KBI_COMP_CARET), 0u);
}

TEST_F(CoreCallbacks, PagesCommitsTogglesAndTheLog)
{
    // The log is emptied first so that entry 0 is the first CAND_ADD below.
    core.ClearLog();
    char a[] = "A", b[] = "B";
    // The size argument carries the position on the page. The page itself stays empty until
    // CAND_DONE publishes both candidates together.
    Set(KBI_CAND, KBI_CAND_ADD, a, 0);
    Set(KBI_CAND, KBI_CAND_ADD, b, 1);
    EXPECT_TRUE(core.page.empty());
    Set(KBI_CAND, KBI_CAND_DONE, nullptr, 0);
    EXPECT_EQ(core.page, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(core.pageOrderOk);

    char text[] = "xyz";
    // The size is the number of bytes to commit, so 2 takes "xy" out of "xyz". A null text of size
    // 0 still counts as a commit, of an empty string.
    Set(KBI_RESULT, KBI_RESULT_COMMIT, text, 2);
    Set(KBI_RESULT, KBI_RESULT_COMMIT, nullptr, 0);
    EXPECT_EQ(core.commits, (std::vector<std::string>{"xy", ""}));

    uint32_t mask = OPT_TEMPENGLISH;
    // The message flips bits rather than setting them, so the options must start at zero for the
    // bit to end up on.
    core.options = 0;
    Set(KBI_CTX, KBI_CTX_TOGGLEOPTIONS, &mask, 4);
    EXPECT_EQ(core.options, OPT_TEMPENGLISH);
    EXPECT_EQ(Get32(KBI_STATUS, KBI_STATUS_OPTIONS), OPT_TEMPENGLISH);

    uint32_t id = 2;
    Set(KBI_CAND, KBI_CAND_CLEAR, &id, 4);
    EXPECT_EQ(core.clearedLists, std::vector<uint32_t>{2});

    // Seven SetInfo calls have been made so far: two adds, one done, two commits, a toggle and a
    // clear.
    ASSERT_GE(core.log.size(), 7u);
    EXPECT_TRUE(core.log[0].IsSet(KBI_CAND, KBI_CAND_ADD));
    EXPECT_EQ(core.log[0].text, "A");
    EXPECT_EQ(core.CountSet(KBI_CAND, KBI_CAND_DONE), 1u);

    uint32_t layout = 7;
    cb.SoftKbInfo(SOFTKB_SET, &layout, 4);
    uint32_t back = 0;
    cb.SoftKbInfo(SOFTKB_GET, &back, 4);
    EXPECT_EQ(back, 7u);
    EXPECT_EQ(core.callbackCalls, core.log.size());
    // The whole account adds a clock read per callback to the time between the reads.
    EXPECT_GE(core.CallbackTicks(), core.callbackTicks);
    // The two accounts may differ by at most one clock read per callback, plus one tick for
    // rounding.
    EXPECT_LE(core.CallbackTicks() - core.callbackTicks,
              static_cast<uint64_t>(core.callbackCalls * TickClockReadTicks() + 1));
}

// The benchmarks' clock runs at wall-clock rate: a sleep of 100 ms reads as
// at least that many microseconds, and not as seconds.
TEST(TickClock, MeasuresWallTimeInMicroseconds)
{
    const int64_t t0 = TickNow();
    Sleep(100);
    const double us = TickMicros(TickNow() - t0);
    // The lower bound leaves 5 ms for a sleep that ends slightly early. The upper bound of 5
    // seconds tolerates a busy machine yet still catches a wrong unit.
    EXPECT_GE(us, 95000.0);
    EXPECT_LT(us, 5e6);
    EXPECT_GT(TickClockReadTicks(), 0.0);
}

TEST_F(CoreCallbacks, QueryListRefillsTheLibraryAtThatPosition)
{
    // Three lists, pinyin at 0: positions 1 and 2 are the code and phrase libraries.
    cb.QueryList("zg", 1, QUERY_MODE_ONE);
    // ListCandidates counts only the non-pinyin lists, so with pinyin at 0 position 1 is its list
    // 0 and position 2 its list 1.
    EXPECT_EQ(core.ListCandidates(0), (std::vector<std::string>{"中国zg", "中国人zgr"}));
    cb.QueryList("nihao", 0, QUERY_MODE_ONE);
    EXPECT_EQ(Walk(core.PyElement(PYDATA_TEXT))[0], "你好");
    cb.QueryList("nihao", 2, QUERY_MODE_ONE);
    EXPECT_EQ(core.ListCandidates(1).size(), 3u);
    // The new answer must replace the three phrases left by "nihao", even when it has nothing to
    // offer.
    cb.QueryList("hao", 2, QUERY_MODE_ALL);
    EXPECT_TRUE(core.ListCandidates(1).empty());

    char dst[64];
    EXPECT_EQ(cb.ConvertCode("A-B-", dst, CONVERT_TYPED), 2u);
    EXPECT_STREQ(dst, "ni hao ");

    // Pinyin at position 2: positions 0 and 1 are the non-pinyin libraries.
    RefCoreSetup s;
    s.pyList = 2;
    RefCore other(s);
    EXPECT_EQ(other.NormalIndex(0), 0);
    EXPECT_EQ(other.NormalIndex(1), 1);
    // The pinyin list has no place among the others, which is reported as -1.
    EXPECT_EQ(other.NormalIndex(2), -1);
    // No pinyin library: all three are non-pinyin.
    s.pyList = NO_PINYIN_LIST;
    RefCore none(s);
    EXPECT_EQ(none.NormalCount(), 3u);
}

TEST(RefKeys, KeyDataCarriesScanExtendedAndTransitionBits)
{
    uint64_t press = RefKeyboard::KeyData('A', false, false, false);
    // The layout of a key message's lParam: repeat count in bits 0 to 15, scan code in 16 to 23,
    // extended flag in 24, previous state in 30 and transition in 31.
    EXPECT_EQ(press & 0xFFFF, 1u);
    EXPECT_EQ((press >> 16) & 0xFF, MapVirtualKeyA('A', 0));
    EXPECT_EQ(press >> 24, 0u);
    uint64_t release = RefKeyboard::KeyData('A', false, true, true);
    // A release has both top bits set, the key having been down before and now going up, so the
    // shift leaves binary 11.
    EXPECT_EQ(release >> 30, 3u);
    EXPECT_EQ((RefKeyboard::KeyData(VK_LEFT, false, false, false) >> 24) & 1, 1u);
    // The two Shift keys differ by scan code, unlike the arrow key above, which is told from the
    // number pad by its extended bit.
    EXPECT_EQ(RefKeyboard::ScanCode(VK_SHIFT, true), 0x36u);
    EXPECT_EQ(RefKeyboard::ScanCode(VK_SHIFT, false), 0x2Au);

    char text[256];
    GetKeyNameTextA(static_cast<LONG>(RefKeyboard::KeyData(VK_SHIFT, true, true, true)), text, sizeof text);
    EXPECT_STREQ(text, "Right Shift");
    GetKeyNameTextA(static_cast<LONG>(RefKeyboard::KeyData(VK_RETURN, false, false, false)), text, sizeof text);
    EXPECT_STREQ(text, "Enter");

    UINT vk;
    bool shift;
    // Asserted because vk and shift have no value until KeyOf succeeds. CharOf below must lead
    // back from the same key and shift state to the quote.
    ASSERT_TRUE(RefKeyboard::KeyOf('"', vk, shift));
    EXPECT_EQ(vk, static_cast<UINT>(VK_OEM_7));
    EXPECT_TRUE(shift);
    EXPECT_EQ(RefKeyboard::CharOf(VK_OEM_7, true), '"');
    EXPECT_EQ(RefKeyboard::CharOf('Q', false), 'q');
}

TEST(RefKeys, HeldKeysReachTheThreadKeyState)
{
    // No such library exists: this test looks only at the thread's key state and the recorded
    // events, which need no engine.
    RefPlugin none("no-such-plugin.dll");
    RefKeyboard kb(none);
    kb.Press(VK_SHIFT, true);
    // GetKeyState returns a signed value whose top bit means the key is down, so negative is held.
    // Right Shift must set both the general key and its own side, but not the left.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
    kb.Release(VK_SHIFT, true);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    ASSERT_EQ(kb.events.size(), 2u);
    EXPECT_EQ(kb.events[1].lKeyData >> 31, 1u);
}

TEST(Gbk, DecodesForPrinting)
{
    EXPECT_EQ(GbkToUtf8("ni\xC4\xE3"), "ni\xE4\xBD\xA0");
    EXPECT_EQ(Utf8ToGbk("\xE4\xBD\xA0"), "\xC4\xE3");
    // A lead byte with no trail byte cannot be decoded and comes out as the four printable
    // characters of its escape.
    EXPECT_EQ(GbkToUtf8("\xC4"), "\\xC4");
}

}  // namespace

namespace {

TEST(RefInstall, FolderHoldsTheKeyFilesAndGoesAway)
{
    std::string folder;
    {
        RefInstallDir dir("词库");
        ASSERT_TRUE(dir.Ok());
        folder = dir.Folder();
        EXPECT_EQ(folder.back(), '\\');
        EXPECT_NE(GetFileAttributesA(dir.Path("tab1.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(GetFileAttributesA(dir.Path("tab2.txt").c_str()), INVALID_FILE_ATTRIBUTES);
        // The full path matters: given a bare file name, this call would write into the Windows
        // folder.
        WritePrivateProfileStringA("HOTKEY", "200000", "Ctrl + Shift + K", dir.IniPath().c_str());
        WritePrivateProfileStringA("HOTKEY", "200013", "Esc", dir.IniPath().c_str());
        auto section = ReadHotKeySection(dir.IniPath());
        // The entries must come back in the order they were written, as the indexed checks below
        // rely on it.
        ASSERT_EQ(section.size(), 2u);
        EXPECT_EQ(section[0].first, "200000");
        EXPECT_EQ(section[1].second, "Esc");
    }
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(std::string(RefTab1Text()).substr(0, 8), "162\tCtrl");
}

}  // namespace
