/*
 * Reads and writes INI values through the Windows profile functions, with each call first passing
 * its file name through IniPathUsable.
 */
#include "IniFile.h"
#include <windows.h>
#include <vector>
#include "GbkText.h"

bool IniPathUsable(const char* file)
{
    // The bounded scan returns MAX_PATH itself for a longer name, so at most MAX_PATH - 1 bytes
    // pass.
    return file && *file && BoundedStrLen(file, MAX_PATH) < MAX_PATH;
}

std::string IniReadText(const char* section, const char* key, const char* def, const char* file, size_t maxLen)
{
    if (!IniPathUsable(file)) return def ? def : "";
    // The extra byte holds the terminator, so a value of maxLen bytes fits whole.
    std::vector<char> buf(maxLen + 1, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), static_cast<DWORD>(buf.size()), file);
    if (n > maxLen) n = static_cast<DWORD>(maxLen);
    return std::string(buf.data(), BoundedStrLen(buf.data(), n));
}

int IniReadInt(const char* section, const char* key, int def, const char* file)
{
    if (!IniPathUsable(file)) return def;
    // The API returns an unsigned number; the cast restores negatives, such as a default of -1.
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, file));
}

bool IniWriteText(const char* section, const char* key, const char* value, const char* file)
{
    return IniPathUsable(file) && WritePrivateProfileStringA(section, key, value, file) != FALSE;
}
