#include "Kestrune/model/SettingsIni.h"

#include "GbkText.h"
#include "IniFile.h"

namespace {
// Read more than a value may hold, so that a longer value is seen to be longer
// and can be cut by the reader's own rule.
constexpr size_t kWholeValueMax = 4095;
} // namespace

bool SettingsIniUsable(const std::string& iniPath)
{
    return IniPathUsable(iniPath) && iniPath.find('\0') == std::string::npos;
}

std::string ReadSettingsValueWhole(const std::string& iniPath, const std::string& section, const std::string& key)
{
    if (!SettingsIniUsable(iniPath) || key.empty()) return std::string();
    return IniReadText(section.c_str(), key.c_str(), "", iniPath, kWholeValueMax);
}

std::string ReadSettingsValue(const std::string& iniPath, const std::string& section, const std::string& key)
{
    std::string v = ReadSettingsValueWhole(iniPath, section, key);
    v.resize(GbkCutLength(v.data(), v.size(), kSettingsValueMax));
    return v;
}

bool SettingsKeyPresent(const std::string& iniPath, const std::string& section, const std::string& key)
{
    if (!SettingsIniUsable(iniPath) || key.empty()) return false;
    // A missing key gives the default back; no value equals both of these.
    const char* s = section.c_str();
    return IniReadText(s, key.c_str(), "\x01\x02", iniPath, kWholeValueMax) != "\x01\x02" ||
           IniReadText(s, key.c_str(), "\x02\x01", iniPath, kWholeValueMax) != "\x02\x01";
}

void WriteSettingsValue(const std::string& iniPath, const std::string& section, const std::string& key,
                        const std::string& value)
{
    if (!SettingsIniUsable(iniPath) || key.empty()) return;
    IniWriteText(section.c_str(), key.c_str(), value.c_str(), iniPath);
}
