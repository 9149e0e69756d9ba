#include "refcore/GbkUtf8.h"
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include "GbkText.h"

std::string GbkToUtf8(const std::string& gbk)
{
    std::string out;
    size_t i = 0;
    while (i < gbk.size()) {
        const uint8_t b = static_cast<uint8_t>(gbk[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const size_t len = GbkCharLen(gbk.data(), gbk.size(), i);
        wchar_t w[2];
        const int n = len == 2 ? MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, gbk.data() + i, 2, w, 2) : 0;
        if (n == 1) {
            char u[8];
            int m = WideCharToMultiByte(CP_UTF8, 0, w, 1, u, sizeof u, nullptr, nullptr);
            out.append(u, m);
            i += 2;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
            ++i;
        }
    }
    return out;
}

std::string Utf8ToGbk(const std::string& utf8)
{
    if (utf8.empty())
        return std::string();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &w[0], n);
    int m = WideCharToMultiByte(936, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(m, '\0');
    WideCharToMultiByte(936, 0, w.data(), n, &out[0], m, nullptr, nullptr);
    return out;
}
