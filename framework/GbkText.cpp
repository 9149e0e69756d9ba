/*
 * Splits byte text into GBK characters for the copies, cuts, searches and case changes built on
 * that. Most scans start at offset 0 and advance by GbkCharLen, because a byte seen alone can't be
 * told apart as a trail byte or a character of its own. The buffer copies funnel through
 * GbkCopyTerminated, which gets its cut from GbkCutLength. No state is kept, and lengths are in
 * bytes.
 */
#include "GbkText.h"
#include <cstring>

size_t GbkCharLen(const char* s, size_t len, size_t i)
{
    // The index must lie below len, since s[i] is read before the bound is tested.
    return GbkIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < len ? 2 : 1;
}

size_t GbkWholeLength(const char* s, size_t len)
{
    size_t i = 0, last = 0;
    while (i < len) {
        last = i;
        i += GbkCharLen(s, len, i);
    }
    // After the loop, last is the start of the final character. B0 A1 B0 gives last 2 and returns
    // 2; B0 A1 gives last 0 and keeps its 2 bytes.
    return len > 0 && GbkIsLeadByte(static_cast<unsigned char>(s[last])) && last + 1 == len ? last : len;
}

size_t GbkCutLength(const char* s, size_t len, size_t limit)
{
    if (len <= limit) return len;
    size_t i = 0;
    while (i < len) {
        size_t n = GbkCharLen(s, len, i);
        // Stops before a character that would straddle the limit: two double-byte characters with
        // limit 3 give 2.
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

size_t GbkCopyToBuffer(char* buf, size_t bufSize, const char* src, size_t srcLen)
{
    if (!buf || bufSize == 0) return 0;
    std::memset(buf, 0, bufSize);
    return GbkCopyTerminated(buf, bufSize, src, srcLen);
}

size_t GbkCopyTerminated(char* buf, size_t bufSize, const char* src, size_t srcLen)
{
    if (!buf || bufSize == 0) return 0;
    // One byte is held back for the terminator, so a buffer of size 1 receives just that. A null
    // source copies nothing, whatever srcLen says.
    const size_t n = src ? GbkCutLength(src, srcLen, bufSize - 1) : 0;
    if (n) std::memcpy(buf, src, n);
    buf[n] = '\0';
    return n;
}

size_t GbkCopyToBuffer(char* buf, size_t bufSize, const char* src)
{
    return GbkCopyToBuffer(buf, bufSize, src, src ? std::strlen(src) : 0);
}

size_t GbkFindLastBackslash(const char* s, size_t len)
{
    size_t found = std::string::npos;
    if (!s) return found;
    for (size_t i = 0; i < len;) {
        size_t n = GbkCharLen(s, len, i);
        // The length test rejects a 0x5C that ends a double-byte character.
        if (n == 1 && s[i] == '\\') found = i;
        i += n;
    }
    return found;
}

std::string GbkPathFolder(const char* path)
{
    if (!path) return std::string();
    size_t len = std::strlen(path);
    size_t pos = GbkFindLastBackslash(path, len);
    if (pos == std::string::npos) return std::string();
    return std::string(path, pos + 1);
}

size_t BoundedStrLen(const char* s, size_t maxLen)
{
    if (!s) return 0;
    size_t n = 0;
    while (n < maxLen && s[n]) ++n;
    return n;
}

size_t GbkCodeCutLength(const char* s, size_t len)
{
    if (!s) return 0;
    for (size_t i = 0; i < len;) {
        // For "Aab" the 'a' at offset 1 is passed over and the 'b' at 2 ends the text.
        if (i % 2 == 0 && s[i] >= 'a' && s[i] <= 'z') return i;
        i += GbkCharLen(s, len, i);
    }
    return len;
}

size_t GbkFullWidth(unsigned char c, char* out)
{
    if (c == ' ') {
        out[0] = static_cast<char>(0xA1);
        out[1] = static_cast<char>(0xA1);
        return 2;
    }
    if (c < 0x21 || c > 0x7E) return 0;
    out[0] = static_cast<char>(0xA3);
    // 'A' (0x41) becomes A3 C1.
    out[1] = static_cast<char>(c + 0x80);
    return 2;
}

namespace {
template <class Map>
void MapSingleBytes(char* s, size_t len, Map map)
{
    if (!s) return;
    for (size_t i = 0; i < len;) {
        const size_t n = GbkCharLen(s, len, i);
        // Trail bytes can have the values of ASCII letters, so mapping them would turn one
        // character into another.
        if (n == 1) s[i] = map(s[i]);
        i += n;
    }
}
}  // namespace

void GbkAsciiToLower(char* s, size_t len)
{
    MapSingleBytes(s, len, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

void GbkAsciiToUpper(char* s, size_t len)
{
    MapSingleBytes(s, len, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

long GbkLastLeadingDoubleByte(const char* s, size_t len)
{
    long last = -1;
    if (!s) return last;
    for (size_t i = 0; i < len && GbkCharLen(s, len, i) == 2; i += 2) last = static_cast<long>(i);
    return last;
}

size_t GbkChineseHeadLength(const char* s, size_t len)
{
    if (!s) return 0;
    // Even offsets and the high bit, not the lead-byte rule: measuring and painting
    // split the composition this way, and a trailing lone byte stays with the head.
    size_t n = 0;
    while (n < len && static_cast<unsigned char>(s[n]) >= 0x80 && static_cast<unsigned char>(s[n]) != 0xA8) n += 2;
    // The step of 2 can overshoot: three high bytes leave n at 4, which is brought back to 3.
    return n < len ? n : len;
}
