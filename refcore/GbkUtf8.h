// GBK text and UTF-8: the reference core prints what the plug-in sends in
// UTF-8 and reads its scripts from UTF-8 files.
#pragma once
#include <string>

// GBK text as UTF-8; bytes that do not decode are shown as \xNN.
std::string GbkToUtf8(const std::string& gbk);
// UTF-8 text as GBK; characters GBK lacks become '?'.
std::string Utf8ToGbk(const std::string& utf8);
// The same without stand-ins: false (out empty) for an empty text, broken
// UTF-8 or a character that GBK lacks.
bool Utf8ToGbkExact(const std::string& utf8, std::string& out);
