#include "GbkText.h"
#include <cstring>

size_t GbkCharLen(const char* s, size_t len, size_t i)
{
    // Lead bytes are 0x81 to 0xFE; 0x80 (the euro sign of code page 936) and
    // 0xFF are characters of one byte, and the byte after them may be a '\'.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x81 || c > 0xFE || i + 1 >= len) return 1;
    return 2;
}

size_t GbkCutLength(const char* s, size_t len, size_t limit)
{
    if (len <= limit) return len;
    size_t i = 0;
    while (i < len) {
        size_t n = GbkCharLen(s, len, i);
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

size_t GbkCopyToBuffer(char* buf, size_t bufSize, const char* src, size_t srcLen)
{
    if (!buf || bufSize == 0) return 0;
    std::memset(buf, 0, bufSize);
    if (!src) return 0;
    size_t n = GbkCutLength(src, srcLen, bufSize - 1);
    std::memcpy(buf, src, n);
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
        if (i % 2 == 0 && s[i] >= 'a' && s[i] <= 'z') return i;
        i += GbkCharLen(s, len, i);
    }
    return len;
}
