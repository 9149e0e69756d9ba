// The hotkey table with hostile key files and "HOTKEY" values: what the
// readers keep, what they skip, and that matching stays bounded.
#include <gtest/gtest.h>
#include <windows.h>
#include <chrono>
#include <string>
#include <vector>
#include "engine/HotKeyTable.h"
#include "fixtures/skins/SkinFixtures.h"
#include "refcore/RefKeys.h"

namespace {


std::vector<std::string> Names(const std::vector<KeyNameEntry>& v)
{
    std::vector<std::string> out;
    for (const KeyNameEntry& e : v) out.push_back(std::to_string(e.vKey) + "=" + e.name);
    return out;
}

std::vector<std::string> Ranges(const std::vector<KeyRange>& v)
{
    std::vector<std::string> out;
    for (const KeyRange& r : v) out.push_back(std::to_string(r.first) + "-" + std::to_string(r.last));
    return out;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Old editors end lines with a lone CR: such a line is a line of its own, so
// the fields of two lines never mix.
TEST(BadKeyFiles, LoneCarriageReturnsEndLines)
{
    std::vector<KeyNameEntry> names;
    J_HotKeyTable::ParseKeyNames("17\tCtrl\r16\tShift\r161\tRight Shift\r27", names);
    EXPECT_EQ((std::vector<std::string>{"17=Ctrl", "16=Shift", "161=Right Shift"}), Names(names));

    names.clear();
    J_HotKeyTable::ParseKeyNames("16\tShift\r17", names);   // "17" starts a line of its own
    EXPECT_EQ((std::vector<std::string>{"16=Shift"}), Names(names));

    std::vector<KeyRange> ranges;
    J_HotKeyTable::ParseKeyRanges("48\t57\r65\t90\tletters\r\r\n9\t9\ttab", ranges);
    EXPECT_EQ((std::vector<std::string>{"65-90", "9-9"}), Ranges(ranges));
}

TEST(BadKeyFiles, NulBytesAndBinaryGarbage)
{
    std::vector<KeyNameEntry> names;
    J_HotKeyTable::ParseKeyNames(std::string("17\0junk\tCtrl\n16\tSh\0ift\n18\tAlt\n", 30), names);
    // A code with a NUL inside is no number; a name may hold any byte but a blank.
    EXPECT_EQ((std::vector<std::string>{"16=" + std::string("Sh\0ift", 6), "18=Alt"}), Names(names));

    std::vector<KeyRange> ranges;
    J_HotKeyTable::ParseKeyRanges(std::string("48\t5\0007\tdigits\n65\t90\tletters\n", 30), ranges);
    EXPECT_EQ((std::vector<std::string>{"65-90"}), Ranges(ranges));

    // Pseudo-random bytes: nothing taken that is not a well-formed line, and quickly.
    std::string junk;
    uint32_t seed = 12345;
    for (int i = 0; i < 1 << 20; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk += char(seed >> 24);
    }
    auto start = std::chrono::steady_clock::now();
    names.clear();
    ranges.clear();
    J_HotKeyTable::ParseKeyNames(junk, names);
    J_HotKeyTable::ParseKeyRanges(junk, ranges);
    EXPECT_LT(Seconds(start), 5.0);
    for (const KeyNameEntry& e : names) EXPECT_LE(e.name.size(), 259u);
}

TEST(BadKeyFiles, NamesWithDoubleByteCharacters)
{
    // Trail bytes are never blanks or line ends: "淺" ends in 0x5C, "表" in 0xED,
    // and a lead byte cut off at the line end stays in its own line.
    std::vector<KeyNameEntry> names;
    J_HotKeyTable::ParseKeyNames("17\t淺键\n16\t左 表\r\n18\t\xB1\n19\tF", names);
    EXPECT_EQ((std::vector<std::string>{"17=淺键", "16=左 表", "18=\xB1", "19=F"}), Names(names));
}

TEST(BadKeyFiles, LongLinesHugeNumbersAndManyLines)
{
    std::vector<KeyNameEntry> names;
    J_HotKeyTable::ParseKeyNames("17\t" + std::string(1 << 20, 'N') + "\n99999999999999999999\tHuge\n"
                                 "-99999999999999999999\tTiny\n2147483648\tJust\n16\tShift",
                                 names);
    EXPECT_EQ((std::vector<std::string>{"2147483647=Huge", "-2147483648=Tiny", "2147483647=Just", "16=Shift"}),
              Names(names));

    // Thousands of lines in both files: read in bounded time, and a key event
    // that walks all of them stays fast.
    std::string tab1, tab2;
    for (int i = 0; i < 20000; ++i) {
        tab1 += std::to_string(1000 + i) + "\tKey" + std::to_string(i) + "\n";
        tab2 += "186\t255\tnothing\n";
    }
    tab1 += "17\tCtrl\n16\tShift\n";
    tab2 += "65\t90\tletters\n";
    auto start = std::chrono::steady_clock::now();
    J_HotKeyTable t;
    J_HotKeyTable::ParseKeyNames(tab1, t.vecKeyNames);
    J_HotKeyTable::ParseKeyRanges(tab2, t.vecKeyRanges);
    t.LoadDefaultHotKeys();
    EXPECT_LT(Seconds(start), 5.0);
    ASSERT_EQ(20002u, t.vecKeyNames.size());
    ASSERT_EQ(20001u, t.vecKeyRanges.size());

    HeldKeys held({VK_CONTROL, VK_SHIFT, 'K'});
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(HK_SOFTKB_0, t.MatchHotKey(0));
    EXPECT_LT(Seconds(start), 5.0);
}

class BadHotKeySection : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = skinfix::MakeInstallDir("hotkeys");
        ini = dir + "list.ini";
    }
    void TearDown() override { skinfix::RemoveTree(dir); }
    void Write(const char* id, const std::string& value)
    {
        WritePrivateProfileStringA("HOTKEY", id, value.c_str(), ini.c_str());
    }
    std::string dir, ini;
};

// A value longer than the 259 bytes read is cut after its last whole
// alternative: the cut-off piece of a longer text ("Shift" of "Shift + 1")
// must not become a hotkey of its own.
TEST_F(BadHotKeySection, OverlongValuesKeepOnlyWholeAlternatives)
{
    const std::string pad(253, 'x');
    Write("210000", pad + "\tShift + 1");                 // byte 259 falls after "Shift"
    Write("210001", std::string(300, 'y'));               // one alternative, cut
    Write("210002", std::string(258, 'z') + "\t2\tEnd");  // whole up to the TAB at byte 259
    Write("210003", std::string(259, 'w'));               // exactly 259 bytes: not cut
    J_HotKeyTable t;
    ASSERT_EQ(1u, t.LoadHotKeys(ini.c_str(), 0));
    EXPECT_EQ(std::vector<std::string>{pad}, t.vecKeyLists[HK_SELECT_1]);
    EXPECT_EQ(std::vector<std::string>{""}, t.vecKeyLists[HK_SELECT_2]);
    EXPECT_EQ((std::vector<std::string>{std::string(258, 'z')}), t.vecKeyLists[HK_SELECT_3]);
    EXPECT_EQ(std::vector<std::string>{std::string(259, 'w')}, t.vecKeyLists[HK_SELECT_4]);
    // Shift stays the Chinese/English switch, not the first selection key.
    int32_t command = -1;
    EXPECT_TRUE(J_HotKeyTable::FindKeyCombination(t.vecKeyLists, "Shift", &command, nullptr));
    EXPECT_EQ(HK_TOGGLE_CHINESE, command);
}

TEST_F(BadHotKeySection, TabsUnknownKeysAndGarbageNeverMatch)
{
    Write("200000", "x" + std::string(257, '\t') + "y");
    Write("200013", "Ctrl + Ctrl + Ctrl + Ctrl\tNoSuchKey\t\xB1\xED\x5C\t + ");
    Write("200014", std::string("Sh\x01ift"));
    J_HotKeyTable t;
    ASSERT_EQ(1u, t.LoadHotKeys(ini.c_str(), 0));
    ASSERT_EQ(45u, t.vecKeyLists.size());
    EXPECT_EQ(258u, t.vecKeyLists[HK_SOFTKB_0].size());
    t.vecKeyNames = {{17, "Ctrl"}, {16, "Shift"}};
    t.vecKeyRanges = {{65, 90}, {27, 27}};
    {
        HeldKeys held({VK_CONTROL, VK_SHIFT, 'K'});
        EXPECT_EQ(HK_NONE, t.MatchHotKey(0));
    }
    {
        HeldKeys held({VK_ESCAPE});
        EXPECT_EQ(HK_NONE, t.MatchHotKey(0));
    }
    {
        HeldKeys held({});
        EXPECT_EQ(HK_NONE, t.MatchHotKey(0));
    }
    EXPECT_EQ(std::vector<std::string>{"-"}, t.vecKeyLists[HK_PAGE_PREV]) << "the other commands are untouched";
}

