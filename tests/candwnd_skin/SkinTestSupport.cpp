/*
 * Reads back what a skin left in a settings file, a window or a font, and sets up the install
 * folder tests start from. For window shapes a test builds the expected region with RectLessPixels
 * and hands it to WindowRegionEquals, which does not delete it, so the test must.
 */
#include "SkinTestSupport.h"
#include <gtest/gtest.h>
#include "fixtures/skins/SkinFixtures.h"

namespace skintest {

std::string IniText(const std::string& file, const char* section, const char* key, const char* def)
{
    // A value longer than 1023 bytes comes back cut off.
    char buf[1024] = {};
    GetPrivateProfileStringA(section, key, def, buf, sizeof(buf), file.c_str());
    return buf;
}

HRGN RectLessPixels(int w, int h, const std::vector<POINT>& pixels)
{
    HRGN r = CreateRectRgn(0, 0, w, h);
    for (POINT p : pixels) {
        HRGN px = CreateRectRgn(p.x, p.y, p.x + 1, p.y + 1);
        CombineRgn(r, r, px, RGN_DIFF);
        DeleteObject(px);
    }
    return r;
}

bool WindowRegionEquals(HWND hWnd, HRGN expected)
{
    // GetWindowRgn copies into an existing region, so one must be created first. It returns ERROR
    // for a window with no region, which therefore equals nothing, not even its full rectangle.
    HRGN actual = CreateRectRgn(0, 0, 0, 0);
    bool ok = GetWindowRgn(hWnd, actual) != ERROR;
    if (ok) {
        HRGN diff = CreateRectRgn(0, 0, 0, 0);
        ok = CombineRgn(diff, actual, expected, RGN_XOR) == NULLREGION;
        DeleteObject(diff);
    }
    DeleteObject(actual);
    return ok;
}

std::string StandardInstallForTest(const std::string& prefix)
{
    const std::string dir =
        skinfix::MakeInstallDir(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    skinfix::WriteStandardInstall(dir);
    return dir;
}

HWND MakePopup(int w, int h)
{
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, 50, 50, w, h, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

LOGFONTA FontInfo(HFONT h)
{
    LOGFONTA lf{};
    GetObjectA(h, sizeof(lf), &lf);
    return lf;
}

int ExtentHeight(HFONT font, const char* text, int len)
{
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE sz{};
    GetTextExtentPoint32A(dc, text, len, &sz);
    SelectObject(dc, old);
    DeleteDC(dc);
    return sz.cy;
}

}  // namespace skintest
