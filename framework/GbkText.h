// The GBK text rules of both libraries: character boundaries, bounded copies
// into caller buffers, cuts, the full-width form, ASCII case changes that never
// touch a trail byte, backslash search that never mistakes a trail byte 0x5C
// for a path separator. A character is one byte, or a lead byte (0x81 to 0xFE)
// and the byte after it; a lead byte at the very end is a character of one byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// 0x80 (the euro sign of code page 936) and 0xFF are characters of one byte.
constexpr bool GbkIsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Byte length of the GBK character starting at s[i] within len bytes: 2 for a
// lead byte with a byte after it, else 1.
size_t GbkCharLen(const char* s, size_t len, size_t i);

// len without a lead byte at the end that has lost its trail byte.
size_t GbkWholeLength(const char* s, size_t len);

// Largest character boundary of s (len bytes) that is not above limit.
size_t GbkCutLength(const char* s, size_t len, size_t limit);

// Text getter convention: when buf is given and bufSize is above 0, clear
// bufSize bytes and copy at most bufSize - 1 bytes of src (cut at a character
// boundary) and a terminator. Returns the number of bytes copied.
size_t GbkCopyToBuffer(char* buf, size_t bufSize, const char* src, size_t srcLen);
// The same copy and terminator without clearing the rest of the buffer, for
// work buffers that are only read up to their terminator.
size_t GbkCopyTerminated(char* buf, size_t bufSize, const char* src, size_t srcLen);
inline size_t GbkCopyToBuffer(char* buf, size_t bufSize, const std::string& src)
{
    return GbkCopyToBuffer(buf, bufSize, src.data(), src.size());
}
// The same for a NUL-terminated text (null: an empty one).
size_t GbkCopyToBuffer(char* buf, size_t bufSize, const char* src);

// Offset of the last '\' of a GBK path that is a character of its own (not the
// trail byte of a double-byte character), or std::string::npos.
size_t GbkFindLastBackslash(const char* s, size_t len);
inline size_t GbkFindLastBackslash(const std::string& s) { return GbkFindLastBackslash(s.data(), s.size()); }

// The first bytes of a text, at most maxBytes, cut at a character boundary.
inline std::string GbkPrefix(const std::string& s, size_t maxBytes)
{
    return s.substr(0, GbkCutLength(s.data(), s.size(), maxBytes));
}

// The full-width form of a printable ASCII character c (0x21 to 0x7E): 0xA3
// and c + 0x80; the blank becomes the full-width blank 0xA1 0xA1. Writes two
// bytes to out and returns 2; 0 (nothing written) for every other byte.
size_t GbkFullWidth(unsigned char c, char* out);

// ASCII letters of s (len bytes) to lower or upper case in place; double-byte
// characters stay as they are, whatever their trail byte.
void GbkAsciiToLower(char* s, size_t len);
void GbkAsciiToUpper(char* s, size_t len);

// Offset of the last character of the run of double-byte characters that
// begins s, or -1 when s does not begin with one.
long GbkLastLeadingDoubleByte(const char* s, size_t len);

// Length of the leading Chinese part of a composition text: byte pairs from its
// start while the byte at the even offset is 0x80 or above and not 0xA8 (the lead
// byte of the pinyin letters with tone marks); never more than len.
size_t GbkChineseHeadLength(const char* s, size_t len);

// The folder of a path: up to and including its last backslash; "" without one.
std::string GbkPathFolder(const char* path);

// Length of a NUL-terminated text, reading at most maxLen bytes (0 for null).
size_t BoundedStrLen(const char* s, size_t maxLen);

// Length of a candidate text before its code letters: the first lower-case
// letter that starts a character at an even offset, or len when there is none.
// The offset must be even because the core's code letters follow whole Chinese
// characters (a letter at an odd offset belongs to the text); unlike a plain
// even-offset scan this never takes a trail byte for a letter.
size_t GbkCodeCutLength(const char* s, size_t len);
inline size_t GbkCodeCutLength(const std::string& s) { return GbkCodeCutLength(s.data(), s.size()); }
