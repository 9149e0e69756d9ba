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

