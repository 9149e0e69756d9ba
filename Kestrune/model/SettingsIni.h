// The settings library's access to "list.ini" and "skin.ini": every profile
// call of the library's logic goes through these few functions.
#pragma once
#include <string>

// At most this many bytes of a value count (the value buffers hold 260).
constexpr size_t kSettingsValueMax = 259;

// A path the profile functions take as a file of its own: not empty, shorter
// than MAX_PATH (a longer one may be turned into another name, an empty one
// means WIN.INI).
bool SettingsIniUsable(const std::string& iniPath);

// The value of key in section, "" when the file, section or key is missing,
// the path is not usable or the key is empty; cut to kSettingsValueMax bytes
// on a character boundary.
std::string ReadSettingsValue(const std::string& iniPath, const std::string& section, const std::string& key);

// The same without the cut, up to 4095 bytes: for readers that cut by rules of their own.
std::string ReadSettingsValueWhole(const std::string& iniPath, const std::string& section, const std::string& key);

// Whether key stands in section (with any value, the empty one included).
bool SettingsKeyPresent(const std::string& iniPath, const std::string& section, const std::string& key);

// Writes key = value; nothing for an unusable path or an empty key.
void WriteSettingsValue(const std::string& iniPath, const std::string& section, const std::string& key,
                        const std::string& value);
