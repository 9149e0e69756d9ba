/*
 * Converts between GBK (code page 936) and UTF-8 with UTF-16 as the step between. GbkToUtf8 walks
 * the bytes one character at a time so that a bad byte costs only itself, while the other
 * direction converts whole strings through two shared helpers whose flags make it lenient or
 * exact.
 */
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
        // Bytes 0xD6 0xD0 give the one unit U+4E2D, which becomes the three UTF-8 bytes E4 B8 AD.
        // A failed conversion returns 0 and takes the escape branch.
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
            // Only one byte is skipped, so the next one gets its own chance to start a character.
            ++i;
        }
    }
    return out;
}

namespace {
std::wstring Utf8ToWide(const std::string& utf8, DWORD flags)
{
    const int n = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, flags, utf8.data(), static_cast<int>(utf8.size()), &w[0], n);
    return w;
}

std::string WideToGbk(const std::wstring& w, DWORD flags, BOOL* lossy)
{
    const int n = static_cast<int>(w.size());
    const int m = n ? WideCharToMultiByte(936, flags, w.data(), n, nullptr, 0, nullptr, lossy) : 0;
    if (m <= 0) return std::string();
    std::string out(static_cast<size_t>(m), '\0');
    WideCharToMultiByte(936, flags, w.data(), n, &out[0], m, nullptr, lossy);
    return out;
}
}  // namespace

std::string Utf8ToGbk(const std::string& utf8)
{
    return WideToGbk(Utf8ToWide(utf8, 0), 0, nullptr);
}

bool Utf8ToGbkExact(const std::string& utf8, std::string& out)
{
    BOOL lossy = FALSE;
    out = WideToGbk(Utf8ToWide(utf8, MB_ERR_INVALID_CHARS), WC_NO_BEST_FIT_CHARS, &lossy);
    // An empty input and broken UTF-8 both arrive here as an empty string with lossy still FALSE,
    // hence the second test.
    if (!lossy && !out.empty()) return true;
    out.clear();
    return false;
}
