// Helpers over GBK text for the key handlers: a character is one byte below
// 0x80, or a lead byte of 0x80 or more and its trail byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace keytext {

inline bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Bytes of src (length len) that fit into size − 1 bytes without splitting a
// double-byte character.
inline size_t FitLength(const char* src, size_t len, size_t size)
{
    if (size == 0) return 0;
    size_t limit = size - 1, i = 0;
    while (i < len) {
        size_t n = (IsLead(src[i]) && i + 1 < len) ? 2 : 1;
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

// Copies as much of src as fits into dst (size bytes) at a character
// boundary and terminates it; returns the bytes copied.
inline size_t CopyCut(char* dst, size_t size, const char* src, size_t len)
{
    if (!dst || size == 0) return 0;
    size_t n = src ? FitLength(src, len, size) : 0;
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
    return n;
}

inline size_t CopyCut(char* dst, size_t size, const char* src)
{
    return CopyCut(dst, size, src, src ? std::strlen(src) : 0);
}

// The full-width form of a printable ASCII character (two bytes into out);
// the blank becomes the full-width blank. Returns the bytes written, 0 for
// other characters.
inline size_t FullWidth(unsigned char c, char* out)
{
    if (c == ' ') {
        out[0] = static_cast<char>(0xA1);
        out[1] = static_cast<char>(0xA1);
        return 2;
    }
    if (c >= 0x21 && c <= 0x7E) {
        out[0] = static_cast<char>(0xA3);
        out[1] = static_cast<char>(c + 0x80);
        return 2;
    }
    return 0;
}

// Offset of the last double-byte character of the run of double-byte
// characters that begins text, stepping through whole characters; -1 when
// the text does not begin with one.
inline long LastLeadingDoubleByte(const char* text, size_t len)
{
    long last = -1;
    size_t i = 0;
    while (i + 1 < len && IsLead(text[i])) {
        last = static_cast<long>(i);
        i += 2;
    }
    return last;
}

}  // namespace keytext
