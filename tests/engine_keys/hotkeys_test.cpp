// The hotkey commands through the real library: when each applies, what it
// does, and what the key does instead when it does not apply. Built-in key
// texts unless a test binds its own.
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#include "KeySession.h"

using keysession::KeySession;

namespace {

const uint32_t kChinese = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;

// Fixed candidates instead of the word libraries: nothing for the pinyin
// library, the given texts for the two other libraries.
void FixCandidates(KeySession& s, const std::vector<std::string>& lib1, const std::vector<std::string>& lib2)
{
    s.core.fillOnQuery = false;
    s.core.SetPyCandidates(RefPyAnswer());
    s.core.SetListCandidates(0, lib1);
    s.core.SetListCandidates(1, lib2);
}

const std::vector<std::string> kDigits = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const std::vector<std::string> kStems = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬"};

TEST(HotkeySelect, DigitsSelectOnTheCurrentPageOnly)
{
    for (uint32_t k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        KeySession s(RefCoreSetup().WithCurList(1).WithPage(9));
        FixCandidates(s, {kDigits.begin(), kDigits.begin() + 6}, kStems);
        s.Keys("t:a");
        s.Keys(std::to_string(k));
        if (k <= 6) {
            EXPECT_EQ(s.Commits(), std::vector<std::string>{kDigits[k - 1]});
            EXPECT_EQ(s.core.Input(), "");
        } else {
            // Not applicable: the digit is an ordinary selection key, beyond the page.
            EXPECT_TRUE(s.Commits().empty());
            EXPECT_EQ(s.core.Input(), "a");
        }
    }
}

TEST(HotkeySelect, NextListSelectionPicksFromTheNextListWithCandidates)
{
    std::string ini;
    for (int k = 4; k <= 9; ++k) ini += "21001" + std::to_string(k - 1) + "=Shift + " + std::to_string(k) + "\r\n";
    for (uint32_t k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        KeySession s(RefCoreSetup().WithCurList(1).WithPage(9), ini);
        FixCandidates(s, kDigits, {kStems.begin(), kStems.begin() + 7});
        s.Keys("t:a");
        s.Keys("Shift+" + std::to_string(k));
        if (k <= 7) {
            EXPECT_EQ(s.Commits(), std::vector<std::string>{kStems[k - 1]});
        } else {
            EXPECT_TRUE(s.Commits().empty());
            EXPECT_EQ(s.core.Input(), "a");
        }
    }

    // An empty list in between is passed over; the fixture's "xie" has
    // nothing in the first other library and one phrase in the second.
    KeySession w;
    w.Keys("t:xie Shift+1");
    EXPECT_EQ(w.Commits(), std::vector<std::string>{"谢谢你"});
    KeySession x;
    x.Keys("t:xie Shift+2");
    EXPECT_TRUE(x.Commits().empty());
    EXPECT_EQ(x.core.Input(), "xie");
}

TEST(HotkeyPages, PageKeysTurnAllListsAndNeedCandidates)
{
    KeySession s(RefCoreSetup().WithCurList(1));
    FixCandidates(s, {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"}, kStems);
    s.Keys("t:a");
    const std::vector<std::string> first = {"一", "二", "三", "四", "五"};
    const std::vector<std::string> second = {"六", "七", "八", "九", "十"};
    const std::vector<std::string> last = {"百", "千"};
    ASSERT_EQ(s.core.page, first);
    s.Keys("=");
    EXPECT_EQ(s.core.page, second);
    s.Keys("End");
    EXPECT_EQ(s.core.page, last);
    s.Keys("=");  // already on the last page
    EXPECT_EQ(s.core.page, last);
    s.Keys("-");
    EXPECT_EQ(s.core.page, second);
    s.Keys("Home");
    EXPECT_EQ(s.core.page, first);
    EXPECT_TRUE(s.Commits().empty());
    EXPECT_EQ(s.core.Input(), "a");

    // No candidates: not applicable; '=' with input pending is then dropped.
    KeySession e;
    e.Keys("t:v");
    e.core.ClearLog();
    e.Keys("= -");
    EXPECT_EQ(e.core.CountSet(KBI_CAND, KBI_CAND_DONE), 0u);
    EXPECT_EQ(e.core.Input(), "v");
    // Without input the same keys are punctuation.
    KeySession p;
    p.Keys("= -");
    EXPECT_EQ(p.Commits(), (std::vector<std::string>{"＝", "－"}));
}

TEST(HotkeyChars, FirstAndLastCharacterOfTheFirstCandidate)
{
    KeySession f;
    f.Keys("t:zg");
    ASSERT_FALSE(f.core.page.empty());
    const std::string first = f.core.page[0];
    f.Keys("[");
    EXPECT_EQ(f.Commits(), std::vector<std::string>{first.substr(0, 2)});

    struct Case { const char* text; const char* last; };  // last null: nothing to take
    const Case cases[] = {
        {"中国人zgr", "人"}, {"中国", "国"}, {"中", "中"}, {"中\xB0", "中"},
        {"\xB0\x41\xB0\xA1z", "\xB0\xA1"}, {"abc", nullptr}, {"a中", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeySession s(RefCoreSetup().WithCurList(1));
        FixCandidates(s, {c.text}, {});
        s.Keys("t:x");
        s.Keys("]");
        if (c.last) {
            EXPECT_EQ(s.Commits(), std::vector<std::string>{c.last});
            EXPECT_EQ(s.core.Input(), "");
        } else {
            EXPECT_TRUE(s.Commits().empty());
            EXPECT_EQ(s.core.Input(), "x");
        }
    }

    // Bound to '.', the last character gives way to a dot under web-address input.
    KeySession dot(RefCoreSetup(), "200020=.\r\n");
    dot.Keys("t:zgr .");
    EXPECT_EQ(dot.Commits(), std::vector<std::string>{"人"});
    KeySession web(RefCoreSetup().WithOptions(OPT_WEBADDRESS), "200020=.\r\n");
    web.Keys("t:zgr .");
    EXPECT_TRUE(web.Commits().empty());
    EXPECT_EQ(web.core.Input(), "zgr.");
}

TEST(HotkeySeparator, ApostropheOnlyOnAPinyinPage)
{
    KeySession s;
    s.Keys("t:ni");
    const size_t queries = s.Queries();
    s.Keys("'");
    EXPECT_EQ(s.core.Input(), "ni'");
    EXPECT_EQ(s.Queries(), queries);

    KeySession n(RefCoreSetup().WithCurList(1));
    n.Keys("t:ni '");
    EXPECT_EQ(n.core.Input(), "ni");
    EXPECT_TRUE(n.Commits().empty());
}

TEST(HotkeyReserved, NeverApplies)
{
    KeySession s;
    s.Keys("t:ni Ctrl+Shift+C");
    EXPECT_EQ(s.last, 0u);
    EXPECT_EQ(s.core.Input(), "ni");
    EXPECT_TRUE(s.Commits().empty());
}

TEST(HotkeyToggle, ChineseAndEnglishWithPunctuation)
{
    KeySession s;
    s.Keys("t:ni Shift");
    EXPECT_EQ(s.core.conversion, 0u);
    EXPECT_EQ(s.core.Input(), "");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{""});
    s.Keys("t:a");
    EXPECT_EQ(s.Commits(), (std::vector<std::string>{"", "a"}));
    s.Keys("Shift");
    EXPECT_EQ(s.core.conversion, kChinese);

    // Chinese input without Chinese punctuation: both come and go together from then on.
    RefCoreSetup native;
    native.conversion = IME_CMODE_NATIVE;
    KeySession t(native);
    t.Keys("Shift");
    EXPECT_EQ(t.core.conversion, 0u);
    t.Keys("Shift");
    EXPECT_EQ(t.core.conversion, kChinese);
}

TEST(HotkeyAuxText, RightShiftEnterCommitsTheAuxiliaryText)
{
    KeySession s;
    s.core.auxText = "辅助文字";
    s.Keys("t:ni RShift+Enter");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"辅助文字"});
    EXPECT_EQ(s.core.Input(), "");
    s.Keys("RShift+Enter");  // no input: not applicable, and Enter is not taken then
    EXPECT_EQ(s.last, 0u);
    EXPECT_EQ(s.Commits().size(), 1u);

    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "中";
    KeySession l;
    l.core.auxText = longText;
    l.Keys("t:ni RShift+Enter");
    ASSERT_EQ(l.Commits().size(), 1u);
    EXPECT_EQ(l.Commits()[0], longText.substr(0, 510));
}

TEST(HotkeyLists, TabAndShiftTabSwitchLibraries)
{
    KeySession s;
    s.Keys("t:ni");
    ASSERT_EQ(s.core.curList, 0u);
    s.Keys("Tab");
    EXPECT_EQ(s.core.curList, 1u);
    s.Keys("Tab");
    EXPECT_EQ(s.core.curList, 2u);
    s.Keys("Shift+Tab");
    EXPECT_EQ(s.core.curList, 1u);
    s.Keys("Shift+Tab Shift+Tab");
    EXPECT_EQ(s.core.curList, 2u);  // wraps from the first to the last
    EXPECT_EQ(s.core.Input(), "ni");

    // On the mixed page the list commands do not apply: Shift+Tab is then the
    // Tab editing key, which moves forward.
    KeySession m(RefCoreSetup().WithOptions(OPT_MIXEDPAGE));
    m.Keys("t:ni Shift+Tab");
    EXPECT_EQ(m.core.curList, 1u);
}

}  // namespace

// The event's key state names the hotkey; the thread's state is read only to
// confirm one that can act. The two states differ here on purpose, to show
// which one each step reads.
TEST(HotkeyConfirm, TheThreadsStateIsReadOnlyForAHotkeyThatCanAct)
{
    uint8_t thread[256] = {};
    {
        // Esc makes the soft keyboard's off key, which cannot act with no soft
        // keyboard shown: the thread's '1' (a selection that could act) is not
        // read, and Esc cancels the input.
        KeySession s(RefCoreSetup().WithCurList(1).WithPage(9));
        FixCandidates(s, kDigits, kStems);
        s.Keys("t:a");
        thread['1'] = 0x80;
        s.kb.threadState = thread;
        s.Keys("Esc");
        s.kb.threadState = nullptr;
        for (const std::string& c : s.Commits()) EXPECT_NE(c, kDigits[0]);
        EXPECT_EQ(s.core.Input(), "");
    }
    {
        // '2' makes a selection that can act: the thread's state confirms it,
        // and there '3' is held, so the third candidate goes out.
        KeySession s(RefCoreSetup().WithCurList(1).WithPage(9));
        FixCandidates(s, kDigits, kStems);
        s.Keys("t:a");
        thread['1'] = 0;
        thread['3'] = 0x80;
        s.kb.threadState = thread;
        s.Keys("2");
        s.kb.threadState = nullptr;
        EXPECT_EQ(s.Commits(), std::vector<std::string>{kDigits[2]});
    }
    {
        // '2' again, with nothing held in the thread's state: the confirmation
        // finds no hotkey, none is left pending, and the digit selects as an
        // ordinary selection key instead.
        KeySession s(RefCoreSetup().WithCurList(1).WithPage(9));
        FixCandidates(s, kDigits, kStems);
        s.Keys("t:a");
        std::fill(std::begin(thread), std::end(thread), uint8_t(0));
        s.kb.threadState = thread;
        s.Keys("2");
        s.kb.threadState = nullptr;
        EXPECT_EQ(s.Commits(), std::vector<std::string>{kDigits[1]});
    }
}
