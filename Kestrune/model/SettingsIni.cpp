#include "Kestrune/model/SettingsIni.h"

#include <windows.h>

#include <vector>

#include "GbkText.h"

namespace {
constexpr DWORD kReadBuffer = 4096;

std::string ReadRaw(const std::string& iniPath, const std::string& section, const std::string& key, const char* def)
{
    std::vector<char> buf(kReadBuffer);
    DWORD n = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), def, buf.data(), kReadBuffer, iniPath.c_str());
    if (n >= kReadBuffer) n = kReadBuffer - 1;
    return std::string(buf.data(), BoundedStrLen(buf.data(), n));
}
} // namespace

bool SettingsIniUsable(const std::string& iniPath)
{
    return !iniPath.empty() && iniPath.size() < MAX_PATH && iniPath.find('\0') == std::string::npos;
}

std::string ReadSettingsValueWhole(const std::string& iniPath, const std::string& section, const std::string& key)
{
    if (!SettingsIniUsable(iniPath) || key.empty()) return std::string();
    return ReadRaw(iniPath, section, key, "");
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
    return ReadRaw(iniPath, section, key, "\x01\x02") != "\x01\x02" || ReadRaw(iniPath, section, key, "\x02\x01") != "\x02\x01";
}

void WriteSettingsValue(const std::string& iniPath, const std::string& section, const std::string& key,
                        const std::string& value)
{
    if (!SettingsIniUsable(iniPath) || key.empty()) return;
    ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), iniPath.c_str());
}
