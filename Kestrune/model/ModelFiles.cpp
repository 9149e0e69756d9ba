/*
 * Loads a whole file into a string, with the size checked against a limit before memory is set
 * aside.
 */
#include "Kestrune/model/ModelFiles.h"

#include <windows.h>
#include "afxhandle.h"

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::string& text)
{
    text.clear();
    ScopedHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return false;
    text.resize(static_cast<size_t>(size.QuadPart));
    size_t got = 0;
    // ReadFile may deliver fewer bytes than asked for, so reading goes on at got.
    while (got < text.size()) {
        DWORD n = 0;
        if (!::ReadFile(file.get(), &text[got], static_cast<DWORD>(text.size() - got), &n, nullptr)) {
            text.clear();
            return false;
        }
        // The file ended before the size taken above; text is then cut to got.
        if (n == 0) break;
        got += n;
    }
    text.resize(got);
    return true;
}
