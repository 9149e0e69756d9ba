// Small helpers shared by the skin tests.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace skintest {

std::string IniText(const std::string& file, const char* section, const char* key, const char* def = "<none>");
// A region holding the given rectangle less the given pixels.
HRGN RectLessPixels(int w, int h, const std::vector<POINT>& pixels);
// TRUE when the window's region equals the given one (compared by XOR).
bool WindowRegionEquals(HWND hWnd, HRGN expected);
// A fresh folder named after prefix and the running test, holding the
// standard installation (the fixture skins and settings files).
std::string StandardInstallForTest(const std::string& prefix);
// A plain hidden popup of this process, w x h.
HWND MakePopup(int w, int h);
LOGFONTA FontInfo(HFONT h);
// Height of a text extent in a font on the display.
int ExtentHeight(HFONT font, const char* text, int len);

}  // namespace skintest
