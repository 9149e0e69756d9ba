// Bitmap files as a careless skin author or a broken copy leaves them: any
// bit depth with a palette, RLE-compressed pictures whose header claims a
// huge size, truncated files and files that are no bitmap at all.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace badbmp {

inline void Put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// File header and info header; palette entries as COLORREF.
inline std::string Headers(int32_t w, int32_t h, int bpp, uint32_t compression, uint32_t dataSize,
                           const std::vector<COLORREF>& palette)
{
    const uint32_t offBits = 54 + 4 * uint32_t(palette.size());
    std::string s = "BM";
    Put32(s, offBits + dataSize);
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, 40);
    Put32(s, uint32_t(w));
    Put32(s, uint32_t(h));
    Put16(s, 1);
    Put16(s, unsigned(bpp));
    Put32(s, compression);
    Put32(s, dataSize);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, uint32_t(palette.size()));
    Put32(s, 0);
    for (COLORREF c : palette) {
        s += char(GetBValue(c));
        s += char(GetGValue(c));
        s += char(GetRValue(c));
        s += '\0';
    }
    return s;
}

// An uncompressed bottom-up bitmap of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per
// pixel. For palette depths px gives the palette index, else the colour.
inline std::string Bitmap(int w, int h, int bpp, const std::function<uint32_t(int x, int y)>& px,
                          const std::vector<COLORREF>& palette = {})
{
    const uint32_t stride = ((uint32_t(w) * bpp + 31) / 32) * 4;
    std::string data;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t v = px(x, y);
            switch (bpp) {
            case 1: row[x / 8] = char(uint8_t(row[x / 8]) | ((v & 1) << (7 - x % 8))); break;
            case 4: row[x / 2] = char(uint8_t(row[x / 2]) | ((v & 15) << (x % 2 ? 0 : 4))); break;
            case 8: row[x] = char(v); break;
            case 16: {
                const unsigned c = ((GetRValue(v) >> 3) << 10) | ((GetGValue(v) >> 3) << 5) | (GetBValue(v) >> 3);
                row[2 * x] = char(c & 0xFF);
                row[2 * x + 1] = char(c >> 8);
                break;
            }
            default: {
                const size_t at = size_t(x) * (bpp / 8);
                row[at] = char(GetBValue(v));
                row[at + 1] = char(GetGValue(v));
                row[at + 2] = char(GetRValue(v));
                break;
            }
            }
        }
        data += row;
    }
    return Headers(w, h, bpp, BI_RGB, uint32_t(data.size()), palette) + data;
}

// An 8-bit RLE picture of w x h whose every row is one run of palette index
// `index`: a few bytes per row on disk, w x h pixels once loaded.
inline std::string Rle8Filled(int w, int h, uint8_t index, const std::vector<COLORREF>& palette)
{
    std::string data;
    for (int y = 0; y < h; ++y) {
        for (int left = w; left > 0; left -= 255) {
            data += char(left > 255 ? 255 : left);
            data += char(index);
        }
        data += '\0';
        data += '\0';   // end of line
    }
    data += '\0';
    data += '\1';       // end of bitmap
    return Headers(w, h, 8, BI_RLE8, uint32_t(data.size()), palette) + data;
}

inline std::vector<COLORREF> Palette(std::initializer_list<COLORREF> first, size_t count)
{
    std::vector<COLORREF> p(first);
    p.resize(count, RGB(0, 0, 0));
    return p;
}

}  // namespace badbmp
