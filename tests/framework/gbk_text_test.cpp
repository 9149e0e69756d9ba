// The GBK text module: character boundaries first, then every cut and copy
// checked against them at every offset, then the helpers that read meaning
// into the characters (full width, case, Chinese head, code letters, folders).
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "GbkText.h"

namespace {

std::string Hex(const std::string& s)
{
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

struct Text {
    std::string bytes;
    std::vector<size_t> starts;  // offsets at which a character starts
};

const Text kTexts[] = {
    {"", {}},
    {"abc", {0, 1, 2}},
    {"a中b文", {0, 1, 3, 4}},
    {"中文字符", {0, 2, 4, 6}},
    {"\x80" "A", {0, 1}},              // 0x80 (the euro sign) is one byte
    {"\xFF" "A", {0, 1}},              // so is 0xFF
    {"\x80\x9C\\", {0, 1}},            // 0x80, then "淺" (0x9C 0x5C)
    {"\xFF\\\x80", {0, 1, 2}},         // a backslash after 0xFF is a character
    {"中\xC4", {0, 2}},                // a lone lead byte at the end
    {"\xC4", {0}},
    {"a\xB0", {0, 1}},
    {"\x81\x40\xFE\xFE", {0, 2}},      // the lowest and the highest lead byte
    {"\x9C\\\\", {0, 2}},              // "淺" then a real backslash
    {"\x81" "azz", {0, 2, 3}},         // a trail byte that is an ASCII letter
};

// The largest character boundary of t that is not above limit.
size_t Boundary(const Text& t, size_t limit)
{
    size_t best = 0;
    for (size_t s : t.starts)
        if (s <= limit) best = s;
    return t.bytes.size() <= limit ? t.bytes.size() : best;
}

TEST(GbkText, CharacterStepsFollowTheLeadByteRule)
{
    for (const Text& t : kTexts) {
        std::vector<size_t> starts;
        for (size_t i = 0; i < t.bytes.size(); i += GbkCharLen(t.bytes.data(), t.bytes.size(), i))
            starts.push_back(i);
        EXPECT_EQ(t.starts, starts) << Hex(t.bytes);
    }
    for (int c = 0; c < 256; ++c) EXPECT_EQ(GbkIsLeadByte(static_cast<unsigned char>(c)), c >= 0x81 && c <= 0xFE) << c;
}

TEST(GbkText, CutsAndCopiesAtEveryOffset)
{
    for (const Text& t : kTexts) {
        const std::string& s = t.bytes;
        for (size_t limit = 0; limit <= s.size() + 1; ++limit) {
            const size_t want = Boundary(t, limit);
            EXPECT_EQ(want, GbkCutLength(s.data(), s.size(), limit)) << Hex(s) << "limit " << limit;
            EXPECT_EQ(s.substr(0, want), GbkPrefix(s, limit)) << Hex(s) << "limit " << limit;

            // A buffer of limit + 1 bytes takes the same cut and a terminator,
            // and nothing is written past it.
            char buf[32];
            std::memset(buf, 'x', sizeof buf);
            EXPECT_EQ(want, GbkCopyToBuffer(buf, limit + 1, s)) << Hex(s) << "size " << limit + 1;
            EXPECT_EQ(s.substr(0, want), std::string(buf)) << Hex(s) << "size " << limit + 1;
            EXPECT_EQ('x', buf[limit + 1]);
            // The terminated copy writes only the text and its terminator.
            std::memset(buf, 'x', sizeof buf);
            EXPECT_EQ(want, GbkCopyTerminated(buf, limit + 1, s.data(), s.size())) << Hex(s) << "size " << limit + 1;
            EXPECT_EQ(s.substr(0, want), std::string(buf)) << Hex(s) << "size " << limit + 1;
            for (size_t i = want + 1; i < sizeof buf; ++i) EXPECT_EQ('x', buf[i]) << Hex(s) << " byte " << i;
        }
        const bool loneLead = !t.starts.empty() && t.starts.back() + 1 == s.size() &&
                              GbkIsLeadByte(static_cast<unsigned char>(s.back()));
        EXPECT_EQ(loneLead ? s.size() - 1 : s.size(), GbkWholeLength(s.data(), s.size())) << Hex(s);
    }
}

TEST(GbkText, CopyEdges)
{
    // A size of 0 and a null buffer leave everything alone; a null text empties the buffer.
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(0u, GbkCopyToBuffer(buf, 0, std::string("abc")));
    EXPECT_EQ('x', buf[0]);
    EXPECT_EQ(0u, GbkCopyToBuffer(nullptr, 10, std::string("abc")));
    EXPECT_EQ(0u, GbkCopyToBuffer(buf, sizeof buf, static_cast<const char*>(nullptr)));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(0u, GbkCopyToBuffer(buf, 1, "abc"));
    EXPECT_STREQ("", buf);
    // The whole given size is cleared, not only the byte after the text.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(3u, GbkCopyToBuffer(buf, sizeof buf, "a中"));
    for (size_t i = 3; i < sizeof buf; ++i) EXPECT_EQ('\0', buf[i]) << i;
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(0u, GbkCopyTerminated(buf, 0, "abc", 3));
    EXPECT_EQ('x', buf[0]);
    EXPECT_EQ(0u, GbkCopyTerminated(nullptr, 4, "abc", 3));
    EXPECT_EQ(0u, GbkCopyTerminated(buf, sizeof buf, nullptr, 3));
    EXPECT_STREQ("", buf);
    EXPECT_EQ('x', buf[1]);

    EXPECT_EQ(0u, BoundedStrLen(nullptr, 5));
    EXPECT_EQ(3u, BoundedStrLen("abc", 5));
    EXPECT_EQ(2u, BoundedStrLen("abc", 2));
}

TEST(GbkText, FullWidthOfEveryByte)
{
    for (int c = 0; c < 256; ++c) {
        char out[2] = {'x', 'x'};
        const size_t n = GbkFullWidth(static_cast<unsigned char>(c), out);
        if (c == ' ') {
            EXPECT_EQ(2u, n);
            EXPECT_EQ("\xA1\xA1", std::string(out, 2));
        } else if (c >= 0x21 && c <= 0x7E) {
            EXPECT_EQ(2u, n) << c;
            EXPECT_EQ(0xA3, static_cast<unsigned char>(out[0])) << c;
            EXPECT_EQ(c + 0x80, static_cast<unsigned char>(out[1])) << c;
        } else {
            EXPECT_EQ(0u, n) << c;
            EXPECT_EQ("xx", std::string(out, 2)) << c;
        }
    }
}

TEST(GbkText, AsciiCaseLeavesTrailBytesAlone)
{
    struct Case { std::string text, lower, upper; } cases[] = {
        {"AbC.ExE", "abc.exe", "ABC.EXE"},
        {"\x81" "A" "B", "\x81" "Ab", "\x81" "AB"},    // 'A' is a trail byte here
        {"\x80" "A", "\x80" "a", "\x80" "A"},          // after 0x80 it is a letter
        {"\xFF" "a", "\xFF" "a", "\xFF" "A"},
        {"B\xC4", "b\xC4", "B\xC4"},                    // a lone lead byte at the end
        {"中文", "中文", "中文"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string lower = c.text, upper = c.text;
        GbkAsciiToLower(&lower[0], lower.size());
        GbkAsciiToUpper(&upper[0], upper.size());
        EXPECT_EQ(c.lower, lower) << Hex(c.text);
        EXPECT_EQ(c.upper, upper) << Hex(c.text);
    }
}

TEST(GbkText, LastLeadingDoubleByteStepsThroughWholeCharacters)
{
    const std::pair<std::string, long> cases[] = {
        {"中国人zgr", 4}, {"中国", 2}, {"中", 0}, {"abc", -1}, {"a中", -1}, {"", -1},
        {"\xB0\x41\xB0", 0},            // trail byte below 0x80, then a lone lead byte
        {"\xB0\xA1\xB0\xA1\xB0", 2},
        {"\x80\xB0\xA1", -1},           // 0x80 is no double-byte character
        {"\xB0\xA1\xFF\xA1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, GbkLastLeadingDoubleByte(c.first.data(), c.first.size())) << Hex(c.first);
}

TEST(GbkText, ChineseHeadEndsAtASingleByteOrATonedPinyinLetter)
{
    struct Case { std::string text; size_t head; } cases[] = {
        {"你好zhong", 4},
        {"zhong", 0},
        {"ni", 0},
        {"\xA8\xA6you", 0},      // a pinyin letter with a tone mark first
        {"你\xA8\xA6", 2},
        {"你\xA8\xA6好", 2},     // everything from the toned letter on is Latin
        {"你好", 4},
        {"你\xC4", 3},           // a trailing lone byte stays with the head
        {"\x80\xB0\xA1", 3},     // the head steps by pairs on the high bit alone
        {"\xB0\xA1\xFF\xB0\xA1", 5},
        {"你a\xB0\xA1", 2},      // an ASCII byte at an even offset ends it
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.head, GbkChineseHeadLength(c.text.data(), c.text.size())) << Hex(c.text);
    EXPECT_EQ(0u, GbkChineseHeadLength(nullptr, 4));
}

TEST(GbkText, CodeCutFallsOnCharacterBoundaries)
{
    struct Case { std::string text; size_t want; } cases[] = {
        {"中国zgr", 4},
        {"中z国", 2},
        {"zg", 0},
        {"1中文", 5},            // letters only at odd offsets: unchanged
        {"a", 0},
        {"", 0},
        // A GBK character whose trail byte is 0x61 ('a') after a one-byte
        // character: the trail byte at an even offset is no code letter.
        {"1\x81" "a" "zz", 4},
        {"\x81" "a" "zz", 2},
        {"\x80" "zA", 3},        // 0x80 is one byte: 'z' stands at an odd offset
        {"\x80" "za", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, GbkCodeCutLength(c.text)) << Hex(c.text);
}

TEST(GbkText, FoldersOfPaths)
{
    // "淺" is 0x9C 0x5C in GBK: its trail byte is not a separator; 0x80 and
    // 0xFF are characters of one byte, so a backslash after them is one.
    struct Case { const char* path; const char* folder; } cases[] = {
        {"C:\\dir\\淺.ini", "C:\\dir\\"},
        {"C:\\淺\\list.ini", "C:\\淺\\"},
        {"淺.ini", ""},
        {"C:\\a\\\x80\\list.ini", "C:\\a\\\x80\\"},
        {"C:\\a\\\xFF\\list.ini", "C:\\a\\\xFF\\"},
        {"C:\\a\\\x9C\\list.ini", "C:\\a\\"},
        {"C:\\a\\\x80\x9C\\list.ini", "C:\\a\\"},
        {"C:\\a\\\x81", "C:\\a\\"},           // a lead byte at the end
        {"list.ini", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, GbkPathFolder(c.path)) << c.path;
    EXPECT_EQ("", GbkPathFolder(nullptr));
    const std::string inFolder = "C:\\淺\\list.ini";
    EXPECT_EQ(inFolder.size() - std::strlen("list.ini") - 1, GbkFindLastBackslash(inFolder));
    EXPECT_EQ(std::string::npos, GbkFindLastBackslash(std::string("淺.ini")));
    EXPECT_EQ(std::string::npos, GbkFindLastBackslash(nullptr, 3));
}

}  // namespace
