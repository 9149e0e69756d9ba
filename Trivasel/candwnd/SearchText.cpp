#include "candwnd/SearchText.h"
#include "candwnd/WebSettings.h"
#include <cstring>

namespace {
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string PercentEncode(const std::string& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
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
    size_t n = 0;
    while (text[n] && text[n + 1]) {
        if (text[n] >= 'a' && text[n] <= 'z') break;
        n += 2;
    }
    if (text[n] && !text[n + 1] && !(text[n] >= 'a' && text[n] <= 'z')) {
        // A single byte left at an even offset: an ASCII character belongs to the
        // query, a lone lead byte does not.
        if (static_cast<unsigned char>(text[n]) < 0x80) ++n;
    }
    return std::string(text, n);
}

std::string CompositionChinesePart(const char* text, size_t length)
{
    if (!text) return std::string();
    size_t n = 0;
    while (n + 1 < length) {
        unsigned char c = static_cast<unsigned char>(text[n]);
        if (c < 0x80 || c == 0xA8) break;
        n += 2;
    }
    return std::string(text, n);
}

std::string GbkPrefix(const std::string& text, size_t maxBytes)
{
    size_t n = 0;
    while (n < text.size()) {
        size_t step = (static_cast<unsigned char>(text[n]) >= 0x80 && n + 1 < text.size()) ? 2 : 1;
        if (n + step > maxBytes) break;
        n += step;
    }
    return text.substr(0, n);
}
