// Whole-window pictures: a window read back through its window device
// context, written as a PNG file that any viewer opens. For both builds.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// Pixels 0x00RRGGBB, row 0 at the top.
struct WindowPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// A 32-bit top-down DIB section of w x h pixels (0x00RRGGBB, row 0 at the
// top); bits receives its pixels. The caller owns the bitmap.
HBITMAP CreateTopDownDib(int w, int h, uint32_t** bits);
// Repaints the window now and copies it (frame included) out of its window DC.
bool CaptureWindow(HWND hWnd, WindowPicture& out);
// An 8-bit RGB PNG with stored (uncompressed) deflate blocks.
bool WritePng(const std::string& path, const WindowPicture& pic);
// The PNG bytes themselves.
std::string EncodePng(const WindowPicture& pic);

// Where a Windows path lies on the Unix host under Wine ("" elsewhere): for
// telling the user where a saved picture is.
std::string UnixPathOf(const std::string& path);
