// The converted-segment stack.
#include <gtest/gtest.h>
#include <cstring>
#include "engine/SegmentStack.h"

// Checks a stack whose segments each hold four texts: text, code, input and tones. Pushing adds
// one of each, joining strings one kind together from the bottom up, and popping takes all four
// away at once. On an empty stack joins give empty strings and a pop leaves the count at 0.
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
    // Counts the bytes of the input texts: "x" and "yz" make 3, while the other kinds total 2.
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
    // The returned string is whole; only the buffer copy is cut, to three bytes and a terminator.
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
    // Three bytes fit before the terminator, but the second two-byte character would be split, so
    // one character is copied.
    EXPECT_EQ("中文", c.Join(SEG_TEXT, buf, 4));
    EXPECT_EQ(std::string("中"), buf);
}
