// Settings files (INI) through the profile functions, behind one guard on the
// file name. Section and key names compare without regard to case.
#pragma once
#include <cstddef>
#include <string>

// The profile functions name their files within MAX_PATH; given a longer path
// they may make up a name of their own (a stray file in the current folder),
// and a null or empty name means WIN.INI. A file whose name is not usable
// counts as missing: reads give their defaults and nothing is written.
bool IniPathUsable(const char* file);
inline bool IniPathUsable(const std::string& file) { return IniPathUsable(file.c_str()); }

// The value of key in section (at most maxLen bytes), or def (null: "") when
// the file, the section or the key is missing.
std::string IniReadText(const char* section, const char* key, const char* def, const char* file,
                        size_t maxLen = 259);
inline std::string IniReadText(const char* section, const char* key, const char* def, const std::string& file,
                               size_t maxLen = 259)
{
    return IniReadText(section, key, def, file.c_str(), maxLen);
}

// The value of key as a number, or def when it is missing or empty.
int IniReadInt(const char* section, const char* key, int def, const char* file);
inline int IniReadInt(const char* section, const char* key, int def, const std::string& file)
{
    return IniReadInt(section, key, def, file.c_str());
}

// Writes value as the key's value (null: removes the key); false when the
// file is not usable or the write fails.
bool IniWriteText(const char* section, const char* key, const char* value, const char* file);
inline bool IniWriteText(const char* section, const char* key, const char* value, const std::string& file)
{
    return IniWriteText(section, key, value, file.c_str());
}
