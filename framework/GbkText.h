// Small GBK text helpers shared by the engine: character boundaries, bounded
// copies into caller buffers, backslash search that never mistakes a trail
// byte 0x5C for a path separator.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Byte length of the GBK character starting at s[i] within len bytes: 2 for a
// lead byte (0x81 to 0xFE) with a byte after it, else 1.
size_t GbkCharLen(const char* s, size_t len, size_t i);

// Largest character boundary of s (len bytes) that is not above limit.
size_t GbkCutLength(const char* s, size_t len, size_t limit);

// Text getter convention: when buf is given and bufSize is above 0, clear
// bufSize bytes and copy at most bufSize - 1 bytes of src (cut at a character
// boundary) and a terminator. Returns the number of bytes copied.
size_t GbkCopyToBuffer(char* buf, size_t bufSize, const char* src, size_t srcLen);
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

// The folder of a path: up to and including its last backslash; "" without one.
std::string GbkPathFolder(const char* path);

// Length of a NUL-terminated text, reading at most maxLen bytes (0 for null).
size_t BoundedStrLen(const char* s, size_t maxLen);

// Length of a candidate text before its code letters: the first lower-case
// letter that starts a character at an even offset, or len when there is none.
// Unlike a plain even-offset scan it never takes a trail byte for a letter.
size_t GbkCodeCutLength(const char* s, size_t len);
inline size_t GbkCodeCutLength(const std::string& s) { return GbkCodeCutLength(s.data(), s.size()); }
