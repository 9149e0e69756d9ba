// Typed sessions through the real library: which keys are taken, direct keys
// in the four output modes, the soft keyboard, the '>' temporary English input
// and the web-address input.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "KeySession.h"

using keysession::KeySession;

namespace {

// Chinese input together with Chinese punctuation, the state in which a session without its own
// setup runs here. English input is conversion 0.
const uint32_t kChinese = IME_CMODE_NATIVE | IME_CMODE_SYMBOL;

// Literals of this file are GBK already (the execution character set).
std::string G(const char* gbk) { return gbk; }

// One-element braces, as in G({"κ"}), also choose this overload, because list initialization
// prefers an initializer_list over a plain pointer. The result is therefore a vector that can be
// compared with Commits().
std::vector<std::string> G(std::initializer_list<const char*> gbk) { return {gbk.begin(), gbk.end()}; }

// The brackets keep the borders between commits: {"a", ""} gives "[a][]", so an empty commit stays
// visible and {"ab"} differs from {"a", "b"}. A failed comparison also prints as one readable
// line.
std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v) s += "[" + x + "]";
    return s;
}

// Goes through the logged calls and counts inserts whose character is zero. An unchanged input
// text alone would not prove that a key without a character made no insert call.
size_t InsertedNul(const RefCore& core)
{
    size_t n = 0;
    for (const CoreCall& c : core.log)
        if (c.IsSet(KBI_COMP, KBI_COMP_INSERTCHAR) && c.value == 0) ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Key acceptance
// ---------------------------------------------------------------------------

struct AcceptCase {
    const char* name;
    uint32_t open;
    // Pending input, put straight into the core so that no earlier keys have been processed when
    // the tested key arrives.
    const char* input;
    uint32_t options;
    uint32_t conversion;
    // Keys already down before the tested one. Modifiers are listed under both their general and
    // their left-hand code, as in a real key state.
    std::vector<UINT> held;
    // May lie above 255, to show that such codes are refused and not cut down to an ordinary key.
    UINT vk;
    bool release;
    // Answer of ProcessKey: 1 when the key is taken, 0 when it is left to the application.
    uint32_t expected;
};

// Asks ProcessKey alone and never goes on to ImeToAsciiEx, so a row tests the decision to take a
// key and not what the key does. Each row gets a new session.
TEST(KeyAcceptance, AnswersByStateAndKey)
{
    const AcceptCase cases[] = {
        {"released letter", 1, "", 0, kChinese, {}, 'A', true, 0},
        {"pressed Shift", 1, "", 0, kChinese, {}, VK_SHIFT, false, 0},
        {"pressed Ctrl", 1, "ab", 0, kChinese, {}, VK_CONTROL, false, 0},
        {"released Shift alone", 1, "", 0, kChinese, {}, VK_SHIFT, true, 1},
        {"released Shift while closed", 0, "", 0, kChinese, {}, VK_SHIFT, true, 1},
        {"Ctrl+C without a binding", 1, "", 0, kChinese, {VK_CONTROL, VK_LCONTROL}, 'C', false, 0},
        {"Ctrl+Shift+K while closed", 0, "", 0, kChinese, {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT}, 'K', false, 1},
        {"Ctrl+Shift+C reserved", 1, "ab", 0, kChinese, {VK_CONTROL, VK_LCONTROL, VK_SHIFT, VK_LSHIFT}, 'C', false, 0},
        {"letter while closed", 0, "", 0, kChinese, {}, 'A', false, 0},
        {"letter idle", 1, "", 0, kChinese, {}, 'A', false, 1},
        {"digit idle", 1, "", 0, kChinese, {}, '1', false, 1},
        {"Backspace pending", 1, "ab", 0, kChinese, {}, VK_BACK, false, 1},
        {"Backspace idle", 1, "", 0, kChinese, {}, VK_BACK, false, 0},
        {"Tab idle", 1, "", 0, kChinese, {}, VK_TAB, false, 0},
        {"Tab pending", 1, "ab", 0, kChinese, {}, VK_TAB, false, 1},
        {"keypad 5 idle", 1, "", 0, kChinese, {}, VK_NUMPAD5, false, 0},
        {"keypad 5 pending", 1, "ab", 0, kChinese, {}, VK_NUMPAD5, false, 1},
        {"Esc idle, soft keyboard off", 1, "", 0, kChinese, {}, VK_ESCAPE, false, 0},
        {"Esc idle, soft keyboard on", 1, "", 0, kChinese | IME_CMODE_SOFTKBD, {}, VK_ESCAPE, false, 1},
        {"Esc pending", 1, "ab", 0, kChinese, {}, VK_ESCAPE, false, 1},
        {"F5 pending", 1, "ab", 0, kChinese, {}, VK_F5, false, 0},
        {"F5 pending, web address", 1, "ab", OPT_WEBADDRESS, kChinese, {}, VK_F5, false, 1},
        {"F5 idle, web address", 1, "", OPT_WEBADDRESS, kChinese, {}, VK_F5, false, 0},
        {"Insert pending", 1, "ab", 0, kChinese, {}, VK_INSERT, false, 0},
        {"code 256 pending, web address", 1, "ab", OPT_WEBADDRESS, kChinese, {}, 256, false, 0},
        {"code 300 pending", 1, "ab", 0, kChinese, {}, 300, false, 0},
        {"code 0x10041 idle", 1, "", 0, kChinese, {}, 0x10041, false, 0},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeySession s(RefCoreSetup().WithConversion(c.conversion).WithOptions(c.options));
        ASSERT_TRUE(s.Loaded());
        s.core.open = c.open;
        s.core.SetInput(c.input);
        for (UINT k : c.held) s.kb.keyState[k] = 0x80;
        // The key state has one byte for each code below 256, so larger codes must not be used as
        // an index. A released key stays up in the state; 0x80 is the bit for a key that is down.
        if (!c.release && c.vk < 256) s.kb.keyState[c.vk] = 0x80;
        s.kb.Apply();
        // The message data can describe just one byte of key code, while ProcessKey below still
        // gets the full code. For 0x10041 the data is that of 0x41, 'A', which would be taken when
        // idle; the expected 0 shows that the upper bits count.
        const UINT vk = c.vk & 0xFF;
        const uint64_t data = RefKeyboard::KeyData(vk, false, c.release, c.release);
        EXPECT_EQ(s.plugin().ProcessKey(c.vk, data, s.kb.keyState), c.expected);
        s.kb.ReleaseAll();
        s.kb.Apply();
    }
}

// The toggle belongs to the release of Shift and must not fire when another key was pressed in
// between. Otherwise typing '!' would also switch the input to English.
TEST(KeyAcceptance, ShiftReleasedAfterAChordIsNoHotkey)
{
    KeySession s;
    s.kb.Press(VK_SHIFT);
    s.kb.Tap('1');  // '!' with Shift held: Chinese punctuation
    EXPECT_EQ(s.kb.Release(VK_SHIFT), 1u);  // taken as a key of its own, but no toggle
    EXPECT_EQ(s.core.conversion, kChinese);
    EXPECT_EQ(s.Commits(), G({"！"}));

    s.Keys("Shift");  // alone: Chinese/English toggles
    EXPECT_EQ(s.core.conversion, 0u);
    s.Keys("Shift");
    EXPECT_EQ(s.core.conversion, kChinese);

    // Ctrl held with another key makes the chord too.
    s.kb.Press(VK_SHIFT);
    s.kb.Press(VK_CONTROL);
    // Q with Ctrl is not taken, yet the Shift release that follows must still not toggle. Whether
    // the other key was used makes no difference.
    EXPECT_EQ(s.kb.Tap('Q'), 0u);
    s.kb.Release(VK_CONTROL);
    s.kb.Release(VK_SHIFT);
    EXPECT_EQ(s.core.conversion, kChinese);
}

// A held key's repeated presses (previous-state bit set) count as presses.
TEST(KeyAcceptance, RepeatedPressesAreTaken)
{
    KeySession s;
    EXPECT_EQ(s.kb.Press('N'), 1u);
    EXPECT_EQ(s.kb.Press('N'), 1u);
    // Proves that the second press really went out as a repeat, with bit 30 of the message data
    // set. Without this check the test could pass on two ordinary presses.
    EXPECT_NE(s.kb.events.back().lKeyData & (1ull << 30), 0u);
    EXPECT_EQ(s.kb.Release('N'), 0u);
    EXPECT_EQ(s.core.Input(), "nn");
    // The input is now "nni"; two presses of Backspace without a release in between leave "n".
    s.Keys("t:i");
    EXPECT_EQ(s.kb.Press(VK_BACK), 1u);
    EXPECT_EQ(s.kb.Press(VK_BACK), 1u);
    s.kb.Release(VK_BACK);
    EXPECT_EQ(s.core.Input(), "n");
}

TEST(KeyAcceptance, FifthLetterCommitsTheFirstCandidateFirst)
{
    KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_FIFTHKEYCOMMIT));
    s.Keys("t:nihm");
    ASSERT_EQ(s.core.Input(), "nihm");
    ASSERT_FALSE(s.core.page.empty());
    // Copied before the fifth letter, because that key commits the candidate and replaces the
    // page.
    const std::string first = s.core.page[0];
    s.Keys("t:w");
    ASSERT_EQ(s.Commits().size(), 1u);
    EXPECT_EQ(s.Commits()[0], first);
    EXPECT_EQ(s.core.Input(), "w");  // the letter starts a new input

    // Without the option the fifth letter is just typed.
    KeySession plain;
    plain.Keys("t:nihmw");
    EXPECT_TRUE(plain.Commits().empty());
    EXPECT_EQ(plain.core.Input(), "nihmw");
}

// ---------------------------------------------------------------------------
// Direct keys: punctuation and full-width characters without input
// ---------------------------------------------------------------------------

struct DirectCase {
    const char* name;
    // Its bits give the mode number in the row names: full shape counts 1 and symbol counts 2. So
    // 0 is mode 0, full shape alone mode 1, kChinese mode 2, and kChinese with full shape mode 3.
    uint32_t conversion;
    uint32_t options;
    // Steps separated by blanks: "t:" types the characters after it one by one, other words name a
    // key. A blank to be typed must therefore be written as Space.
    const char* script;
    std::vector<std::string> commits;
};

// Some rows depend on the keys before. Single and double quotes each keep their own turn, so a
// pair of single quotes inside double ones does not upset the closing double quote. In "3.." just
// the first dot follows the digit and stays a plain point; in "5,." the comma comes between and
// the dot becomes a Chinese full stop.
TEST(DirectKeys, OutputModesQuotesAndDecimalPoint)
{
    const uint32_t full = IME_CMODE_FULLSHAPE;
    const DirectCase cases[] = {
        {"English, mode 0, letter", 0, 0, "t:a", {"a"}},
        {"English, mode 0, capital", 0, 0, "t:A", {"A"}},
        {"English, mode 0, punctuation", 0, 0, "t:!\\[", {"!", "\\", "["}},
        {"English, mode 1, letter and '!'", full, 0, "t:a!", {"\xA3\xE1", "\xA3\xA1"}},
        {"English, mode 2, letter stays plain", IME_CMODE_SYMBOL, 0, "t:a", {"a"}},
        {"English, mode 3, letter full width", full | IME_CMODE_SYMBOL, 0, "t:z", {"\xA3\xFA"}},
        {"mode 2", kChinese, 0, "t:\\$^_./", G({"、", "￥", "……", "——", "。", "、"})},
        {"mode 3", kChinese | full, 0, "t:[@\\]", G({"【", "·", "＼", "】"})},
        {"mode 2 against mode 3", kChinese, 0, "t:[@\\]", G({"［", "＠", "、", "］"})},
        {"grave accent, mode 2 and 3", IME_CMODE_SYMBOL, 0, "t:`", G({"·"})},
        {"grave accent, mode 3", IME_CMODE_SYMBOL | full, 0, "t:`", G({"｀"})},
        {"mode 2 quotes", kChinese, 0, "t:\"\"\"''\"", G({"“", "”", "“", "‘", "’", "”"})},
        {"mode 1 quotes stay full width", full, 0, "t:\"\"''", G({"＂", "＂", "＇", "＇"})},
        {"decimal point after a digit", kChinese, 0, "t:3..", G({"3", ".", "。"})},
        {"no decimal point after 9 or 0", kChinese, 0, "t:9.0.", G({"9", "。", "0", "。"})},
        {"digit then other punctuation", kChinese, 0, "t:5,.", G({"5", "，", "。"})},
        {"full-width digit and blank", kChinese | full, 0, "t:5 Space t:.", G({"５", "　", "。"})},
        {"';' idle under double pinyin", kChinese, OPT_DOUBLEPINYIN, "t:;", G({"；"})},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeySession s(RefCoreSetup().WithConversion(c.conversion).WithOptions(c.options));
        s.Keys(c.script);
        EXPECT_EQ(Join(s.Commits()), Join(c.commits));
        EXPECT_EQ(s.core.Input(), "");
    }
}

// Which quote comes next must outlive the reset that Esc causes. The empty string in the middle is
// the commit made by Esc, and the second quote is still a closing one.
TEST(DirectKeys, QuoteSequenceSurvivesAFullReset)
{
    KeySession s;
    s.Keys("t:\"");
    s.Keys("t:ni Esc");  // composition cancelled with a full reset
    s.Keys("t:\"");
    EXPECT_EQ(Join(s.Commits()), Join(G({"“", "", "”"})));
}

TEST(DirectKeys, CharacterWithoutATableEntryCommitsNothing)
{
    KeySession s(RefCoreSetup().WithConversion(IME_CMODE_FULLSHAPE));
    s.kb.Apply();
    // Called by hand in the system's order: ProcessKey takes the key first, then ImeToAsciiEx
    // handles it. The key must be taken here, or the checks below would show nothing.
    ASSERT_EQ(s.plugin().ProcessKey(222, RefKeyboard::KeyData(222, false, false, false), s.kb.keyState), 1u);
    // The first argument holds the character in its high byte and the key in its low byte. 0xB0 is
    // outside ASCII, so this key carries a character that the full-width output has no entry for.
    s.plugin().ImeToAsciiEx((0xB0u << 8) | 222u, 0, s.kb.keyState);
    EXPECT_TRUE(s.Commits().empty());
    // A key that yields nothing must also leave the composition and the candidates alone, not just
    // skip the commit.
    EXPECT_EQ(s.core.CountSet(KBI_COMP, KBI_COMP_CLEAR), 0u);
    EXPECT_EQ(s.core.CountSet(KBI_CAND, KBI_CAND_DONE), 0u);
}

// Caps Lock gives a capital without Shift: no input letter, but a direct key.
TEST(DirectKeys, CapitalWithoutShiftIsADirectKey)
{
    KeySession s;
    s.kb.keyState['A'] = 0x80;
    s.kb.Apply();
    ASSERT_EQ(s.plugin().ProcessKey('A', RefKeyboard::KeyData('A', false, false, false), s.kb.keyState), 1u);
    // The character is a capital 'A' although the key state holds no Shift, which is what Caps
    // Lock produces. The character, not the Shift key, decides that this is a direct key.
    s.plugin().ImeToAsciiEx(('A' << 8) | 'A', 0, s.kb.keyState);
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"A"});
    EXPECT_EQ(s.core.Input(), "");
}

// The same backslash gives "、" when nothing is pending. With "ni" pending it neither commits the
// input nor adds to it.
TEST(DirectKeys, PunctuationWithInputPendingIsDropped)
{
    KeySession s;
    s.Keys("t:ni t:\\");
    EXPECT_TRUE(s.Commits().empty());
    EXPECT_EQ(s.core.Input(), "ni");
}

TEST(LetterLimit, SixtyFifthLetterIsDropped)
{
    KeySession s;
    // One below the limit, so the first typed letter must still fit as the 64th and the next one
    // is the first to be refused.
    s.core.SetInput(std::string(63, 'q'));
    s.Keys("t:q");
    ASSERT_EQ(s.core.Input(), std::string(64, 'q'));
    // Clears the log so that the check for no calls below concerns the 65th letter alone. That
    // letter must cause no call that sets anything, not even one writing the same input again.
    s.core.ClearLog();
    s.Keys("t:q");
    EXPECT_EQ(s.core.Input(), std::string(64, 'q'));
    EXPECT_TRUE(s.core.SetInfoCalls().empty());
    EXPECT_TRUE(s.Commits().empty());
}

// ---------------------------------------------------------------------------
// Soft keyboard
// ---------------------------------------------------------------------------

struct SoftKbCase {
    uint32_t layout;
    // Key name as the session script spells it; the test puts "Shift+" in front when the row asks
    // for it.
    const char* key;
    bool shift;
    bool capsLock;
    const char* expected;  // UTF-8; "" = empty cell (beep, empty commit)
};

// Shift and Caps Lock cancel each other on a letter: in layout 1, A gives "κ", either of the two
// alone gives "Κ", and both together give "κ" again.
TEST(SoftKeyboard, LayoutsOneToTwelve)
{
    const SoftKbCase cases[] = {
        {1, "A", false, false, "κ"}, {1, "A", true, false, "Κ"}, {1, "A", false, true, "Κ"},
        {1, "A", true, true, "κ"}, {1, "Space", false, false, "　"}, {1, "Space", true, false, ""},
        {1, "L", false, false, ""}, {2, "A", false, false, "л"}, {2, "'", true, false, "Х"},
        {3, "0", false, false, "ㄦ"}, {3, "A", true, false, ""}, {3, ";", false, false, "ㄤ"},
        {4, "A", false, false, "ē"}, {4, "[", false, false, "ê"}, {5, "1", true, false, "い"},
        {5, "Z", false, false, "ま"}, {6, "Z", false, false, "マ"}, {6, "0", true, false, "ゲ"},
        {7, "1", false, false, "，"}, {7, "'", false, false, "．"}, {7, "\\", false, false, "〃"},
        {8, "0", false, false, "Ⅺ"}, {8, "A", true, false, "①"}, {9, "E", false, false, "－"},
        {9, "[", false, false, "∞"}, {9, "/", false, false, ""}, {10, "9", true, false, "━"}, {10, "9", false, false, "─"},
        {11, "A", false, false, "百"}, {11, "W", true, false, "壹"}, {11, "-", false, false, "￠"},
        {12, "Z", false, false, "＃"}, {12, "Z", true, false, ""}, {12, "=", false, false, ""},
    };
    for (const SoftKbCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.layout) + " " + c.key + (c.shift ? " shift" : "") + (c.capsLock ? " caps" : ""));
        KeySession s(RefCoreSetup().WithConversion(kChinese | IME_CMODE_SOFTKBD));
        s.core.softKbLayout = c.layout;
        if (c.capsLock) s.kb.SetCapsLock(true);
        s.Keys(c.shift ? std::string("Shift+") + c.key : std::string(c.key));
        // An empty cell still makes one commit, so the expected text is then "[]" and not an empty
        // string. A key that committed nothing at all would fail here.
        EXPECT_EQ(Join(s.Commits()), Join({G(c.expected)}));
        EXPECT_EQ(s.core.Input(), "");
    }
}

TEST(SoftKeyboard, LayoutZeroAndKeysWithoutACellAreNotTranslated)
{
    KeySession s(RefCoreSetup().WithConversion(kChinese | IME_CMODE_SOFTKBD));
    // The soft keyboard is on in the conversion, but layout 0 translates no letters, so they
    // become pinyin input as usual.
    s.core.softKbLayout = 0;
    s.Keys("t:ni");
    EXPECT_EQ(s.core.Input(), "ni");
    EXPECT_TRUE(s.Commits().empty());

    KeySession t(RefCoreSetup().WithConversion(kChinese | IME_CMODE_SOFTKBD));
    t.core.softKbLayout = 1;
    t.Keys("t:a");
    ASSERT_EQ(t.Commits(), G({"κ"}));
    // Set directly, because typed letters would come out as symbols of layout 1 and never reach
    // the input.
    t.core.SetInput("ab");
    t.Keys("Left");  // no cell: handled as an editing key
    EXPECT_EQ(t.core.Input(), "ab");
    EXPECT_EQ(t.Commits().size(), 1u);
}

TEST(SoftKeyboard, LayoutHotkeysTurnOnSwitchAndTurnOff)
{
    std::string ini;
    // Binds one function key to each layout: n = 1 gives "200001=F1" and n = 12 gives
    // "200012=F12". The padding keeps the number six digits long.
    for (int n = 1; n <= 12; ++n) ini += "2000" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "=F" + std::to_string(n) + "\r\n";
    KeySession s(RefCoreSetup(), ini);
    // One session runs through all layouts, so F1 turns the soft keyboard on and each later key
    // switches it while it is already on.
    for (uint32_t n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        s.Keys("F" + std::to_string(n));
        EXPECT_TRUE(s.core.conversion & IME_CMODE_SOFTKBD);
        EXPECT_EQ(s.core.softKbLayout, n);
    }
    s.Keys("F3");  // from layout 12 to 3, still on
    EXPECT_TRUE(s.core.conversion & IME_CMODE_SOFTKBD);
    EXPECT_EQ(s.core.softKbLayout, 3u);
    s.Keys("F5");
    EXPECT_EQ(s.core.softKbLayout, 5u);
    s.Keys("F5");  // the current one again: off
    EXPECT_FALSE(s.core.conversion & IME_CMODE_SOFTKBD);
    EXPECT_EQ(s.core.softKbLayout, SOFTKB_NONE);

    s.Keys("Ctrl+Shift+K");  // built-in: layout 0
    EXPECT_TRUE(s.core.conversion & IME_CMODE_SOFTKBD);
    EXPECT_EQ(s.core.softKbLayout, 0u);
    // Moves from layout 0 to 2 and types, which shows that the layout chosen by hotkey is the one
    // used for translation.
    s.Keys("F2 t:a");
    EXPECT_EQ(s.Commits(), G({"л"}));
    s.Keys("Esc");  // built-in: soft keyboard off
    EXPECT_FALSE(s.core.conversion & IME_CMODE_SOFTKBD);
    EXPECT_EQ(s.core.softKbLayout, SOFTKB_NONE);
    // Turning it off removes just the soft keyboard bit; Chinese input and punctuation stay as
    // they were.
    EXPECT_EQ(s.core.conversion, kChinese);
}

// ---------------------------------------------------------------------------
// '>' temporary English input
// ---------------------------------------------------------------------------

TEST(TempEnglish, SpaceLeavesOutTheMarkEnterKeepsIt)
{
    KeySession s;
    // The grave accent key starts this input, while the mark stored and shown is '>'.
    s.Keys("t:`");
    EXPECT_TRUE(s.core.options & OPT_TEMPENGLISH);
    EXPECT_EQ(s.core.Input(), ">");
    EXPECT_EQ(s.core.compStarts, 0u);
    s.Keys("t:aBc");
    EXPECT_EQ(s.core.Input(), ">aBc");
    // The letters, capitals included, are kept as typed and start no candidate query; the display
    // simply shows the input.
    EXPECT_EQ(s.Queries(), 0u);
    EXPECT_EQ(s.core.display, ">aBc");
    s.Keys("Space");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"aBc"});
    EXPECT_FALSE(s.core.options & OPT_TEMPENGLISH);

    // Backspace turns ">abc" into ">ab", the d makes ">abd", and Enter commits it with the mark.
    // The earlier commit is still in the list below.
    s.Keys("t:`abc Backspace t:d Enter");
    EXPECT_EQ(s.Commits(), (std::vector<std::string>{"aBc", ">abd"}));
    EXPECT_FALSE(s.core.options & OPT_TEMPENGLISH);
}

TEST(TempEnglish, DoesNotStartWithInputPendingOrInEnglishMode)
{
    KeySession s;
    s.Keys("t:ni t:`");
    EXPECT_FALSE(s.core.options & OPT_TEMPENGLISH);
    EXPECT_EQ(s.core.Input(), "ni");

    KeySession e(RefCoreSetup().WithConversion(0));
    e.Keys("t:`");
    EXPECT_FALSE(e.core.options & OPT_TEMPENGLISH);
    EXPECT_EQ(e.Commits(), std::vector<std::string>{"`"});
}

// A commit holds at most 511 bytes and must not end in half a character. Space commits the body: 1
// byte plus 255 characters of 2 bytes is exactly 511. Enter adds the mark: 2 bytes plus 254
// characters is 510, since one more byte would split a character.
TEST(TempEnglish, LongInputIsCutAtACharacterBoundary)
{
    std::string body = "a";
    for (int i = 0; i < 300; ++i) body += G("中");
    for (const char* key : {"Space", "Enter"}) {
        SCOPED_TRACE(key);
        KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_TEMPENGLISH));
        s.core.SetInput(">" + body);
        s.Keys(key);
        const std::vector<std::string> commits = s.Commits();
        ASSERT_EQ(commits.size(), 1u);
        const std::string& c = commits[0];
        const std::string whole = std::string(key) == std::string("Space") ? body : ">" + body;
        EXPECT_EQ(c.size(), std::string(key) == std::string("Space") ? 511u : 510u);
        // Whatever is cut must come off the end, so the commit has to be a prefix of the whole
        // text.
        EXPECT_EQ(whole.compare(0, c.size(), c), 0);
    }
}

TEST(TempEnglish, KeyWithoutACharacterInsertsNothing)
{
    // The web-address option is needed for F5 to be taken at all with input pending. That lets the
    // key get as far as temporary English input, where it has no character to insert.
    KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_TEMPENGLISH | OPT_WEBADDRESS));
    s.core.SetInput(">ab");
    s.Keys("F5");
    EXPECT_EQ(s.core.Input(), ">ab");
    EXPECT_EQ(InsertedNul(s.core), 0u);
}

// ---------------------------------------------------------------------------
// Web-address input
// ---------------------------------------------------------------------------

TEST(WebAddress, EnterOpensTheLowerCasedAddress)
{
    struct Case { std::string typed, opened; };
    const std::string m1 = keysession::Mark(), m2 = keysession::Mark(), m3 = keysession::Mark();
    std::string upper = m1;
    // Upper-casing the mark makes the first row show that the host part is lower-cased too, not
    // just the scheme.
    for (char& ch : upper) ch = static_cast<char>(toupper(ch));
    const Case cases[] = {
        {"www." + upper + ".com", "http://www." + m1 + ".com"},
        {"https://" + m2 + ".org", "https://" + m2 + ".org"},
        {"HTTP://" + m3 + ".net", "http://" + m3 + ".net"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_WEBADDRESS));
        s.Keys("t:" + c.typed);
        EXPECT_EQ(s.core.Input(), c.typed);
        s.Keys("Enter");
        // The address is opened, not typed into the document; Enter ends the input with one empty
        // commit.
        EXPECT_EQ(s.Commits(), std::vector<std::string>{""});
        EXPECT_EQ(s.core.Input(), "");
        // The search text starts after the scheme, so a line with a wrong or doubled scheme is
        // still found and then fails the checks below with its text printed.
        const size_t cut = c.opened.find(c.opened.find("www.") != std::string::npos ? "www." : "mk");
        const std::vector<std::string> lines = keysession::OpenedLines(c.opened.substr(cut));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.opened), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("http://http"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("http://https"), std::string::npos) << lines[0];
    }
}

TEST(WebAddress, TypedCharactersAreInsertedWithoutQueries)
{
    KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_WEBADDRESS));
    s.Keys("t:ab");
    s.core.ClearLog();
    // Inserts '.', 'c' and 'd' and takes the 'c' out again, so "ab" becomes "ab.d". Three inserts
    // over three lists make the nine clear calls expected below.
    s.Keys("t:.c Backspace t:d");
    EXPECT_EQ(s.core.Input(), "ab.d");
    EXPECT_EQ(s.core.display, "ab.d");
    // Only Backspace queries (it edits); the inserted characters clear every list.
    EXPECT_GE(s.core.CountSet(KBI_CAND, KBI_CAND_CLEAR), 3u * 3u);

    s.Keys("F5");
    EXPECT_EQ(s.core.Input(), "ab.d");
    EXPECT_EQ(InsertedNul(s.core), 0u);

    s.Keys("Space");
    EXPECT_EQ(s.Commits(), std::vector<std::string>{"ab.d"});
}

// The 511-byte limit belongs to commits and must not shorten an opened address. Enter and Space
// get separate sessions because either key ends the input. The text is plain ASCII, so the cut
// falls at exactly 511 bytes.
TEST(WebAddress, LongAddressOpensInFullAndCommitsCut)
{
    const std::string mark = keysession::Mark();
    const std::string typed = "www." + mark + std::string(700, 'x') + ".com";
    {
        KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_WEBADDRESS));
        s.core.SetInput(typed);
        s.Keys("Enter");
        const std::vector<std::string> lines = keysession::OpenedLines(mark);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("http://" + typed), std::string::npos);
    }
    {
        KeySession s(RefCoreSetup().WithConversion(kChinese).WithOptions(OPT_WEBADDRESS));
        s.core.SetInput(typed);
        s.Keys("Space");
        ASSERT_EQ(s.Commits().size(), 1u);
        EXPECT_EQ(s.Commits()[0], typed.substr(0, 511));
    }
}

// Without '.' or ':' Enter commits the raw input; in full width every byte
// doubles, and the result is still cut to whole characters.
TEST(WebAddress, EnterInFullWidthWithoutAnAddressIsCut)
{
    KeySession s(RefCoreSetup().WithConversion(kChinese | IME_CMODE_FULLSHAPE).WithOptions(OPT_WEBADDRESS));
    s.core.SetInput(std::string(400, 'a'));
    s.Keys("Enter");
    ASSERT_EQ(s.Commits().size(), 1u);
    std::string expected;
    // 400 letters would make 800 bytes in full width. The limit of 511 leaves room for 255 whole
    // pairs, 510 bytes; the last byte stays unused.
    for (int i = 0; i < 255; ++i) expected += "\xA3\xE1";
    EXPECT_EQ(s.Commits()[0], expected);
}

}  // namespace
