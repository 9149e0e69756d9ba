// Hotkey table: key files, the "HOTKEY" section, and matching the held keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <chrono>
#include <climits>
#include <cstring>
#include "engine/HotKeyTable.h"
#include "TestFiles.h"
#include "bench/KeyRound.h"
#include "refcore/RefInstall.h"
#include "refcore/RefKeys.h"
#include "refcore/RefPlugin.h"

namespace {

// Follows a hotkey table from text to command. Key-name and key-range lines are parsed into lists,
// the held keys or a key release become a combination text such as "Ctrl + Shift + K", and that
// text is looked up in lists held per command. A command is its index in those lists, and HK_NONE
// means no match. Names, ranges and hotkey lists must be loaded before a match can answer. Later
// tests cover the INI section and compare two ways of reading the key state, sharing one replay
// record through a global pointer.
const char kTab1[] = "17\tCtrl\r\n16\tShift\r\n18\tAlt\r\n91\tWin\r\n";
// Digits stand before letters, and a combination takes its ordinary key in this order. The third
// word is not what a combination shows: key 9 is expected as "Tab", not "tab".
const char kTab2[] = "48\t57\tdigits\n65\t90\tletters\n9\t9\ttab\n13\t13\tenter\n";


// The key-message parameter of a key's release.
uint64_t ReleaseData(UINT vk, bool extended = false)
{
    // Map type 0 turns a virtual key into its scan code. VK_SHIFT gives the left key's 0x2A and
    // VK_RSHIFT gives 0x36, so the scan code alone tells the two Shifts apart.
    uint64_t scan = MapVirtualKeyA(vk, 0);
    // Low word: repeat count 1. Bit 24 marks an extended key, bit 30 says the key was down before,
    // and bit 31 says it is going up. Scan code 0x2A gives 0xC02A0001. The unsigned literals keep
    // bit 31 from being sign-extended into the upper half of the 64-bit value.
    return (scan << 16) | 1u | (extended ? (1u << 24) : 0u) | (1u << 30) | (1u << 31);
}

// Parses the two texts directly, so the matching tests need no files on disk. The names are only
// Ctrl, Shift, Alt and Win, in that order.
J_HotKeyTable TableWithKeyFiles()
{
    J_HotKeyTable t;
    J_HotKeyTable::ParseKeyNames(kTab1, t.vecKeyNames);
    J_HotKeyTable::ParseKeyRanges(kTab2, t.vecKeyRanges);
    t.LoadDefaultHotKeys();
    return t;
}

} // namespace

TEST(KeyFiles, KeyNameLines)
{
    std::vector<KeyNameEntry> names;
    // A line is kept when it has a number, a TAB and a name of one or two words. A rejected line
    // is skipped by itself and the lines after it still parse. Both line ends may be mixed in one
    // file.
    J_HotKeyTable::ParseKeyNames("17\tCtrl\n"
                                 "161\tRight Shift\r\n"
                                 "162\tLeft\tCtrl\n"       // a TAB between the words reads as one blank
                                 "\n"
                                 "abc\tNotACode\n"         // not a number
                                 "20\tOne Two Three\n"     // more than two words
                                 "21\n"                    // no name: the next line's name is not borrowed
                                 "\tOrphan\n"
                                 "-3\tMinus\n"
                                 "" + std::string("22\t") + std::string(300, 'N') + "\n"  // too long
                                 "27\tEsc",                // last line without a line end
                                 names);
    struct { int32_t vKey; const char* name; } expect[] = {
        {17, "Ctrl"}, {161, "Right Shift"}, {162, "Left Ctrl"}, {-3, "Minus"}, {27, "Esc"},
    };
    // Must stop the test on a mismatch: the loop runs over the parsed names, and extra ones would
    // index past the end of expect.
    ASSERT_EQ(sizeof(expect) / sizeof(expect[0]), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(expect[i].vKey, names[i].vKey) << i;
        EXPECT_EQ(expect[i].name, names[i].name) << i;
    }
}

TEST(KeyFiles, KeyRangeLines)
{
    std::vector<KeyRange> ranges;
    // Three of the six lines survive. Extra words after the comment drop the whole line, so the
    // range 65 to 90 is absent from the result.
    J_HotKeyTable::ParseKeyRanges("48\t57\tdigits\r\n"
                                  "48\t57\n"                  // no comment word
                                  "65\t90\tletters extra\n"   // words after the comment
                                  "x\t5\tbad\n"
                                  "57\t48\tempty\n"           // last below first: kept, empty
                                  "-5\t99999999999\thuge\n",  // saturated; clamped when scanned
                                  ranges);
    ASSERT_EQ(3u, ranges.size());
    EXPECT_EQ(48, ranges[0].first);
    EXPECT_EQ(57, ranges[0].last);
    EXPECT_EQ(57, ranges[1].first);
    EXPECT_EQ(48, ranges[1].last);
    EXPECT_EQ(-5, ranges[2].first);
    // 99999999999 does not fit 32 bits and becomes 2147483647 instead of wrapping to an unrelated
    // number.
    EXPECT_EQ(INT32_MAX, ranges[2].last);
}

TEST(KeyFiles, LoadFromFolder)
{
    // The folder name holds a character whose trail byte is 0x5C.
    ScratchDir dir("淺keys");
    dir.Write("tab1.txt", kTab1);
    J_HotKeyTable t;
    // A result of 0 does not mean the table is unchanged: the names from tab1.txt are already in
    // it, and only the ranges are absent.
    EXPECT_EQ(0u, t.LoadKeyNameFiles(dir.path().c_str()));  // no tab2.txt yet
    EXPECT_EQ(4u, t.vecKeyNames.size());
    EXPECT_TRUE(t.vecKeyRanges.empty());

    dir.Write("tab2.txt", kTab2);
    // A fresh table, so the counts below come from one load and not from two added together.
    J_HotKeyTable t2;
    EXPECT_EQ(1u, t2.LoadKeyNameFiles(dir.path().c_str()));
    EXPECT_EQ(4u, t2.vecKeyNames.size());
    EXPECT_EQ(4u, t2.vecKeyRanges.size());

    // Without tab1.txt nothing is read, tab2.txt included.
    ScratchDir only2("only2");
    only2.Write("tab2.txt", kTab2);
    J_HotKeyTable t3;
    EXPECT_EQ(0u, t3.LoadKeyNameFiles(only2.path().c_str()));
    EXPECT_TRUE(t3.vecKeyRanges.empty());
    // A null folder is answered with 0, like a folder without the files.
    EXPECT_EQ(0u, t3.LoadKeyNameFiles(nullptr));
}

TEST(HotKeyMatch, HeldKeysAreNamedInFileOrder)
{
    J_HotKeyTable t = TableWithKeyFiles();
    struct {
        // The arrays behind these lists live as long as cases, because they are braced in place. A
        // copy of a case kept beyond this scope would point at dead storage.
        std::initializer_list<int> held;
        const char* text;
        // HK_NONE beside a non-empty text means the text was built but no command is bound to it,
        // as with "Ctrl + A".
        int32_t command;
    } cases[] = {
        {{VK_SHIFT, VK_CONTROL, 'K'}, "Ctrl + Shift + K", HK_SOFTKB_0},
        {{VK_CONTROL, VK_SHIFT, 'C'}, "Ctrl + Shift + C", HK_RESERVED},
        {{'1'}, "1", HK_SELECT_1},
        {{'9'}, "9", HK_SELECT_9},
        {{VK_SHIFT, '2'}, "Shift + 2", HK_NEXTLIST_SELECT_2},
        {{VK_TAB}, "Tab", HK_NEXT_LIST},
        {{VK_SHIFT, VK_TAB}, "Shift + Tab", HK_PREV_LIST},
        // Four named keys held: only the first three of the file's order.
        {{VK_LWIN, VK_MENU, VK_SHIFT, VK_CONTROL, 'K'}, "Ctrl + Shift + Alt + K", HK_NONE},
        // Two ordinary keys: the first in range order only.
        {{VK_CONTROL, 'B', 'A'}, "Ctrl + A", HK_NONE},
        {{'5', 'A'}, "5", HK_SELECT_5},
        // A key outside every range and name builds nothing.
        {{VK_F5}, "", HK_NONE},
    };
    for (const auto& c : cases) {
        // Has to live through both calls below, since they read the thread's key state that it
        // sets up.
        HeldKeys held(c.held);
        // An argument of 0 stands for no release, so the text comes from the held keys alone:
        // named keys in the order of kTab1, then one ordinary key.
        EXPECT_EQ(c.text, t.BuildComboText(0)) << c.text;
        EXPECT_EQ(c.command, t.MatchHotKey(0)) << c.text;
    }
}

TEST(HotKeyMatch, ReleasedModifierComesLast)
{
    J_HotKeyTable t = TableWithKeyFiles();
    {
        // With nothing held, the name can come only from the release data.
        HeldKeys none({});
        EXPECT_EQ("Shift", t.BuildComboText(ReleaseData(VK_SHIFT)));
        EXPECT_EQ(HK_TOGGLE_CHINESE, t.MatchHotKey(ReleaseData(VK_SHIFT)));
        // kTab1 has no line for the right Shift, so this name does not depend on the key-name
        // list.
        EXPECT_EQ("Right Shift", t.BuildComboText(ReleaseData(VK_RSHIFT)));
        EXPECT_EQ(HK_NONE, t.MatchHotKey(ReleaseData(VK_RSHIFT)));
    }
    {
        HeldKeys ctrl({VK_CONTROL});
        EXPECT_EQ("Ctrl + Shift", t.BuildComboText(ReleaseData(VK_SHIFT)));
        // Letting go of Shift while Ctrl is down builds "Ctrl + Shift", which no default binds, so
        // the end of a chord does not toggle Chinese input as a lone Shift does.
        EXPECT_EQ(HK_NONE, t.MatchHotKey(ReleaseData(VK_SHIFT)));
    }
    {
        HeldKeys enter({VK_RETURN});
        // The right Shift released while Enter is held.
        EXPECT_EQ("Enter + Right Shift", t.BuildComboText(ReleaseData(VK_RSHIFT)));
    }
}

TEST(HotKeyMatch, LookupRules)
{
    // The outer index is the command and the inner one the alternative. "Home" is found at
    // lists[0][1], hence command 0 and alternative 1. "End" stands at [1][1] and at [2][0], and
    // the first is reported.
    std::vector<std::vector<std::string>> lists = {
        {"", "Home"},
        {"Ctrl + Shift + K", "End"},
        {"End"},
    };
    struct { const char* text; uint32_t found; int32_t command; int32_t alternative; } cases[] = {
        {"Home", 1, 0, 1},
        {"End", 1, 1, 1},                 // the lower index wins
        {"ctrl + shift + k", 0, -1, -1},  // letter case matters
        {"Ctrl + Shift + K ", 0, -1, -1},
        {"Hom", 0, -1, -1},
    };
    for (const auto& c : cases) {
        // Both start at -1, and a miss must still show -1 in each.
        int32_t command = -1, alternative = -1;
        EXPECT_EQ(c.found, J_HotKeyTable::FindKeyCombination(lists, c.text, &command, &alternative)) << c.text;
        EXPECT_EQ(c.command, command) << c.text;
        EXPECT_EQ(c.alternative, alternative) << c.text;
    }

    J_HotKeyTable t;
    t.LoadDefaultHotKeys();
    EXPECT_STREQ("]", t.GetHotKeyText(HK_LAST_CHAR, 0));
    // The command has a single text, so alternative 1 is already past its list. Indexes outside
    // either dimension give null, negative ones included.
    EXPECT_EQ(nullptr, t.GetHotKeyText(HK_LAST_CHAR, 1));
    EXPECT_EQ(nullptr, t.GetHotKeyText(HK_COUNT, 0));
    EXPECT_EQ(nullptr, t.GetHotKeyText(-1, 0));
    EXPECT_EQ(nullptr, t.GetHotKeyText(0, -1));
}

TEST(HotKeyMatch, HugeRangesStayWithinTheKeyCodes)
{
    J_HotKeyTable t;
    // Walked literally, this range is 2^32 codes, and a 32-bit counter could not step past
    // INT32_MAX. The scan has to be clamped to the key codes first.
    t.vecKeyRanges.push_back({INT32_MIN, INT32_MAX});
    t.vecKeyRanges.push_back({-100, 20});
    t.LoadDefaultHotKeys();
    HeldKeys held({'Z'});
    // A steady clock, so that a change of the system time cannot upset the limit below.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ("Z", t.BuildComboText(0));
    EXPECT_EQ(HK_NONE, t.MatchHotKey(0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A text with n separators gives n + 1 pieces, empty ones included. That is why joining restores
// the text exactly: two TABs split into three empty pieces and join back to two TABs.
TEST(HotKeyStrings, SplitAndJoin)
{
    struct { const char* text; std::vector<std::string> pieces; } cases[] = {
        {"Home\tEnd", {"Home", "End"}},
        {"Home\t", {"Home", ""}},
        {"", {""}},
        {"\t\t", {"", "", ""}},
        {"Ctrl + Shift + K", {"Ctrl + Shift + K"}},
    };
    for (const auto& c : cases) {
        // The old element shows that splitting replaces the output instead of appending to it.
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(1u, J_HotKeyTable::SplitString(c.text, '\t', out));
        EXPECT_EQ(c.pieces, out) << c.text;
        EXPECT_EQ(c.text, J_HotKeyTable::JoinStrings(out, "\t"));
    }
    EXPECT_EQ("", J_HotKeyTable::JoinStrings({}, "\t"));
    EXPECT_EQ("a + b", J_HotKeyTable::JoinStrings({"a", "b"}, " + "));
}

TEST(HotKeySection, DefaultsTable)
{
    J_HotKeyTable t;
    t.LoadDefaultHotKeys();
    // The two vectors run in parallel, one entry per command, and the spots below index both, so a
    // wrong size must end the test here.
    ASSERT_EQ(45u, t.vecIds.size());
    ASSERT_EQ(45u, t.vecKeyLists.size());
    // Ids do not rise with the index: "210000" to "210008" sit between "200013" and "200014". An
    // unassigned command holds one blank as its text, not an empty list.
    struct { int32_t index; const char* id; const char* text; } spots[] = {
        {HK_SOFTKB_0, "200000", "Ctrl + Shift + K"}, {HK_SOFTKB_12, "200012", " "},
        {HK_SOFTKB_OFF, "200013", "Esc"},           {HK_SELECT_1, "210000", "1"},
        {HK_SELECT_9, "210008", "9"},               {HK_TOGGLE_CHINESE, "200014", "Shift"},
        {HK_PAGE_PREV, "200015", "-"},              {HK_PAGE_LAST, "200018", "End"},
        {HK_TEMP_ENGLISH, "200021", "`"},           {HK_SEPARATOR, "200022", "'"},
        {HK_RESERVED, "200023", "Ctrl + Shift + C"}, {HK_NEXTLIST_SELECT_3, "210012", "Shift + 3"},
        {HK_NEXTLIST_SELECT_4, "210013", " "},      {HK_NEXTLIST_SELECT_9, "210018", " "},
        {HK_COMMIT_AUXTEXT, "200024", "Right Shift + Enter"}, {HK_NEXT_LIST, "200025", "Tab"},
        {HK_PREV_LIST, "200026", "Shift + Tab"},
    };
    for (const auto& s : spots) {
        EXPECT_EQ(s.id, t.vecIds[s.index]);
        EXPECT_EQ(std::vector<std::string>{s.text}, t.vecKeyLists[s.index]) << s.id;
    }
}

TEST(HotKeySection, ReadFromTheProfile)
{
    ScratchDir dir("hk");
    const std::string ini = dir.File("list.ini");
    // A TAB separates the alternatives of one command.
    WritePrivateProfileStringA("HOTKEY", "200017", "Home\tEnd", ini.c_str());
    // A key that is present but empty unbinds its command, leaving one empty text. A key that is
    // absent, such as "200000" here, takes its default.
    WritePrivateProfileStringA("hotkey", "200018", "", ini.c_str());         // section names ignore case
    WritePrivateProfileStringA("HOTKEY", "200014", "Ctrl + Space", ini.c_str());
    WritePrivateProfileStringA("HOTKEY", "200013", "End", ini.c_str());      // also bound to page-first

    J_HotKeyTable t;
    t.LoadDefaultHotKeys();  // stale lists are replaced, not appended to
    EXPECT_EQ(1u, t.LoadHotKeys(ini.c_str(), 0));
    ASSERT_EQ(45u, t.vecIds.size());
    EXPECT_EQ((std::vector<std::string>{"Home", "End"}), t.vecKeyLists[HK_PAGE_FIRST]);
    EXPECT_EQ(std::vector<std::string>{""}, t.vecKeyLists[HK_PAGE_LAST]);
    EXPECT_EQ(std::vector<std::string>{"Ctrl + Space"}, t.vecKeyLists[HK_TOGGLE_CHINESE]);
    EXPECT_EQ(std::vector<std::string>{"Ctrl + Shift + K"}, t.vecKeyLists[HK_SOFTKB_0]);  // missing key
    EXPECT_EQ(std::vector<std::string>{"Tab"}, t.vecKeyLists[HK_NEXT_LIST]);

    int32_t command = -1;
    // "End" is now in the lists of HK_SOFTKB_OFF and HK_PAGE_FIRST, and the lower index answers.
    // Null is accepted for the alternative when the caller does not need it.
    EXPECT_TRUE(J_HotKeyTable::FindKeyCombination(t.vecKeyLists, "End", &command, nullptr));
    EXPECT_EQ(HK_SOFTKB_OFF, command);
    // The file's value replaced the default "Shift" and was not added to it. "Shift + Tab" does
    // not count, because whole texts are compared.
    EXPECT_FALSE(J_HotKeyTable::FindKeyCombination(t.vecKeyLists, "Shift", &command, nullptr));
}

// The match walks an index of the table made when it is loaded: after every
// load it answers as the lookup over the lists themselves.
TEST(HotKeyMatch, MatchTextAnswersAsTheListsAfterEveryLoad)
{
    ScratchDir dir("hkidx");
    const std::string ini = dir.File("list.ini");
    WritePrivateProfileStringA("HOTKEY", "200017", "Ctrl + Shift + F12\tEnd", ini.c_str());
    // The doubled TAB makes an empty alternative in the middle, and "End" and "Ctrl + Space" are
    // each bound to a second command as well, so the index must handle both gaps and duplicates.
    WritePrivateProfileStringA("HOTKEY", "200013", "End\t\tCtrl + Space", ini.c_str());
    WritePrivateProfileStringA("HOTKEY", "200014", "Ctrl + Space", ini.c_str());

    auto agree = [](const J_HotKeyTable& t, const char* step) {
        // Near misses in letter case, a trailing blank and an unbound pair, joined below by every
        // alternative the table holds.
        std::vector<std::string> texts = {"", "Shift", "end", "End ", "Home + End", "Ctrl + Shift + K"};
        for (const auto& list : t.vecKeyLists) texts.insert(texts.end(), list.begin(), list.end());
        for (const std::string& text : texts) {
            int32_t command = HK_NONE;
            // The list lookup would find an empty text in an empty alternative, while the match
            // must answer HK_NONE for it, so empty texts are settled before the lookup.
            if (text.empty() || !J_HotKeyTable::FindKeyCombination(t.vecKeyLists, text, &command, nullptr))
                command = HK_NONE;
            EXPECT_EQ(command, t.MatchText(text)) << step << ": \"" << text << "\"";
        }
    };
    J_HotKeyTable t;
    t.LoadDefaultHotKeys();
    agree(t, "built-in");
    EXPECT_EQ(HK_NONE, t.MatchText("Ctrl + Shift + F12"));
    ASSERT_EQ(1u, t.LoadHotKeys(ini.c_str(), 0));
    agree(t, "from the file");
    EXPECT_EQ(HK_SOFTKB_OFF, t.MatchText("End"));   // the lower command wins
    EXPECT_EQ(HK_PAGE_FIRST, t.MatchText("Ctrl + Shift + F12"));
    EXPECT_EQ(HK_SOFTKB_OFF, t.MatchText("Ctrl + Space"));
    // The flag 1 takes the defaults although the file still holds its own values.
    ASSERT_EQ(1u, t.LoadHotKeys(ini.c_str(), 1));
    agree(t, "built-in again");
    // Entries left over in the index from the previous load would still answer HK_PAGE_FIRST here.
    EXPECT_EQ(HK_NONE, t.MatchText("Ctrl + Shift + F12"));
}

TEST(HotKeySection, ResetWritesTheDefaults)
{
    ScratchDir dir("hkreset");
    const std::string ini = dir.File("list.ini");
    WritePrivateProfileStringA("HOTKEY", "200017", "Ctrl + Home", ini.c_str());

    J_HotKeyTable t;
    EXPECT_EQ(1u, t.LoadHotKeys(ini.c_str(), 1));
    t.SaveHotKeys(ini.c_str());
    EXPECT_EQ(std::vector<std::string>{"Home"}, t.vecKeyLists[HK_PAGE_FIRST]);
    for (const HotKeyDefault& d : kHotKeyDefaults) {
        char value[260] = {};
        // The fallback text tells an absent key from one stored with an empty value.
        GetPrivateProfileStringA("HOTKEY", d.id, "<missing>", value, sizeof(value), ini.c_str());
        // An unassigned command's single blank may be trimmed on its way through the profile
        // functions, so both forms pass.
        if (std::strcmp(d.text, " ") == 0)
            EXPECT_TRUE(std::strcmp(value, "") == 0 || std::strcmp(value, " ") == 0) << d.id << " " << value;
        else
            EXPECT_STREQ(d.text, value) << d.id;
    }
    // A second table reads the file back, which shows that the default was stored and not just
    // held in memory.
    J_HotKeyTable back;
    back.LoadHotKeys(ini.c_str(), 0);
    EXPECT_EQ(std::vector<std::string>{"Home"}, back.vecKeyLists[HK_PAGE_FIRST]);
}

TEST(HotKeySection, NoIniPathMeansDefaultsAndNoWrite)
{
    J_HotKeyTable t;
    EXPECT_EQ(1u, t.LoadHotKeys(nullptr, 0));
    EXPECT_EQ(45u, t.vecIds.size());
    EXPECT_EQ(std::vector<std::string>{"Shift"}, t.vecKeyLists[HK_TOGGLE_CHINESE]);
    // The Windows profile functions take a null file name as WIN.INI, so saving has to stop before
    // reaching them.
    t.SaveHotKeys(nullptr);
    t.SaveHotKeys("");
    char value[64] = {};
    GetProfileStringA("HOTKEY", "200014", "<none>", value, sizeof(value));
    EXPECT_STREQ("<none>", value);  // nothing went to WIN.INI
}

namespace {

// Every key event a keyboard sends, answered by the match of the event's key
// state alone and by the match of the thread's key state (the keyboard sets
// the thread's state to the event's before each event).
struct ScreenReplay {
    const J_HotKeyTable* table = nullptr;
    size_t events = 0, matched = 0, differ = 0;
    std::string firstDiffer;
};
// The key callback is a plain function pointer with no context argument, so it finds its record
// here. It must be set before the keyboard sends an event, as the callback does not test for null.
ScreenReplay* g_replay = nullptr;

uint32_t ReplayProcessKey(uint32_t vk, uint64_t lKeyData, const uint8_t* keyState)
{
    const bool released = (lKeyData >> 31) & 1;
    // A key going down is matched by the held keys alone. Only a release passes its data on, so
    // that the released key is named last.
    const uint64_t data = released ? lKeyData : 0;
    const int32_t plain = g_replay->table->MatchHotKey(data);
    const int32_t screened = g_replay->table->ScreenHotKey(data, keyState);
    ++g_replay->events;
    if (plain != HK_NONE) ++g_replay->matched;
    // The counter is touched only when the answers differ, and it reads 0 only the first time, so
    // just the first difference is recorded.
    if (plain != screened && g_replay->differ++ == 0)
        g_replay->firstDiffer = std::to_string(vk) + (released ? " up" : " down");
    return 0;
}

}  // namespace

TEST(HotKeyMatch, EventKeyStateScreensWithTheSameAnswers)
{
    // The built-in table, and one whose alternatives need chords and several names.
    J_HotKeyTable builtIn;
    J_HotKeyTable::ParseKeyNames(kRefSplitTab1Text, builtIn.vecKeyNames);
    J_HotKeyTable::ParseKeyRanges(kRefSplitTab2Text, builtIn.vecKeyRanges);
    builtIn.LoadDefaultHotKeys();
    J_HotKeyTable custom = TableWithKeyFiles();
    custom.vecKeyLists[HK_PAGE_NEXT] = {"", "Ctrl + A", "Shift + Z"};
    custom.vecKeyLists[HK_SELECT_5] = {"Alt + 5", "Ctrl + Shift + Alt + 5"};
    custom.vecKeyLists[HK_TOGGLE_CHINESE] = {"Ctrl + Shift", "Shift"};

    // No library is wanted: the object only carries the ProcessKey pointer set below, through
    // which the keyboard's events reach the replay.
    RefPlugin recorder("no-such-library.dll");
    recorder.ProcessKey = &ReplayProcessKey;
    for (const J_HotKeyTable* table : {&builtIn, &custom}) {
        ScreenReplay replay;
        replay.table = table;
        g_replay = &replay;
        RefKeyboard kb(recorder);
        bench::TypeKeyRound(kb);
        // Chords and modifier releases beside the typed round.
        for (UINT mod : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
            // Three modifiers with seven keys make 21 chords. The modifier goes up after the key,
            // so its release is also seen with nothing else held.
            for (UINT key : {UINT('1'), UINT('5'), UINT('A'), UINT('K'), UINT('Z'), UINT(VK_TAB), UINT(VK_RETURN)}) {
                kb.Press(mod);
                kb.Tap(key);
                kb.Release(mod);
            }
        }
        kb.Press(VK_CONTROL);
        kb.Press(VK_SHIFT);
        kb.Tap('K');
        kb.Tap('5');
        // Released one at a time: Shift goes up with Ctrl still down, then Ctrl goes up alone.
        kb.Release(VK_SHIFT);
        kb.Release(VK_CONTROL);
        kb.Press(VK_SHIFT, true);
        kb.Tap(VK_RETURN);
        kb.Release(VK_SHIFT, true);
        kb.Tap(VK_SHIFT);
        kb.Tap(VK_SHIFT, true);
        // Two ordinary keys down at once, where both readings must pick the same one by range
        // order.
        kb.Press('A');
        kb.Tap('B');
        kb.Release('A');
        // Cleared before replay goes out of scope, so the global does not keep a dangling address.
        g_replay = nullptr;
        // The lower bounds keep the zero below meaningful: no differences among no events, or with
        // no hotkey hit, would prove nothing.
        EXPECT_GT(replay.events, 200u);
        EXPECT_GT(replay.matched, 10u) << "hotkeys among the events";
        EXPECT_EQ(replay.differ, 0u) << "first at " << replay.firstDiffer;
    }

    // The screen reads the event's state, not the thread's: with the thread
    // holding '1' but the event only 'A', nothing matches.
    HeldKeys one({'1'});
    uint8_t event[256] = {};
    // The high bit of a key's byte marks it as down.
    event['A'] = 0x80;
    EXPECT_EQ(HK_SELECT_1, builtIn.MatchHotKey(0));
    EXPECT_EQ(HK_NONE, builtIn.ScreenHotKey(0, event));
}
