/*
 * Takes query text out of candidate entries and compositions, and builds the search address from a
 * query. The extractors return raw GBK bytes and SearchAddress does the escaping, so a query
 * escaped beforehand would have its '%' turned into "%25".
 */
#include "candwnd/SearchText.h"
#include "candwnd/WebSettings.h"
#include "GbkText.h"
#include <cstring>

namespace {
bool IsUnreserved(unsigned char c)
{
    // Explicit ranges keep the test independent of the locale, which isalnum would follow.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string PercentEncode(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    // The unsigned type keeps both table indexes within 0 to 15: byte 0xB0 gives 11 and 0, so
    // "%B0".
    for (unsigned char c : bytes) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string SearchAddress(const std::string& query)
{
    return std::string(WebSettings::kSearchSite) + WebSettings::kSearchPath + PercentEncode(query);
}

std::string CandidateQuery(const char* entry)
{
    if (!entry) return std::string();
    // The number ends at the first point, whatever its width ("10." included).
    const char* point = std::strchr(entry, '.');
    if (!point) return std::string();
    const char* text = point + 1;
    // Half a character is no query text.
    const size_t n = GbkWholeLength(text, GbkCodeCutLength(text, std::strlen(text)));
    return std::string(text, n);
}

std::string CompositionChinesePart(const char* text, size_t length)
{
    if (!text) return std::string();
    return std::string(text, GbkChineseHeadLength(text, length));
}
