// The texts of the web search, as plain functions over GBK bytes.
#include <gtest/gtest.h>
#include <string>
#include "candwnd/SearchText.h"
#include "candwnd/WebSettings.h"

TEST(PercentEncode, KeepsOnlyUnreservedBytes)
{
    struct { std::string in, out; } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&#+%\"'", "%26%23%2B%25%22%27"},
        {"x=1&search=y", "x%3D1%26search%3Dy"},
        {"/?:@!$()*,;[]", "%2F%3F%3A%40%21%24%28%29%2A%2C%3B%5B%5D"},
        {"你好", "%C4%E3%BA%C3"},            // GBK bytes, each encoded
        {std::string("\x81\x5C", 2), "%81%5C"},  // a trail byte that is a backslash
        {std::string("\x7F\x01\xFF", 3), "%7F%01%FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, PercentEncode(c.in)) << c.in;
}

TEST(SearchAddress, SiteEndpointAndEncodedQuery)
{
    const std::string base = std::string(WebSettings::kSearchSite) + "/e/e1.asp?search=";
    EXPECT_EQ(base, SearchAddress(""));  // nothing follows the query key
    EXPECT_EQ(base + "%C4%E3%BA%C3%20%26%23", SearchAddress("你好 &#"));
    EXPECT_EQ(0u, std::string(WebSettings::kSearchSite).find("http://"));
}

TEST(CandidateQuery, DropsTheNumberAndTheCode)
{
    struct { const char* entry; std::string query; } cases[] = {
        {"1.你好ni", "你好"},
        {"2.ab", ""},
        {"10.中国zg", "中国"},       // a two-digit number
        {"123.好", "好"},
        {"3.", ""},
        {"5", ""},                   // shorter than three bytes
        {"", ""},
        {"4.AB好", "AB好"},          // capitals are not code letters
        {"7.你a", "你"},
        {"8.你A", "你A"},
        {"9.你\xC4", "你"},          // a lone lead byte at the end is dropped
        {"好ni", ""},                // not a numbered entry
    };
    for (const auto& c : cases) EXPECT_EQ(c.query, CandidateQuery(c.entry)) << c.entry;
    EXPECT_EQ("", CandidateQuery(nullptr));
}

TEST(CompositionChinesePart, LeadingDoubleByteCharacters)
{
    struct { std::string text; std::string part; } cases[] = {
        {"你好zhong", "你好"},
        {"zhong", ""},
        {"\xA8\xA6you", ""},          // a pinyin letter with a tone mark
        {"你\xA8\xA6", "你"},
        {"你好", "你好"},
        {"你\xC4", "你"},             // a lone lead byte is not a character
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.part, CompositionChinesePart(c.text.data(), c.text.size())) << c.text;
    EXPECT_EQ("", CompositionChinesePart(nullptr, 4));
}

TEST(GbkPrefix, CutsAtACharacterBoundary)
{
    std::string ascii(70, 'x');
    EXPECT_EQ(std::string(64, 'x'), GbkPrefix(ascii, 64));
    // 63 ASCII bytes then a double-byte character: the character does not fit.
    std::string split = std::string(63, 'x') + "你好";
    EXPECT_EQ(std::string(63, 'x'), GbkPrefix(split, 64));
    std::string even = std::string(62, 'x') + "你好";
    EXPECT_EQ(std::string(62, 'x') + "你", GbkPrefix(even, 64));
    EXPECT_EQ("ab", GbkPrefix("ab", 64));
    EXPECT_EQ("", GbkPrefix("", 64));
}
