// What the platform under the tests must be: code page 936, the null display
// driver with Windows key names, a 32-bit screen, CJK fonts that have glyphs.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

TEST(Platform, AnsiCodePageIs936)
{
    // Under this code page the ANSI functions read text bytes as GBK, which the font test below
    // depends on.
    EXPECT_EQ(936u, GetACP());
    EXPECT_EQ(936u, GetOEMCP());
}

TEST(Platform, KeyNamesAreWindowsNames)
{
    // Home and End without the extended bit share their scan codes with the number pad, so their
    // names are "Num 7" and "Num 1".
    struct { UINT vk; bool extended; const char* name; } cases[] = {
        {VK_ESCAPE, false, "Esc"},   {VK_RETURN, false, "Enter"}, {VK_CONTROL, false, "Ctrl"},
        {VK_SHIFT, false, "Shift"},  {VK_RSHIFT, false, "Right Shift"}, {VK_SPACE, false, "Space"},
        {VK_BACK, false, "Backspace"}, {VK_HOME, false, "Num 7"}, {VK_END, false, "Num 1"},
    };
    for (const auto& c : cases) {
        LONG scan = static_cast<LONG>(MapVirtualKeyA(c.vk, MAPVK_VK_TO_VSC));
        char name[64] = {};
        // The scan code goes into bits 16 to 23 and the extended flag into bit 24, as in a key
        // message's lParam.
        GetKeyNameTextA((scan << 16) | (c.extended ? (1 << 24) : 0), name, sizeof(name));
        EXPECT_STREQ(c.name, name) << "virtual key " << c.vk;
    }
}

TEST(Platform, ScreenIs32BitAndWindowsPaint)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(32, GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);

    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    // This context covers the whole window from its corner, so the 40 x 30 fill reaches the pixel
    // read back at 5, 5.
    HDC dc = GetWindowDC(w);
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 255));
    RECT rc{0, 0, 40, 30};
    FillRect(dc, &rc, b);
    EXPECT_EQ(RGB(255, 0, 255), GetPixel(dc, 5, 5));
    DeleteObject(b);
    ReleaseDC(w, dc);
    DestroyWindow(w);
}

TEST(Platform, SongtiResolvesToACjkFaceWithGlyphs)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    // A negative height asks for characters 16 units high, without the internal leading.
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    strcpy(lf.lfFaceName, "宋体");
    HFONT f = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    char face[64] = {};
    GetTextFaceA(dc, sizeof(face), face);
    EXPECT_STRNE("", face);
    const char text[] = "你好";  // GBK bytes
    WORD glyphs[2] = {};
    // Four GBK bytes are two characters, so two glyphs are expected; a character the font lacks is
    // marked 0xFFFF.
    ASSERT_EQ(2u, GetGlyphIndicesA(dc, text, 4, glyphs, GGI_MARK_NONEXISTING_GLYPHS));
    EXPECT_NE(0xFFFF, glyphs[0]);
    EXPECT_NE(0xFFFF, glyphs[1]);
    // The old font goes back first, since a font must not be deleted while selected into a
    // context.
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
}
