// GBK text helpers and the converted-segment stack.
#include <gtest/gtest.h>
#include <cstring>
#include "GbkText.h"
#include "engine/SegmentStack.h"

TEST(GbkText, CutLengthKeepsWholeCharacters)
{
    const std::string mixed = "a中b文";  // 1 + 2 + 1 + 2 bytes
    struct { size_t limit; size_t expect; } cases[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 4}, {5, 4}, {6, 6}, {100, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expect, GbkCutLength(mixed.data(), mixed.size(), c.limit)) << "limit " << c.limit;
    // A lead byte with no trail before the end counts as one byte.
    const char broken[] = {'a', '\xB0'};
    EXPECT_EQ(2u, GbkCutLength(broken, 2, 5));
}

TEST(GbkText, CopyToBufferClearsCutsAndTerminates)
{
    char buf[8];
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(6u, GbkCopyToBuffer(buf, 7, std::string("中文字符")));  // 8 bytes into 7: three characters
    EXPECT_EQ(std::string("中文字"), buf);
    EXPECT_EQ('\0', buf[6]);
    EXPECT_EQ('x', buf[7]);  // nothing written past the given size

    // A size of 0 and a null buffer leave everything alone.
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(0u, GbkCopyToBuffer(buf, 0, std::string("abc")));
    EXPECT_EQ('x', buf[0]);
    EXPECT_EQ(0u, GbkCopyToBuffer(nullptr, 10, std::string("abc")));

    char small[4] = "xyz";
    EXPECT_EQ(3u, GbkCopyToBuffer(small, sizeof(small), "a中b"));
    EXPECT_STREQ("a中", small);
    EXPECT_EQ(0u, GbkCopyToBuffer(small, sizeof(small), static_cast<const char*>(nullptr)));
    EXPECT_STREQ("", small);
}

TEST(GbkText, LastBackslashSkipsTrailBytes)
{
    // "淺" is 0x9C 0x5C in GBK: its trail byte is not a separator.
    const std::string inFolder = "C:\\淺\\list.ini";
    const std::string inName = "C:\\dir\\淺.ini";
    const std::string onlyTrail = "淺.ini";
    EXPECT_EQ(inFolder.size() - std::strlen("list.ini") - 1, GbkFindLastBackslash(inFolder));
    EXPECT_EQ(std::string("C:\\dir\\"), GbkPathFolder(inName.c_str()));
    EXPECT_EQ(std::string("C:\\淺\\"), GbkPathFolder(inFolder.c_str()));
    EXPECT_EQ(std::string::npos, GbkFindLastBackslash(onlyTrail));
    EXPECT_EQ(std::string(), GbkPathFolder(onlyTrail.c_str()));
    EXPECT_EQ(std::string(), GbkPathFolder(nullptr));
}

TEST(SegmentStack, EmptyStack)
{
    J_SegmentStack s;
    EXPECT_EQ(0u, s.ConvertedLength());
    for (uint32_t kind = SEG_TEXT; kind <= SEG_TONE; ++kind) EXPECT_EQ("", s.Join(kind));
    s.Pop();
    EXPECT_EQ(0u, s.Count());
}

TEST(SegmentStack, PushJoinPop)
{
    J_SegmentStack s;
    s.Push("A", "a", "x", "1");
    s.Push("B", "b", "yz", "2");
    EXPECT_EQ("AB", s.Join(SEG_TEXT));
    EXPECT_EQ("ab", s.Join(SEG_CODE));
    EXPECT_EQ("xyz", s.Join(SEG_INPUT));
    EXPECT_EQ("12", s.Join(SEG_TONE));
    EXPECT_EQ(3u, s.ConvertedLength());
    EXPECT_EQ(2u, s.Count());

    s.Pop();
    EXPECT_EQ("A", s.Join(SEG_TEXT));
    EXPECT_EQ("a", s.Join(SEG_CODE));
    EXPECT_EQ("x", s.Join(SEG_INPUT));
    EXPECT_EQ("1", s.Join(SEG_TONE));
    EXPECT_EQ(1u, s.ConvertedLength());

    s.Clear();
    EXPECT_EQ(0u, s.Count());
    EXPECT_EQ(0u, s.ConvertedLength());
}

TEST(SegmentStack, JoinIntoBuffers)
{
    J_SegmentStack s;
    s.Push("abc", "", "", "");
    s.Push("def", "", "", "");
    char buf[8];
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ("abcdef", s.Join(SEG_TEXT, buf, 4));
    EXPECT_STREQ("abc", buf);
    EXPECT_EQ('x', buf[4]);

    // Unknown kinds give nothing and leave the buffer alone; a size of 0 writes nothing.
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ("", s.Join(0, buf, sizeof(buf)));
    EXPECT_EQ("", s.Join(5, buf, sizeof(buf)));
    EXPECT_EQ("abcdef", s.Join(SEG_TEXT, buf, 0));
    EXPECT_EQ('x', buf[0]);

    // A Chinese text is never cut inside a character.
    J_SegmentStack c;
    c.Push("中文", "", "", "");
    EXPECT_EQ("中文", c.Join(SEG_TEXT, buf, 4));
    EXPECT_EQ(std::string("中"), buf);
}
